// Static text records: each record is split into a style part (font, colour,
// offsets, height) and a glyph part (positioned glyphs), and a text holds them
// alternately. Glyph fields use bit widths shared by the whole text.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Records.h"

namespace swf {

class tGlyphEntryItem : public tSWFItem {
    SWF_CLASS(tGlyphEntryItem)
public:
    using tSWFItem::tSWFItem;

    uint32_t GlyphIndex() const { return glyphIndex_; }
    void SetGlyphIndex(uint32_t value) { glyphIndex_ = value; }
    int32_t GlyphAdvance() const { return glyphAdvance_; }
    void SetGlyphAdvance(int32_t value) { glyphAdvance_ = value; }
    uint8_t GlyphBits() const { return glyphBits_; }
    void SetGlyphBits(uint8_t value) { glyphBits_ = value; }
    uint8_t AdvanceBits() const { return advanceBits_; }
    void SetAdvanceBits(uint8_t value) { advanceBits_ = value; }

    // A field that cannot be read takes the value 1.
    bool Read(tSWFStream& stream) override;
    // Fails for a value that does not fit its width.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint32_t glyphIndex_ = 0;
    int32_t glyphAdvance_ = 0;
    uint8_t glyphBits_ = 0, advanceBits_ = 0;
};

// Glyph part: an 8-bit count, the entries, then alignment to a byte.
class tTextRecordType0Item : public tSWFItemsAutoCountable {
    SWF_CLASS(tTextRecordType0Item)
public:
    tTextRecordType0Item(tSWF* owner, uint8_t style) : tSWFItemsAutoCountable(owner, style, tGlyphEntryItem::Class()) {}

    tGlyphEntryItem* Entry(int32_t index) const { return ItemAs<tGlyphEntryItem>(index); }
    uint8_t GlyphBits() const { return glyphBits_; }
    void SetGlyphBits(uint8_t value) { glyphBits_ = value; }
    uint8_t AdvanceBits() const { return advanceBits_; }
    void SetAdvanceBits(uint8_t value) { advanceBits_ = value; }

    bool ReadCountField(tSWFStream& stream, int32_t& count) override;
    // Counts above 250 are shown to the user, counts above 255 fail.
    bool WriteCountField(tSWFStream& stream, int32_t count) override;
    bool ReadItemData(tSWFStream& stream, tSWFItem& item) override;
    bool WriteItemData(tSWFStream& stream, tSWFItem& item) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    void HandWidthsTo(tSWFItem& item) const;

    uint8_t glyphBits_ = 0, advanceBits_ = 0;
};

// Style part. Its colour has alpha in style 3 (DefineText2), not in style 2.
class tTextRecordType1Item : public tSWFItem {
    SWF_CLASS(tTextRecordType1Item)
public:
    using tSWFItem::tSWFItem;

    uint8_t TextRecordType() const { return textRecordType_; }
    void SetTextRecordType(uint8_t value) { textRecordType_ = value; }
    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    uint8_t HasFont() const { return hasFont_; }
    void SetHasFont(uint8_t value) { hasFont_ = value; }
    bool HasColor() const { return color_ != nullptr; }
    // True creates the colour (with this part's style), false frees it.
    void SetHasColor(bool value);
    tColorItem* TextColor() const { return color_.get(); }
    uint8_t HasXOffset() const { return hasXOffset_; }
    void SetHasXOffset(uint8_t value) { hasXOffset_ = value; }
    uint8_t HasYOffset() const { return hasYOffset_; }
    void SetHasYOffset(uint8_t value) { hasYOffset_ = value; }

    uint16_t FontId() const { return fontId_; }
    void SetFontId(uint16_t value) { fontId_ = value; }
    int16_t XOffset() const { return xOffset_; }
    void SetXOffset(int16_t value);
    int16_t YOffset() const { return yOffset_; }
    void SetYOffset(int16_t value);
    uint16_t TextHeight() const { return textHeight_; }
    void SetTextHeight(uint16_t value) { textHeight_ = value; }

    // Empty when no flag is set: the 0x00 byte that ends the records reads so.
    bool IsEmpty() const override;
    void MakeEmpty() override;
    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t textRecordType_ = 0;
    uint8_t reserved_ = 0;
    uint8_t hasFont_ = 0, hasXOffset_ = 0, hasYOffset_ = 0;
    std::unique_ptr<tColorItem> color_;
    uint16_t fontId_ = 0;
    int16_t xOffset_ = 0, yOffset_ = 0;
    uint16_t textHeight_ = 0;
};

// GlyphBits and AdvanceBits, then style and glyph parts alternately, ended by an
// empty style part. The widths are recomputed from the glyphs on every write.
class tTextRecordsItem : public tSWFItemsUnCountable {
    SWF_CLASS(tTextRecordsItem)
public:
    tTextRecordsItem(tSWF* owner, uint8_t style) : tSWFItemsUnCountable(owner, style, tTextRecordType1Item::Class()) {}

    uint8_t GlyphBits() const { return glyphBits_; }
    uint8_t AdvanceBits() const { return advanceBits_; }

    // Appends a style part or a glyph part and returns its index (-1 if it could not be made).
    int32_t AddStylePart();
    int32_t AddGlyphPart();

    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    bool ReadItemData(tSWFStream& stream, tSWFItem& item) override;
    bool WriteItemData(tSWFStream& stream, tSWFItem& item) override;
    bool WriteItem(tSWFStream& stream, tSWFItem& item) override;
    // Only a style part ends the list; a glyph part without glyphs does not.
    bool IsTerminator(const tSWFItem& item) const override;
    bool Read(tSWFStream& stream) override;
    // Fails when the glyph values need fields wider than 32 bits.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    int32_t AddPart(const tSWFClassRef& itemClass);
    void HandWidthsTo(tSWFItem& item) const;
    bool ChooseWidths();
    bool EndsOnStylePart() const;

    uint8_t glyphBits_ = 0, advanceBits_ = 0;
    int64_t glyphBudget_ = 0;  // glyph entries the rest of a read may still make
};

}  // namespace swf
