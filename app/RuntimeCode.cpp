/*
 * Unpacks and packs the zlib stream of the runtime code block. InflateRuntimeCode passes the input
 * to a TInflater in 32 KiB slices and appends each 32 KiB output chunk to the image, refusing any
 * growth past kMaxRuntimeCodeSize. On any failure it leaves the image empty and fills in the error
 * text. DeflateRuntimeCode compresses in one call at level 9.
 */
#include "app/RuntimeCode.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>

namespace app {

namespace {

constexpr size_t kChunk = 32 * 1024;

class TInflater {
public:
    // zs_ is declared first, so it is zeroed before inflateInit reads it. A failed init sets
    // status to Z_MEM_ERROR, so Run's loop never starts and returns false with no error text.
    TInflater() : initialised_(inflateInit(&zs_) == Z_OK) { status_ = initialised_ ? Z_OK : Z_MEM_ERROR; }
    ~TInflater() { if (initialised_) inflateEnd(&zs_); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    bool Run(std::span<const uint8_t> input, std::vector<uint8_t>& output) {
        size_t consumed = 0;
        uint8_t chunk[kChunk];
        // Input is refilled only when zlib has used all of it. Input running out before
        // Z_STREAM_END means the stream is truncated.
        while (status_ == Z_OK) {
            if (zs_.avail_in == 0) {
                if (consumed == input.size()) return Fail("unexpected end of the compressed data");
                const size_t step = std::min(kChunk, input.size() - consumed);
                zs_.next_in = const_cast<Bytef*>(input.data() + consumed);
                zs_.avail_in = static_cast<uInt>(step);
                consumed += step;
            }
            zs_.next_out = chunk;
            zs_.avail_out = kChunk;
            status_ = inflate(&zs_, Z_NO_FLUSH);
            if (status_ == Z_BUF_ERROR) status_ = Z_OK;  // needs more input; checked above
            if (status_ != Z_OK && status_ != Z_STREAM_END) return Fail(zs_.msg ? zs_.msg : "damaged data");
            const size_t produced = kChunk - zs_.avail_out;
            // The limit is checked before the vector grows, so a stream that expands far beyond
            // its size never holds more than the limit.
            if (output.size() + produced > kMaxRuntimeCodeSize) return TooLarge();
            Reserve(output, output.size() + produced);
            output.insert(output.end(), chunk, chunk + produced);
        }
        return status_ == Z_STREAM_END;
    }

    const std::string& Error() const { return error_; }

private:
    // Grows like the vector would, but never beyond the limit.
    static void Reserve(std::vector<uint8_t>& output, size_t needed) {
        if (needed <= output.capacity()) return;
        // This doubles the way the vector would, but with a cap: with 40 MiB capacity and 41 MiB
        // needed, it reserves 64 MiB rather than 80.
        output.reserve(static_cast<size_t>(std::min<uint64_t>(std::max(needed, 2 * output.capacity()), kMaxRuntimeCodeSize)));
    }

    bool TooLarge() {
        error_ = "The runtime code block unpacks to more than " + std::to_string(kMaxRuntimeCodeSize >> 20) +
                 " MiB, more than any runtime module takes";
        return false;
    }

    bool Fail(const char* text) {
        error_ = std::string("zlib decompression error: ") + text;
        return false;
    }

    z_stream zs_{};
    bool initialised_;
    int status_;
    std::string error_;
};

}  // namespace

bool InflateRuntimeCode(std::span<const uint8_t> compressed, std::vector<uint8_t>& image, std::string& error) {
    image.clear();
    TInflater inflater;
    try {
        if (inflater.Run(compressed, image)) return true;
        error = inflater.Error().empty() ? "zlib decompression error: cannot start" : inflater.Error();
    } catch (const std::bad_alloc&) {
        error = "Not enough memory to unpack the runtime code block";
    }
    // Assigning a fresh vector releases the partial output's memory, which clear alone would keep.
    image = std::vector<uint8_t>();
    return false;
}

bool DeflateRuntimeCode(std::span<const uint8_t> image, std::vector<uint8_t>& compressed) {
    uLongf length = compressBound(static_cast<uLong>(image.size()));
    compressed.resize(length);
    if (compress2(compressed.data(), &length, image.data(), static_cast<uLong>(image.size()), 9) != Z_OK) return false;
    compressed.resize(length);
    return true;
}

}  // namespace app
