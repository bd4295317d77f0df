// Decoding the splash block's JPEG picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

// Larger pictures are refused before anything is allocated for them.
constexpr uint64_t kMaxJpegPixels = uint64_t{16} << 20;

struct TRgbImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;  // top row first, 3 bytes (R, G, B) per pixel
};

// Decodes a baseline or progressive JPEG. Data that starts with an end-of-image
// marker before its start-of-image marker (FF D9 FF D8) is read from the second
// marker on, as the Flash tools write it; a stream of tables alone may come
// first, its tables serving the picture. Fails with the decoder's message.
bool DecodeJpeg(std::span<const uint8_t> data, TRgbImage& image, std::string& error);

}  // namespace app
