// DefineFontInfo and DefineFontInfo2: the name, style flags and character codes
// of a font defined by DefineFont. The second form adds a language code.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Strings.h"
#include "swf/tags/I_FontTables.h"

namespace swf {

// Common base of both font-info tags. Its constructor is protected, so only the two subclasses are
// built.
class tFontInfoTag : public tTag {
public:
    uint16_t FontId() const { return fontId_; }
    void SetFontId(uint16_t value) { fontId_ = value; }
    tPascalStringItem& FontName() const { return *fontName_; }
    uint8_t ShiftJIS() const { return shiftJIS_; }
    void SetShiftJIS(uint8_t value) { shiftJIS_ = value; }
    uint8_t ANSI() const { return ansi_; }
    void SetANSI(uint8_t value) { ansi_ = value; }
    uint8_t Italic() const { return italic_; }
    void SetItalic(uint8_t value) { italic_ = value; }
    uint8_t Bold() const { return bold_; }
    void SetBold(uint8_t value) { bold_ = value; }
    // The flag also fixes the code table's width whenever the tag is read or written.
    uint8_t WideCodes() const { return wideCodes_; }
    void SetWideCodes(uint8_t value) { wideCodes_ = value; }
    tFontCodeTableItem& CodeTable() const { return *codeTable_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    tFontInfoTag(tSWF* owner, uint8_t style);
    void CopyFieldsTo(tSWFObject& copy) const override;
    // The fields between the flags and the code table.
    virtual bool ReadExtra(tSWFStream& stream) { return stream.IsOK(); }
    virtual bool WriteExtra(tSWFStream& stream) { return stream.IsOK(); }

private:
    // Reads the id, name, reserved bits and flags that both forms share.
    bool ReadCommon(tSWFStream& stream);

    uint16_t fontId_ = 0;
    std::unique_ptr<tPascalStringItem> fontName_;
    // Kept as bytes; any nonzero value is written as a set bit.
    uint8_t shiftJIS_ = 0, ansi_ = 0, italic_ = 0, bold_ = 0, wideCodes_ = 0;
    std::unique_ptr<tFontCodeTableItem> codeTable_;
};

class tDefineFontInfoTag : public tFontInfoTag {
    SWF_CLASS(tDefineFontInfoTag)
public:
    tDefineFontInfoTag(tSWF* owner, uint8_t style) : tFontInfoTag(owner, style) {}
};

// Adds one language byte between the flags and the code table, through the ReadExtra and
// WriteExtra hooks.
class tDefineFontInfo2Tag : public tFontInfoTag {
    SWF_CLASS(tDefineFontInfo2Tag)
public:
    tDefineFontInfo2Tag(tSWF* owner, uint8_t style) : tFontInfoTag(owner, style) {}

    uint8_t LanguageCode() const { return languageCode_; }
    void SetLanguageCode(uint8_t value) { languageCode_ = value; }

protected:
    // A failed read here stops Read before the code table is touched.
    bool ReadExtra(tSWFStream& stream) override { return stream.ReadU8(languageCode_); }
    bool WriteExtra(tSWFStream& stream) override { return stream.WriteU8(languageCode_); }
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t languageCode_ = 0;
};

}  // namespace swf
