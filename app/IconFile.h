// Reading the directory of an .ico file, so that the platform is handed only image
// data that lies inside the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace app {

struct TIconImage {
    uint32_t width = 0;   // pixels; a 0 in the file means 256
    uint32_t height = 0;
    uint16_t bitCount = 0;
    std::span<const uint8_t> data;  // the image's DIB or PNG bytes inside the payload
};

// The images of an .ico file; empty when the header is not an icon directory.
// Entries whose data does not lie inside the payload are dropped.
std::vector<TIconImage> ReadIconDirectory(std::span<const uint8_t> file);

// The image that best fits a square of `size` pixels: exact size first (deepest
// colour wins), then the smallest larger one, then the largest smaller one.
std::optional<TIconImage> ChooseIconImage(const std::vector<TIconImage>& images, uint32_t size);

}  // namespace app
