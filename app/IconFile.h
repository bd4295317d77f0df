// Reading the directory of an .ico or .cur file, so that the platform is handed
// only image data that lies inside the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// The two kinds of image directory, by the type word of their header.
enum class TImageFileKind : uint16_t { Icon = 1, Cursor = 2 };

struct TIconImage {
    uint32_t width = 0;   // pixels; a 0 in the file means 256
    uint32_t height = 0;
    uint16_t bitCount = 0;  // 0 in a cursor, whose entries hold the hot spot there
    std::span<const uint8_t> data;  // the image's DIB or PNG bytes inside the payload
};

// The images of an .ico file; empty when the header is not an icon directory.
// Entries whose data does not lie inside the payload are dropped.
std::vector<TIconImage> ReadIconDirectory(std::span<const uint8_t> file);
// The same for a .cur file.
std::vector<TIconImage> ReadCursorDirectory(std::span<const uint8_t> file);

// Why `file` is not a usable icon or cursor file ("" when it is): a directory of
// that kind with at least one entry, every entry's data inside the file and in a
// form the platform takes (a bitmap header or a PNG picture).
std::string ImageFileProblem(std::span<const uint8_t> file, TImageFileKind kind);

// The image that best fits a square of `size` pixels: exact size first (deepest
// colour wins), then the smallest larger one, then the largest smaller one.
std::optional<TIconImage> ChooseIconImage(const std::vector<TIconImage>& images, uint32_t size);

}  // namespace app
