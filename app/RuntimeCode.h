// The runtime code block carries the Flash runtime module as a zlib stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

// Bigger than any runtime module; a stream that inflates beyond it is refused
// rather than allowed to exhaust a 32-bit process.
constexpr uint64_t kMaxRuntimeCodeSize = uint64_t{256} << 20;

// Inflates a zlib (RFC 1950) stream in 32 KiB steps. Bytes after the end of the
// stream are ignored. Fails with zlib's own error text for a damaged or truncated
// stream, or when the output would pass kMaxRuntimeCodeSize.
bool InflateRuntimeCode(std::span<const uint8_t> compressed, std::vector<uint8_t>& image, std::string& error);

// The level-9 zlib stream the conversion tool stores.
bool DeflateRuntimeCode(std::span<const uint8_t> image, std::vector<uint8_t>& compressed);

}  // namespace app
