/*
 * Turns a bitmap character's stored bytes into a grid of 32-bit premultiplied ARGB pixels.
 * DecodeBitmap sends JPEG data to the library decoder, with an optional zlib-compressed alpha
 * plane. It sends lossless data, which is palette, 15-bit or 32-bit after inflating, to
 * DecodeLossless. Each path checks the dimensions against the size limits before allocating and
 * requires the inflated data to fill exactly the expected length. The result, including a failed
 * nullptr, is stored in the character, so decoding is attempted only once.
 */
#include "runtime/BitmapDecoder.h"

#include <algorithm>
#include <span>
#include <string>

#include <zlib.h>

#include "app/JpegImage.h"

namespace flashrt {
namespace {

uint32_t Premultiplied(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    // Rounds to nearest: alpha 128 and channel 200 give (25600+127)/255 = 100. With alpha 255
    // every channel is left unchanged.
    auto scale = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
    return (alpha << 24) | (scale(red) << 16) | (scale(green) << 8) | scale(blue);
}

// Colours already premultiplied may still exceed their alpha in damaged data.
uint32_t ClampedToAlpha(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    // A premultiplied channel can never exceed its alpha, so larger values are cut down to it.
    return (alpha << 24) | (std::min(red, alpha) << 16) | (std::min(green, alpha) << 8) | std::min(blue, alpha);
}

bool SizeAllowed(uint64_t width, uint64_t height) {
    // The product is taken in 64 bits. Each side of 8192x8192 passes, but its 67,108,864 pixels
    // exceed the 16,777,216 limit, whereas 4096x4096 just fits.
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

// Inflates exactly `size` bytes; false when the stream is shorter or damaged.
bool InflateExactly(std::span<const uint8_t> compressed, size_t size, std::vector<uint8_t>& out) {
    out.assign(size, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    // zlib's input pointer is not const, though inflate only reads through it.
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(size);
    int status = Z_OK;
    while (status == Z_OK && zs.avail_out > 0) status = inflate(&zs, Z_SYNC_FLUSH);
    const bool complete = zs.avail_out == 0;
    inflateEnd(&zs);
    return complete;
}

std::shared_ptr<TBitmapPixels> NewPixels(uint32_t width, uint32_t height) {
    auto pixels = std::make_shared<TBitmapPixels>();
    pixels->Width = static_cast<int32_t>(width);
    pixels->Height = static_cast<int32_t>(height);
    pixels->Pixels.resize(size_t{width} * height);
    return pixels;
}

std::shared_ptr<const TBitmapPixels> DecodeJpegBitmap(const TBitmapDef& bitmap) {
    app::TRgbImage image;
    std::string error;
    if (!app::DecodeJpeg(bitmap.Data, image, error) || !SizeAllowed(image.width, image.height)) return nullptr;
    auto pixels = NewPixels(image.width, image.height);
    const size_t count = pixels->Pixels.size();
    std::vector<uint8_t> alpha;
    // A damaged alpha plane leaves the picture opaque rather than unshown.
    const bool hasAlpha = !bitmap.AlphaData.empty() && InflateExactly(bitmap.AlphaData, count, alpha);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rgb = &image.pixels[i * 3];
        pixels->Pixels[i] = Premultiplied(hasAlpha ? alpha[i] : 255, rgb[0], rgb[1], rgb[2]);
    }
    return pixels;
}

std::shared_ptr<const TBitmapPixels> DecodeLossless(const TBitmapDef& bitmap) {
    const uint32_t width = bitmap.LosslessWidth, height = bitmap.LosslessHeight;
    if (!SizeAllowed(width, height)) return nullptr;
    const bool withAlpha = bitmap.Format == TBitmapDef::TFormat::Lossless2;
    auto pixels = NewPixels(width, height);
    std::vector<uint8_t> data;
    switch (bitmap.LosslessFormat) {
    case 3: {  // palette, rows padded to 4 bytes
        // The stored table size is one less than the count, so 255 means 256 entries. Entries are
        // RGBA when alpha is present and RGB otherwise.
        const size_t entries = size_t{bitmap.ColorTableSize} + 1, entrySize = withAlpha ? 4 : 3;
        // Rows round up to a multiple of 4 bytes: a width of 5 takes 8.
        const size_t stride = (size_t{width} + 3) & ~size_t{3};
        if (!InflateExactly(bitmap.Data, entries * entrySize + stride * height, data)) return nullptr;
        // The palette has 256 zeroed slots, so any byte index stays in range, and an index past
        // the table gives transparent black.
        std::vector<uint32_t> palette(256, 0);
        for (size_t e = 0; e < entries; ++e) {
            const uint8_t* c = &data[e * entrySize];
            palette[e] = withAlpha ? ClampedToAlpha(c[3], c[0], c[1], c[2]) : Premultiplied(255, c[0], c[1], c[2]);
        }
        const uint8_t* indexes = &data[entries * entrySize];
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) pixels->Pixels[size_t{y} * width + x] = palette[indexes[y * stride + x]];
        return pixels;
    }
    case 4: {  // 15-bit, rows padded to 4 bytes
        // Two bytes per pixel, then padding: a width of 3 needs 6 bytes, rounded up to 8.
        const size_t stride = (size_t{width} * 2 + 3) & ~size_t{3};
        if (withAlpha || !InflateExactly(bitmap.Data, stride * height, data)) return nullptr;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                // The high byte comes first. Red, green and blue take 5 bits each from bit 10
                // down, and the top bit is ignored.
                const uint32_t v = (uint32_t{data[y * stride + x * 2]} << 8) | data[y * stride + x * 2 + 1];
                // Widens 5 bits to 8 by repeating the high bits: 31 becomes 255 and 16 becomes
                // 132.
                auto expand = [](uint32_t c) { return (c << 3) | (c >> 2); };
                pixels->Pixels[size_t{y} * width + x] =
                    Premultiplied(255, expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
            }
        }
        return pixels;
    }
    case 5: {  // (A|X) R G B
        if (!InflateExactly(bitmap.Data, size_t{width} * height * 4, data)) return nullptr;
        for (size_t i = 0; i < pixels->Pixels.size(); ++i) {
            const uint8_t* c = &data[i * 4];
            // The first byte is alpha only for Lossless2; otherwise it is skipped and the pixel is
            // opaque.
            pixels->Pixels[i] = withAlpha ? ClampedToAlpha(c[0], c[1], c[2], c[3]) : Premultiplied(255, c[1], c[2], c[3]);
        }
        return pixels;
    }
    default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<const TBitmapPixels> DecodeBitmap(const TBitmapDef& bitmap) {
    if (!bitmap.DecodeTried) {
        // The flag is set before decoding, so a failure is remembered too. These fields are
        // written through a const reference, so they must be mutable.
        bitmap.DecodeTried = true;
        bitmap.Decoded = bitmap.Format == TBitmapDef::TFormat::Jpeg ? DecodeJpegBitmap(bitmap) : DecodeLossless(bitmap);
    }
    return bitmap.Decoded;
}

}  // namespace flashrt
