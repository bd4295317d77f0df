// In-place zlib (RFC 1950) steps on a stream: the bytes at the position are
// replaced by their compressed or inflated form and the position stays at their start.
#pragma once

#include <cstdint>

#include "swf/core/D_Storages.h"

namespace swf {

// Deflates `count` bytes at the position (at most the bytes remaining) at level 9.
bool CompressTail(tSWFStream& stream, uint32_t count);

// Inflates `count` bytes at the position into exactly `expectedSize` bytes (zero
// beyond what zlib produced). Fails for a negative size, for a stream that does not
// end within 2 * (count + expectedSize) + 66048 bytes of output, or when memory runs out.
bool DecompressTail(tSWFStream& stream, uint32_t count, int64_t expectedSize);

}  // namespace swf
