/*
 * Writes and reads PNG files through libpng's simplified API, always in the 32-bit BGRA layout of
 * TPngImage pixels. Rows are passed with a stride of 0, so libpng takes them as packed with the
 * top row first. Any libpng failure returns libpng's own message text.
 */
#include "tools/common/PngImage.h"

#include <png.h>

namespace swftools {
namespace {

// libpng's simple interface; its BGRA order is the byte order of 0xAARRGGBB in
// little-endian memory, which is what both flavours run on.
png_image Describe(const TPngImage& image) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.Width);
    description.height = static_cast<png_uint_32>(image.Height);
    description.format = PNG_FORMAT_BGRA;
    return description;
}

}  // namespace

bool WritePng(const std::string& path, const TPngImage& image, std::string& error) {
    // The pixel vector must hold exactly Width × Height entries (4 × 3 needs 12); otherwise
    // nothing is written.
    if (image.Width <= 0 || image.Height <= 0 || image.Pixels.size() != size_t(image.Width) * size_t(image.Height)) {
        error = "no picture to write";
        return false;
    }
    png_image description = Describe(image);
    if (!png_image_write_to_file(&description, path.c_str(), 0, image.Pixels.data(), 0, nullptr)) {
        error = description.message;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, TPngImage& image, std::string& error) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&description, path.c_str())) {
        error = description.message;
        return false;
    }
    // Setting the format after the header is read makes libpng convert whatever the file holds
    // into BGRA during the finish step.
    description.format = PNG_FORMAT_BGRA;
    image.Width = static_cast<int32_t>(description.width);
    image.Height = static_cast<int32_t>(description.height);
    image.Pixels.assign(size_t(description.width) * description.height, 0);
    if (!png_image_finish_read(&description, nullptr, image.Pixels.data(), 0, nullptr)) {
        error = description.message;
        png_image_free(&description);
        return false;
    }
    return true;
}

}  // namespace swftools
