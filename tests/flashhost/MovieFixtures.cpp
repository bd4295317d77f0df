/*
 * Builds small SWF movies byte by byte for the tests. Movie writes the frame rectangle, frame rate
 * and frame count into a body, then an optional unknown tag of filler bytes, one ShowFrame tag per
 * frame and an End tag. It then puts the signature, version and 32-bit file length in front of
 * that body. The file length is always 8 plus the uncompressed body size, and when Compressed is
 * set only the body is zlib-packed. Trailer and WithProjectorTrailer build the 8-byte
 * magic-and-length record that follows a movie placed after other bytes. Every multi-byte value is
 * little-endian except the rectangle, which is a bit field.
 */
#include "tests/flashhost/MovieFixtures.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace fixtures {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) { out.insert(out.end(), {uint8_t(value), uint8_t(value >> 8)}); }
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}

// The tag code goes in the top ten bits and the length in the low six. A length of 63 or more
// writes 0x3F there, followed by the real length as a 32-bit field, so 0x3F never stands for a
// short length. For example, code 1 with length 0 gives 0x0040, written as bytes 40 00.
void PutTag(std::vector<uint8_t>& out, uint16_t code, uint32_t length) {
    if (length < 0x3F) {
        Put16(out, uint32_t(code) << 6 | length);
    } else {
        Put16(out, uint32_t(code) << 6 | 0x3F);
        Put32(out, length);
    }
}

// Bits a signed field needs for `value`.
uint32_t SignedBits(int32_t value) {
    // A negative value is measured by its complement, so -30 needs the bits of 29: a width of 5
    // plus a sign bit gives 6. Zero gives 1.
    const uint32_t magnitude = value < 0 ? ~uint32_t(value) : uint32_t(value);
    return uint32_t(std::bit_width(magnitude)) + 1;
}

// The frame rectangle: five bits of field width, then Xmin, Xmax, Ymin, Ymax, most significant bit first.
void PutRect(std::vector<uint8_t>& out, const TMovieLayout& layout) {
    const int32_t fields[] = {layout.XMin, layout.XMax, layout.YMin, layout.YMax};
    // Every field shares the widest width. The default 11000 needs 15 bits, so 5 + 4 × 15 = 65
    // bits are written, filling 9 bytes.
    uint32_t width = 1;
    for (int32_t field : fields) width = std::max(width, SignedBits(field));
    std::vector<bool> bits;
    for (int i = 4; i >= 0; --i) bits.push_back((width >> i) & 1);
    for (int32_t field : fields)
        for (int i = int(width) - 1; i >= 0; --i) bits.push_back((uint32_t(field) >> i) & 1);
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        // Positions past the last bit read as zero, so the final byte is padded with zero bits.
        for (size_t j = 0; j < 8; ++j) byte = uint8_t(byte << 1 | (i + j < bits.size() && bits[i + j]));
        out.push_back(byte);
    }
}

}  // namespace

std::vector<uint8_t> Movie(const TMovieLayout& layout) {
    std::vector<uint8_t> body;
    PutRect(body, layout);
    Put16(body, layout.FrameRate);
    Put16(body, layout.Frames);
    if (layout.Padding > 0) {
        PutTag(body, 255, layout.Padding);
        // The filler is i * 7 truncated to a byte, so it is not all zeros.
        for (uint32_t i = 0; i < layout.Padding; ++i) body.push_back(uint8_t(i * 7));
    }
    for (uint16_t i = 0; i < layout.Frames; ++i) PutTag(body, 1, 0);
    PutTag(body, 0, 0);

    std::vector<uint8_t> movie = {uint8_t(layout.Compressed ? 'C' : 'F'), 'W', 'S', layout.Version};
    // This length counts the uncompressed body even when the movie is compressed.
    Put32(movie, uint32_t(8 + body.size()));
    if (!layout.Compressed) {
        movie.insert(movie.end(), body.begin(), body.end());
        return movie;
    }
    // compressBound leaves room for the worst case, and compress2 then lowers packedSize to the
    // bytes it actually wrote. Only those bytes are appended.
    uLongf packedSize = compressBound(uLong(body.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, body.data(), uLong(body.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress the fixture movie");
    movie.insert(movie.end(), packed.begin(), packed.begin() + ptrdiff_t(packedSize));
    return movie;
}

std::vector<uint8_t> Trailer(uint32_t magic, uint32_t length) {
    std::vector<uint8_t> trailer;
    Put32(trailer, magic);
    Put32(trailer, length);
    return trailer;
}

std::vector<uint8_t> WithProjectorTrailer(std::vector<uint8_t> prefix, const std::vector<uint8_t>& movie) {
    prefix.insert(prefix.end(), movie.begin(), movie.end());
    // The length recorded in the trailer is the movie's alone; the prefix is not counted.
    const std::vector<uint8_t> trailer = Trailer(0xFA123456, uint32_t(movie.size()));
    prefix.insert(prefix.end(), trailer.begin(), trailer.end());
    return prefix;
}

}  // namespace fixtures
