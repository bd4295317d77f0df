// DefineFont: glyph outlines only (names and codes come from DefineFontInfo), each
// found through a table of 16-bit offsets in front of the shapes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/core/I_Shapes.h"

namespace swf {

// Glyph outlines are shapes without styles of their own, in the style of DefineShape3.
constexpr uint8_t kGlyphShapeStyle = 3;

class tGlyphShapeTableItem : public tSWFItemsDefineCountable {
    SWF_CLASS(tGlyphShapeTableItem)
public:
    tGlyphShapeTableItem(tSWF* owner, uint8_t style)
        : tSWFItemsDefineCountable(owner, kGlyphShapeStyle, tShapeItem::Class()) { (void)style; }
    tShapeItem* Glyph(int32_t index) const { return ItemAs<tShapeItem>(index); }

    // Reads one glyph from the bytes [start, end) of the stream only and appends it,
    // leaving the stream behind what the glyph used. Glyph offsets may point anywhere,
    // so a glyph never reads past its own range: otherwise many offsets to one run of
    // edges without an end record would each read to the end of the body. An empty
    // range or a glyph that cannot be read fails, and the glyph is dropped.
    bool ReadGlyphIn(tSWFStream& stream, uint64_t start, uint64_t end);
    // Writes every glyph, each starting on a byte, and notes where each one starts;
    // `offsets` ends with the end of the last glyph.
    bool WriteGlyphs(tSWFStream& stream, std::vector<uint64_t>& offsets);
};

class tDefineFont : public tTag {
public:
    using tTag::tTag;

    uint16_t FontId() const { return fontId_; }
    void SetFontId(uint16_t value) { fontId_ = value; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t fontId_ = 0;
};

class tDefineFontTag : public tDefineFont {
    SWF_CLASS(tDefineFontTag)
public:
    tDefineFontTag(tSWF* owner, uint8_t style);

    tGlyphShapeTableItem& GlyphShapeTable() const { return *glyphs_; }

    bool Read(tSWFStream& stream) override;
    // Fails when a glyph cannot be written or lies beyond a 16-bit offset.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tGlyphShapeTableItem> glyphs_;
};

}  // namespace swf
