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
// expected size is counted but dropped. Succeeds when the zlib stream ends within
// `limit` bytes, and tells how many of the expected bytes zlib produced.
bool InflateInto(const uint8_t* input, uint32_t inputSize, uint8_t* output, uint32_t outputSize, int64_t limit,
                 uint32_t& produced) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(input);
    zs.avail_in = inputSize;
    zs.next_out = output;
    zs.avail_out = outputSize;
    uint8_t overflow[16384];
    int64_t chunk = outputSize;  // size of the buffer zlib is filling now
    int64_t total = 0;
    bool outputFull = false;
    int status = Z_OK;
    while (status == Z_OK) {
        if (zs.avail_out == 0) {
            outputFull = true;
            total += chunk;
            if (total >= limit) break;
            chunk = std::min<int64_t>(sizeof overflow, limit - total);
            zs.next_out = overflow;
            zs.avail_out = static_cast<uInt>(chunk);
        }
        status = inflate(&zs, Z_FINISH);
        if (status == Z_BUF_ERROR && zs.avail_out == 0) status = Z_OK;  // only the output is full
    }
    produced = outputFull ? outputSize : outputSize - zs.avail_out;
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

// The inflated bytes go straight into the stream: the compressed input is copied
// aside (it is the smaller part), the region is sized for the output, and on failure
// the region and its original bytes are put back.
bool DecompressTail(tSWFStream& stream, uint32_t count, int64_t expectedSize) {
    count = LimitToRemaining(stream, count);
    if (expectedSize < 0) return false;
    const int64_t limit = 2 * (static_cast<int64_t>(count) + expectedSize) + kInflateSlack;
    if (limit > kMaxInflateBuffer) return false;
    const auto expected = static_cast<uint32_t>(expectedSize);
    const uint32_t start = stream.Position();
    std::unique_ptr<uint8_t[]> input(new (std::nothrow) uint8_t[count == 0 ? 1 : count]);
    if (!input) return false;
    std::memcpy(input.get(), stream.Current(), count);

    const uint32_t growth = expected > count ? expected - count : 0;
    if (!stream.ShiftTail(static_cast<int32_t>(growth))) return false;
    uint32_t produced = 0;
    uint8_t* region = stream.Memory() + start;
    if (!InflateInto(input.get(), count, region, expected, limit, produced)) {
        stream.ShiftTail(-static_cast<int32_t>(growth));  // shrinking always succeeds
        std::memcpy(stream.Memory() + start, input.get(), count);
        stream.SetPosition(start);
        return false;
    }
    std::memset(region + produced, 0, expected - produced);
    if (count > expected) {
        stream.SetPosition(start + expected);
        stream.ShiftTail(-static_cast<int32_t>(count - expected));
    }
    stream.SetPosition(start);
    return true;
}

}  // namespace swf
