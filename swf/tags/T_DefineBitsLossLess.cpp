/*
 * Reads and writes the lossless bitmap record: a format byte, width, height, a colour table size
 * for palette images only, then zlib pixel data. The pixel data is inflated during the read, to a
 * size estimated from that header. The tag classes add the character id and read the record in the
 * style the class fixes, and InflatedSizeEstimate checks that style for alpha.
 */
#include "swf/tags/T_DefineBitsLossLess.h"

#include <limits>

namespace swf {

namespace {

// This is the style of DefineBitsLossless2, whose palette entries and 32-bit rows carry alpha.
constexpr uint8_t kAlphaStyle = 3;

// Rounds up to the next multiple, e.g. RoundUp(5, 4) = (5 + 3) / 4 * 4 = 8.
int64_t RoundUp(int64_t value, int64_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

tBitsLossLessItem::tBitsLossLessItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), data_(std::make_unique<tZDumpItem>(owner, style)) {}

int32_t tBitsLossLessItem::InflatedSizeEstimate() const {
    const bool alpha = ItemStyle() == kAlphaStyle;
    const int64_t height = bitmapHeight_;
    int64_t width = bitmapWidth_;
    int64_t estimate = 0;
    switch (bitmapFormat_) {
        case bfPalette:
            // Palette rows are padded to 4 bytes and the table has size + 1 entries: width 5,
            // height 2 and table size 15 without alpha give 8 * 2 + 16 * 3 = 64.
            estimate = RoundUp(width, 4) * height + (int64_t{bitmapColorTableSize_} + 1) * (alpha ? 4 : 3);
            break;
        case bfRGB15:
            estimate = RoundUp(width, 2) * height * 2;
            break;
        case bfRGB32:
            // Only 32-bit images without alpha get their width padded to a multiple of 4.
            if (!alpha) width = RoundUp(width, 4);
            estimate = width * height * 4;
            break;
        default:
            estimate = width * height;
    }
    // A zero width or height, or a product above int32 (65535 * 65535 * 4 is far above it), gives
    // -1.
    if (estimate <= 0 || estimate > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(estimate);
}

bool tBitsLossLessItem::Read(tSWFStream& stream) {
    stream.ReadU8(bitmapFormat_);
    stream.ReadU16(bitmapWidth_);
    stream.ReadU16(bitmapHeight_);
    // The reset stops a non-palette read from keeping the table size that an earlier read or copy
    // left here.
    bitmapColorTableSize_ = 0;
    if (bitmapFormat_ == bfPalette) stream.ReadU8(bitmapColorTableSize_);
    if (!stream.IsOK()) return false;
    // The estimate has to be set before ReadRestInto, because the data is inflated during that
    // read.
    data_->SetUncompressedSize(InflatedSizeEstimate());
    data_->SetDecompressOnRead(true);
    return ReadRestInto(stream, *data_);
}

bool tBitsLossLessItem::Write(tSWFStream& stream) {
    stream.WriteU8(bitmapFormat_);
    stream.WriteU16(bitmapWidth_);
    stream.WriteU16(bitmapHeight_);
    if (bitmapFormat_ == bfPalette) stream.WriteU8(bitmapColorTableSize_);
    return stream.IsOK() && data_->Write(stream);
}

void tBitsLossLessItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tBitsLossLessItem&>(copy);
    record.bitmapFormat_ = bitmapFormat_;
    record.bitmapWidth_ = bitmapWidth_;
    record.bitmapHeight_ = bitmapHeight_;
    record.bitmapColorTableSize_ = bitmapColorTableSize_;
    data_->MakeCopy(copy.Owner(), data_->ItemStyle(), record.data_);
}

tBitsLossLessTag::tBitsLossLessTag(tSWF* owner, uint8_t fixedStyle)
    : tDefinePicture(owner, fixedStyle), record_(std::make_unique<tBitsLossLessItem>(owner, fixedStyle)) {}

bool tBitsLossLessTag::Read(tSWFStream& stream) {
    uint16_t id = 0;
    if (!stream.ReadU16(id)) return false;
    SetCharacterId(id);
    return ReadInStyle(*record_, ItemStyle(), stream);
}

bool tBitsLossLessTag::Write(tSWFStream& stream) {
    return stream.WriteU16(CharacterId()) && WriteInStyle(*record_, ItemStyle(), stream);
}

void tBitsLossLessTag::CopyFieldsTo(tSWFObject& copy) const {
    tDefinePicture::CopyFieldsTo(copy);
    record_->MakeCopy(copy.Owner(), ItemStyle(), static_cast<tBitsLossLessTag&>(copy).record_);
}

}  // namespace swf
