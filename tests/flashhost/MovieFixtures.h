// Small movies written byte by byte from the file format, for the movie-information and
// content-manager tests.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

struct TMovieLayout {
    uint8_t Version = 8;
    bool Compressed = false;
    int32_t XMin = 0, XMax = 11000, YMin = 0, YMax = 8000;  // twips
    uint16_t FrameRate = 12 << 8;                           // 8.8 fixed point
    uint16_t Frames = 1;
    uint32_t Padding = 0;  // bytes of one unknown tag (code 255) before the first frame
};

// A movie with one ShowFrame per frame and an End tag.
std::vector<uint8_t> Movie(const TMovieLayout& layout);

// `prefix` (a projector program, say), then `movie`, then the 8-byte projector trailer.
std::vector<uint8_t> WithProjectorTrailer(std::vector<uint8_t> prefix, const std::vector<uint8_t>& movie);

// Eight trailer bytes: the 32-bit magic and length, little-endian.
std::vector<uint8_t> Trailer(uint32_t magic, uint32_t length);

}  // namespace fixtures
