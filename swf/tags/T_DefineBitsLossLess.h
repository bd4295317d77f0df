// DefineBitsLossless and DefineBitsLossless2: palette, 15-bit or 32-bit images whose
// pixels are zlib-compressed. The pixels are inflated right after reading, to the
// size the image header implies, and deflated again before writing.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/tags/I_Pictures.h"

namespace swf {

enum tBitmapFormat : uint8_t { bfPalette = 3, bfRGB15 = 4, bfRGB32 = 5 };

class tBitsLossLessItem : public tSWFItem {
    SWF_CLASS(tBitsLossLessItem)
public:
    tBitsLossLessItem(tSWF* owner, uint8_t style);

    uint8_t BitmapFormat() const { return bitmapFormat_; }
    void SetBitmapFormat(uint8_t value) { bitmapFormat_ = value; }
    uint16_t BitmapWidth() const { return bitmapWidth_; }
    void SetBitmapWidth(uint16_t value) { bitmapWidth_ = value; }
    uint16_t BitmapHeight() const { return bitmapHeight_; }
    void SetBitmapHeight(uint16_t value) { bitmapHeight_ = value; }
    uint8_t BitmapColorTableSize() const { return bitmapColorTableSize_; }
    void SetBitmapColorTableSize(uint8_t value) { bitmapColorTableSize_ = value; }
    tZDumpItem& ZlibBitmapData() const { return *data_; }

    // Bytes the pixel data inflates to for this header; style 3 has 4-byte palette
    // entries and unpadded 32-bit rows. -1 when the size does not fit a positive
    // 32-bit value: such data is never inflated.
    int32_t InflatedSizeEstimate() const;

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t bitmapFormat_ = bfPalette;
    uint16_t bitmapWidth_ = 0;
    uint16_t bitmapHeight_ = 0;
    uint8_t bitmapColorTableSize_ = 0;
    std::unique_ptr<tZDumpItem> data_;
};

// The style is fixed by the class (1 without alpha, 3 with) and never changes.
class tBitsLossLessTag : public tDefinePicture {
public:
    tBitsLossLessItem& BitsLossLess() const { return *record_; }

    void SetItemStyle(uint8_t) override {}
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    tBitsLossLessTag(tSWF* owner, uint8_t fixedStyle);
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tBitsLossLessItem> record_;
};

class tDefineBitsLossLessTag : public tBitsLossLessTag {
    SWF_CLASS(tDefineBitsLossLessTag)
public:
    tDefineBitsLossLessTag(tSWF* owner, uint8_t) : tBitsLossLessTag(owner, 1) {}
};

class tDefineBitsLossLess2Tag : public tBitsLossLessTag {
    SWF_CLASS(tDefineBitsLossLess2Tag)
public:
    tDefineBitsLossLess2Tag(tSWF* owner, uint8_t) : tBitsLossLessTag(owner, 3) {}
};

}  // namespace swf
