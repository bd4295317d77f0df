// DefineFont2: outlines, name, codes and, optionally, layout metrics and kerning in
// one tag. Glyph offsets are 16 or 32 bits wide; the width is chosen on write.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Strings.h"
#include "swf/tags/I_FontTables.h"
#include "swf/tags/T_DefineFont.h"

namespace swf {

class tDefineFont2Tag : public tDefineFont {
    SWF_CLASS(tDefineFont2Tag)
public:
    tDefineFont2Tag(tSWF* owner, uint8_t style);

    bool HasLayout() const { return advances_ != nullptr; }
    // True creates empty advance, bounds and kerning tables; false frees them.
    void SetHasLayout(bool value);
    uint8_t ShiftJIS() const { return shiftJIS_; }
    void SetShiftJIS(uint8_t value) { shiftJIS_ = value; }
    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    uint8_t ANSI() const { return ansi_; }
    void SetANSI(uint8_t value) { ansi_ = value; }
    uint8_t Italic() const { return italic_; }
    void SetItalic(uint8_t value) { italic_ = value; }
    uint8_t Bold() const { return bold_; }
    void SetBold(uint8_t value) { bold_ = value; }
    uint8_t LanguageCode() const { return languageCode_; }
    // Notes a language code the document's version (5 or lower) does not know.
    void SetLanguageCode(uint8_t value);
    tPascalStringItem& FontName() const { return *fontName_; }
    tGlyphShapeTableItem& GlyphShapeTable() const { return *glyphs_; }
    tFontCodeTableItem& CodeTable() const { return *codeTable_; }

    int16_t FontAscent() const { return ascent_; }
    void SetFontAscent(int16_t value) { ascent_ = value; }
    int16_t FontDescent() const { return descent_; }
    void SetFontDescent(int16_t value) { descent_ = value; }
    int16_t FontLeading() const { return leading_; }
    void SetFontLeading(int16_t value) { leading_ = value; }
    // Present while HasLayout.
    tFontAdvanceTableItem* AdvanceTable() const { return advances_.get(); }
    tRectTableItem* BoundsTable() const { return bounds_.get(); }
    tKerningRecordsItem* KerningTable() const { return kerning_.get(); }

    bool Read(tSWFStream& stream) override;
    // 32-bit offsets are chosen whenever a 16-bit one would not hold its value.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool ReadHeader(tSWFStream& stream, bool& wideOffsets);
    bool ReadGlyphs(tSWFStream& stream, bool wideOffsets);
    bool ReadLayout(tSWFStream& stream);
    bool WriteLayout(tSWFStream& stream);

    uint8_t shiftJIS_ = 0, reserved_ = 0, ansi_ = 0, italic_ = 0, bold_ = 0;
    uint8_t languageCode_ = 0;
    std::unique_ptr<tPascalStringItem> fontName_;
    std::unique_ptr<tGlyphShapeTableItem> glyphs_;
    std::unique_ptr<tFontCodeTableItem> codeTable_;
    int16_t ascent_ = 0, descent_ = 0, leading_ = 0;
    std::unique_ptr<tFontAdvanceTableItem> advances_;
    std::unique_ptr<tRectTableItem> bounds_;
    std::unique_ptr<tKerningRecordsItem> kerning_;
};

}  // namespace swf
