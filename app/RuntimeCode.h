// The runtime code block carries the Flash runtime module as a zlib stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

// Several times any runtime module; a stream that inflates beyond it is refused
// before the output grows past it, so that it cannot exhaust a 32-bit process.
constexpr uint64_t kMaxRuntimeCodeSize = uint64_t{64} << 20;

// Inflates a zlib (RFC 1950) stream in 32 KiB steps. Bytes after the end of the
// stream are ignored. Fails with zlib's own error text for a damaged or truncated
// stream, and with a sentence saying so when the output would pass
// kMaxRuntimeCodeSize or memory runs out.
bool InflateRuntimeCode(std::span<const uint8_t> compressed, std::vector<uint8_t>& image, std::string& error);

// The level-9 zlib stream the conversion tool stores.
bool DeflateRuntimeCode(std::span<const uint8_t> image, std::vector<uint8_t>& compressed);

}  // namespace app
