// PNG files of 32-bit pixels, as the headless player writes them and the
// picture tests read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swftools {

struct TPngImage {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0xAARRGGBB, not premultiplied, top row first
};

// On failure `error` says why.
bool WritePng(const std::string& path, const TPngImage& image, std::string& error);
bool ReadPng(const std::string& path, TPngImage& image, std::string& error);

}  // namespace swftools
