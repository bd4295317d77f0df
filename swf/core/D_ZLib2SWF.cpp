#include "swf/core/D_ZLib2SWF.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace swf {

namespace {

constexpr int kCompressionLevel = 9;
constexpr int64_t kInflateSlack = 66048;
constexpr int64_t kMaxInflateBuffer = int64_t{1} << 31;

uint32_t LimitToRemaining(const tSWFStream& stream, uint32_t count) {
    return std::min(count, stream.Size() - stream.Position());
}

// Puts `bytes` in place of the `count` bytes at the position and returns to their start.
bool ReplaceTail(tSWFStream& stream, uint32_t count, const uint8_t* bytes, uint32_t length) {
    const uint32_t start = stream.Position();
    const int64_t delta = static_cast<int64_t>(length) - count;
    if (delta < std::numeric_limits<int32_t>::min() || delta > std::numeric_limits<int32_t>::max()) return false;
    if (!stream.ShiftTail(static_cast<int32_t>(delta))) return false;
    const bool written = stream.WriteBytes(bytes, length);
    stream.SetPosition(start);
    return written;
}

// Inflates `input` into `output` (its size is the expected size); output past the
// expected size is counted but dropped. Succeeds when the zlib stream ends within `limit` bytes.
bool InflateInto(const uint8_t* input, uint32_t inputSize, uint8_t* output, uint32_t outputSize, int64_t limit) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(input);
    zs.avail_in = inputSize;
    zs.next_out = output;
    zs.avail_out = outputSize;
    uint8_t overflow[16384];
    int64_t chunk = outputSize;  // size of the buffer zlib is filling now
    int64_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (zs.avail_out == 0) {
            produced += chunk;
            if (produced >= limit) break;
            chunk = std::min<int64_t>(sizeof overflow, limit - produced);
            zs.next_out = overflow;
            zs.avail_out = static_cast<uInt>(chunk);
        }
        status = inflate(&zs, Z_FINISH);
        if (status == Z_BUF_ERROR && zs.avail_out == 0) status = Z_OK;  // only the output is full
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END;
}

}  // namespace

bool CompressTail(tSWFStream& stream, uint32_t count) {
    count = LimitToRemaining(stream, count);
    if (count == 0) return true;
    uLongf length = compressBound(count);
    std::unique_ptr<uint8_t[]> compressed(new (std::nothrow) uint8_t[length]);
    if (!compressed) return false;
    if (compress2(compressed.get(), &length, stream.Current(), count, kCompressionLevel) != Z_OK) return false;
    return ReplaceTail(stream, count, compressed.get(), static_cast<uint32_t>(length));
}

bool DecompressTail(tSWFStream& stream, uint32_t count, int64_t expectedSize) {
    count = LimitToRemaining(stream, count);
    if (expectedSize < 0) return false;
    const int64_t limit = 2 * (static_cast<int64_t>(count) + expectedSize) + kInflateSlack;
    if (limit > kMaxInflateBuffer) return false;
    const auto outputSize = static_cast<uint32_t>(expectedSize);
    std::unique_ptr<uint8_t[]> output(new (std::nothrow) uint8_t[outputSize == 0 ? 1 : outputSize]());
    if (!output) return false;
    if (!InflateInto(stream.Current(), count, output.get(), outputSize, limit)) return false;
    return ReplaceTail(stream, count, output.get(), outputSize);
}

}  // namespace swf
