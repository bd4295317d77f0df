/*
 * Serializes static text records and their glyph entries. A text starts with two one-byte bit
 * widths, then alternates style and glyph parts until an empty style part. The list hands its
 * widths to each glyph part, and each glyph part hands them to each entry. Reading limits the
 * glyphs by the bytes left. Writing first recomputes the widths from every glyph, and adds an
 * empty glyph part after a final style part so the terminator byte is not taken for a glyph count.
 */
#include "swf/tags/I_TextRecords.h"

#include <algorithm>

#include "swf/core/F_Debugger.h"
#include "swf/core/F_Notifier.h"
#include "swf/tags/I_BitFields.h"

namespace swf {

namespace {

// The widest bit field allowed; a wider width makes the write fail.
constexpr uint32_t kMaxFieldBits = 32;
// The count field is 8 bits wide, so 255 is the most it can hold.
constexpr int32_t kMaxGlyphCount = 0xFF;
// Authoring tools of the format's time wrote at most this many glyphs per record.
constexpr int32_t kUsualGlyphLimit = 250;

}  // namespace

// ---- glyph entry ----

bool tGlyphEntryItem::Read(tSWFStream& stream) {
    // IsOK below still reports the failure, so the value 1 matters only to code that looks at the
    // entry afterwards.
    if (!stream.ReadUB(glyphIndex_, glyphBits_)) glyphIndex_ = 1;
    if (!stream.ReadSB(glyphAdvance_, advanceBits_)) glyphAdvance_ = 1;
    return stream.IsOK();
}

bool tGlyphEntryItem::Write(tSWFStream& stream) {
    if (glyphBits_ > kMaxFieldBits || advanceBits_ > kMaxFieldBits) return false;
    // Each value is checked against its own width, the index as unsigned and the advance as
    // signed, so no field is written in part.
    if (BitsNeeded(glyphIndex_, false) > glyphBits_ || BitsNeeded(glyphAdvance_, true) > advanceBits_) return false;
    return stream.WriteUB(glyphIndex_, glyphBits_) && stream.WriteSB(glyphAdvance_, advanceBits_);
}

void tGlyphEntryItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& entry = static_cast<tGlyphEntryItem&>(copy);
    entry.glyphIndex_ = glyphIndex_;
    entry.glyphAdvance_ = glyphAdvance_;
    entry.glyphBits_ = glyphBits_;
    entry.advanceBits_ = advanceBits_;
}

// ---- glyph part ----

bool tTextRecordType0Item::ReadCountField(tSWFStream& stream, int32_t& count) {
    uint32_t value = 0;
    const bool ok = stream.ReadUB(value, 8);
    count = static_cast<int32_t>(value);
    return ok;
}

bool tTextRecordType0Item::WriteCountField(tSWFStream& stream, int32_t count) {
    if (count < 0 || count > kMaxGlyphCount) return false;
    // The message box only warns; the write goes on, so a count of 251 is still written.
    if (count > kUsualGlyphLimit) ShowMessageBox("tTextRecordType0Item is more 250");
    return stream.WriteUB(static_cast<uint32_t>(count), 8);
}

void tTextRecordType0Item::HandWidthsTo(tSWFItem& item) const {
    // The list is built with the glyph entry class, so the cast is unchecked; the widths must be
    // set before each entry reads or writes, since entries do not store them in the stream.
    auto& entry = static_cast<tGlyphEntryItem&>(item);
    entry.SetGlyphBits(glyphBits_);
    entry.SetAdvanceBits(advanceBits_);
}

bool tTextRecordType0Item::ReadItemData(tSWFStream& stream, tSWFItem& item) {
    HandWidthsTo(item);
    return tSWFItemsAutoCountable::ReadItemData(stream, item);
}

bool tTextRecordType0Item::WriteItemData(tSWFStream& stream, tSWFItem& item) {
    HandWidthsTo(item);
    return tSWFItemsAutoCountable::WriteItemData(stream, item);
}

bool tTextRecordType0Item::Read(tSWFStream& stream) {
    const bool ok = tSWFItemsAutoCountable::Read(stream);
    // The stream is aligned even when the read failed, and then both the read result and the
    // stream state decide the return.
    stream.Align();
    return ok && stream.IsOK();
}

bool tTextRecordType0Item::Write(tSWFStream& stream) {
    if (!tSWFItemsAutoCountable::Write(stream)) return false;
    stream.Align();
    return stream.IsOK();
}

void tTextRecordType0Item::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsAutoCountable::CopyFieldsTo(copy);
    auto& part = static_cast<tTextRecordType0Item&>(copy);
    part.glyphBits_ = glyphBits_;
    part.advanceBits_ = advanceBits_;
}

// ---- style part ----

void tTextRecordType1Item::SetHasColor(bool value) {
    if (!value) {
        color_.reset();
    } else if (!color_) {
        color_ = std::make_unique<tColorItem>(Owner(), ItemStyle());
    }
}

void tTextRecordType1Item::SetXOffset(int16_t value) {
    xOffset_ = value;
    // Setting an offset also sets its flag, so the offset will be written; clearing it needs
    // SetHasXOffset or SetHasYOffset with 0.
    hasXOffset_ = 1;
}

void tTextRecordType1Item::SetYOffset(int16_t value) {
    yOffset_ = value;
    hasYOffset_ = 1;
}

bool tTextRecordType1Item::IsEmpty() const {
    // textRecordType_ and reserved_ count as well, so a style part with only the type bit set is
    // not a terminator.
    return textRecordType_ == 0 && reserved_ == 0 && !color_ && hasXOffset_ == 0 && hasYOffset_ == 0 &&
           hasFont_ == 0;
}

void tTextRecordType1Item::MakeEmpty() {
    // Only the flags and the colour are cleared; the font ID, offsets and height keep their values
    // but are not written.
    textRecordType_ = reserved_ = 0;
    hasFont_ = hasXOffset_ = hasYOffset_ = 0;
    color_.reset();
}

void tTextRecordType1Item::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    // Keeps the colour's style in step with the part's style, which decides whether the colour has
    // alpha.
    if (color_) color_->SetItemStyle(style);
}

bool tTextRecordType1Item::Read(tSWFStream& stream) {
    // Starts from empty, so a colour or flags left from an earlier state do not survive into this
    // read.
    MakeEmpty();
    textRecordType_ = ReadFlag(stream);
    if (!ReadReservedField(this, stream, reserved_, 3)) return false;
    hasFont_ = ReadFlag(stream);
    SetHasColor(stream.Bit());
    // The flag bits come Y offset before X offset, but the fields below come X before Y.
    hasYOffset_ = ReadFlag(stream);
    hasXOffset_ = ReadFlag(stream);
    fontId_ = hasFont_ ? stream.U16() : 0;
    if (color_ && !color_->Read(stream)) return false;
    if (hasXOffset_) stream.ReadSI16(xOffset_);
    if (hasYOffset_) stream.ReadSI16(yOffset_);
    if (hasFont_) stream.ReadU16(textHeight_);
    stream.Align();
    return stream.IsOK();
}

bool tTextRecordType1Item::Write(tSWFStream& stream) {
    // Uses the same bit order and field order as Read; the colour flag is whether the colour
    // object exists.
    stream.WriteBit(textRecordType_ != 0);
    if (!WriteBitField(stream, reserved_, 3)) return false;
    stream.WriteBit(hasFont_ != 0);
    stream.WriteBit(color_ != nullptr);
    stream.WriteBit(hasYOffset_ != 0);
    stream.WriteBit(hasXOffset_ != 0);
    if (hasFont_) stream.WriteU16(fontId_);
    if (color_ && !color_->Write(stream)) return false;
    if (hasXOffset_) stream.WriteSI16(xOffset_);
    if (hasYOffset_) stream.WriteSI16(yOffset_);
    if (hasFont_) stream.WriteU16(textHeight_);
    stream.Align();
    return stream.IsOK();
}

void tTextRecordType1Item::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& part = static_cast<tTextRecordType1Item&>(copy);
    part.textRecordType_ = textRecordType_;
    part.reserved_ = reserved_;
    part.hasFont_ = hasFont_;
    part.hasXOffset_ = hasXOffset_;
    part.hasYOffset_ = hasYOffset_;
    CopyPart(color_.get(), part.color_, copy.Owner());
    part.fontId_ = fontId_;
    part.xOffset_ = xOffset_;
    part.yOffset_ = yOffset_;
    part.textHeight_ = textHeight_;
}

// ---- records ----

int32_t tTextRecordsItem::AddPart(const tSWFClassRef& itemClass) {
    std::unique_ptr<tSWFItem> item;
    if (!CreateItem(item, itemClass)) return -1;
    Items().push_back(std::move(item));
    return Count() - 1;
}

int32_t tTextRecordsItem::AddStylePart() { return AddPart(tTextRecordType1Item::Class()); }

int32_t tTextRecordsItem::AddGlyphPart() { return AddPart(tTextRecordType0Item::Class()); }

// Glyph entries of zero bits take no bytes at all: the records may hold no more
// glyphs than the densest real encoding (one bit each) fits in their bytes, so
// that a few bytes cannot make the reader build millions of entries.
bool tTextRecordsItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef&) {
    // Parts alternate, starting with a style part at index 0, so even indices are style parts and
    // odd ones glyph parts; the class passed in is ignored.
    const bool stylePart = Count() % 2 == 0;
    // The check comes before the read, so the glyph part that overdraws the budget is still kept
    // and only the next glyph part fails: 4 bytes left give 32, a part of 40 glyphs leaves -8, and
    // the following glyph part is refused.
    if (!stylePart && glyphBudget_ < 0) {
        Debugger().Log(this, ecReadBeyondData, lkError, Count(), "More glyphs than the records' bytes can hold");
        return false;
    }
    const bool ok = tSWFItemsUnCountable::ReadItem(stream, item,
                                                   stylePart ? tTextRecordType1Item::Class() : tTextRecordType0Item::Class());
    // The glyphs are subtracted even when the read failed, as long as a part was made.
    if (!stylePart && item) glyphBudget_ -= static_cast<const tTextRecordType0Item&>(*item).Count();
    return ok;
}

void tTextRecordsItem::HandWidthsTo(tSWFItem& item) const {
    // Style parts have no glyph fields, so only glyph parts receive the widths.
    if (auto* glyphs = dynamic_cast<tTextRecordType0Item*>(&item)) {
        glyphs->SetGlyphBits(glyphBits_);
        glyphs->SetAdvanceBits(advanceBits_);
    }
}

bool tTextRecordsItem::ReadItemData(tSWFStream& stream, tSWFItem& item) {
    HandWidthsTo(item);
    return tSWFItemsUnCountable::ReadItemData(stream, item);
}

bool tTextRecordsItem::WriteItemData(tSWFStream& stream, tSWFItem& item) {
    HandWidthsTo(item);
    return tSWFItemsUnCountable::WriteItemData(stream, item);
}

bool tTextRecordsItem::IsTerminator(const tSWFItem& item) const {
    return dynamic_cast<const tTextRecordType1Item*>(&item) != nullptr && item.IsEmpty();
}

bool tTextRecordsItem::Read(tSWFStream& stream) {
    if (!stream.ReadU8(glyphBits_) || !stream.ReadU8(advanceBits_)) return false;
    // Eight entries per remaining byte, one bit each at the densest; a negative Remaining counts
    // as zero.
    glyphBudget_ = int64_t{8} * std::max(stream.Remaining(), 0);
    const bool ok = tSWFItemsUnCountable::Read(stream);
    // Records that stop after a style part (a cut body) get their glyph part, as
    // they are written, so that what is written reads back to the same parts.
    if (EndsOnStylePart()) AddGlyphPart();
    return ok;
}

bool tTextRecordsItem::EndsOnStylePart() const {
    return Count() > 0 && dynamic_cast<const tTextRecordType1Item*>(Item(Count() - 1)) != nullptr;
}

// A style part is always followed by a glyph part in the stream: the terminator
// written right after a style part would read as an empty glyph part instead.
bool tTextRecordsItem::WriteItem(tSWFStream& stream, tSWFItem& item) {
    if (!tSWFItemsUnCountable::WriteItem(stream, item)) return false;
    // The address comparison is true only for the item stored last, so an empty glyph part is
    // added only after a final style part.
    if (Count() == 0 || &item != Item(Count() - 1) || !EndsOnStylePart()) return true;
    // A temporary glyph part in this list's style, written through WriteItemData like any glyph
    // part, so it gets the text's widths.
    tTextRecordType0Item noGlyphs(Owner(), ItemStyle());
    return WriteItemData(stream, noGlyphs);
}

bool tTextRecordsItem::ChooseWidths() {
    int64_t largestIndex = 0;
    int64_t largestAdvance = 0;
    for (const auto& item : Items()) {
        const auto* glyphs = dynamic_cast<const tTextRecordType0Item*>(item.get());
        if (glyphs == nullptr) continue;
        for (int32_t i = 0; i < glyphs->Count(); ++i) {
            const tGlyphEntryItem* entry = glyphs->Entry(i);
            largestIndex = std::max<int64_t>(largestIndex, entry->GlyphIndex());
            largestAdvance = MaxAbs(largestAdvance, entry->GlyphAdvance());
        }
    }
    const uint32_t glyphBits = BitsNeeded(largestIndex, false);
    const uint32_t advanceBits = BitsNeeded(largestAdvance, true);
    // Nothing is changed when either width is above the 32-bit limit.
    if (glyphBits > kMaxFieldBits || advanceBits > kMaxFieldBits) return false;
    glyphBits_ = static_cast<uint8_t>(glyphBits);
    advanceBits_ = static_cast<uint8_t>(advanceBits);
    return true;
}

bool tTextRecordsItem::Write(tSWFStream& stream) {
    // Widths are chosen before the header bytes go out, so every entry is written with widths its
    // values fit; if they cannot be chosen, nothing is written.
    if (!ChooseWidths()) return false;
    return stream.WriteU8(glyphBits_) && stream.WriteU8(advanceBits_) && tSWFItemsUnCountable::Write(stream);
}

void tTextRecordsItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsUnCountable::CopyFieldsTo(copy);
    auto& records = static_cast<tTextRecordsItem&>(copy);
    // The glyph budget is not copied; it only limits a read in progress.
    records.glyphBits_ = glyphBits_;
    records.advanceBits_ = advanceBits_;
}

}  // namespace swf
