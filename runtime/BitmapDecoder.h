// Decodes a bitmap character into premultiplied pixels, once: the result is
// kept with the character for every later draw.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Characters.h"

namespace flashrt {

// Bitmaps larger than this (either side, or in total pixels) are not decoded.
constexpr uint32_t kMaxBitmapSide = 8192;
constexpr uint64_t kMaxBitmapPixels = uint64_t{16} << 20;

// The decoded pixels, or nullptr when the data does not decode.
std::shared_ptr<const TBitmapPixels> DecodeBitmap(const TBitmapDef& bitmap);

}  // namespace flashrt
