/*
 * Reads and writes a DefineFont2 tag: flags and font name, a glyph count, an offset table measured
 * from its own start, the glyph shapes, the code table and, when layout is on, metrics, advances,
 * bounds and kerning. Read goes through these in order. ReadHeader fixes the offset width and
 * creates or frees the layout tables. ReadGlyphs reads each glyph between two neighbouring offsets
 * and then jumps to the code table through the entry after the last glyph. Write first renders all
 * glyphs into a scratch stream, so the offsets and their width are known before the header is
 * written. Whether layout is present is decided only by whether the advance table exists.
 */
#include "swf/tags/T_DefineFont2.h"

#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "swf/tags/I_BitFields.h"

namespace swf {

namespace {

// The first version whose fonts carry a language code.
constexpr uint8_t kFirstLanguageVersion = 6;
// Largest value a 16-bit offset entry can hold.
constexpr uint64_t kMaxNarrowOffset = 0xFFFF;
// Largest glyph or kerning count a U16 count field can hold.
constexpr uint64_t kMaxCount16 = 0xFFFF;
// Bytes of the fixed fields the old rule adds to the shapes and the name.
constexpr uint64_t kFixedFieldBytes = 7;

// Seeks straight to entry `index`, 2 or 4 bytes each, and reads it. The stream is left just after
// that entry, so callers seek again before reading anything else. Example: wide, tableStart 100,
// index 3 gives position 112.
uint32_t ReadOffset(tSWFStream& stream, uint32_t tableStart, uint32_t index, bool wide) {
    stream.SetBitsLeft(8);
    stream.SetPosition(tableStart + (wide ? 4 : 2) * index);
    return wide ? stream.U32() : stream.U16();
}

// Moves to a position measured from the offset table, in 64 bits so nothing wraps;
// a position past the body leaves the stream short.
bool MoveFromTable(tSWFStream& stream, uint32_t tableStart, uint32_t offset) {
    // In 32 bits, a table start near the top plus a large offset would wrap to a small,
    // valid-looking position.
    const uint64_t target = uint64_t{tableStart} + offset;
    stream.SetBitsLeft(8);
    // A target past the body becomes Size()+1, so IsOK reports the stream short instead of landing
    // inside the body.
    stream.SetPosition(target > stream.Size() ? stream.Size() + 1 : static_cast<uint32_t>(target));
    return stream.IsOK();
}

}  // namespace

// The name, glyph and code tables always exist; the layout tables start absent, so HasLayout is
// false.
tDefineFont2Tag::tDefineFont2Tag(tSWF* owner, uint8_t style)
    : tDefineFont(owner, style),
      fontName_(std::make_unique<tPascalStringItem>(owner, style)),
      glyphs_(std::make_unique<tGlyphShapeTableItem>(owner, style)),
      codeTable_(std::make_unique<tFontCodeTableItem>(owner, style)) {}

// True keeps any tables that already exist, so their contents survive a repeated call. Otherwise
// it creates empty tables with the tag's own owner and style.
void tDefineFont2Tag::SetHasLayout(bool value) {
    if (!value) {
        advances_.reset();
        bounds_.reset();
        kerning_.reset();
        return;
    }
    if (HasLayout()) return;
    advances_ = std::make_unique<tFontAdvanceTableItem>(Owner(), ItemStyle());
    bounds_ = std::make_unique<tRectTableItem>(Owner(), ItemStyle());
    kerning_ = std::make_unique<tKerningRecordsItem>(Owner(), ItemStyle());
}

void tDefineFont2Tag::SetLanguageCode(uint8_t value) {
    languageCode_ = value;
    // The value is stored regardless of version; an old document only produces a hint.
    if (value != 0 && DocumentVersion(*this) < kFirstLanguageVersion) {
        Debugger().Log(this, ecInvalidParameter, lkHint, value, "Language code");
    }
}

// Bit order: layout, ShiftJIS, reserved, ANSI, wide offsets, wide codes, italic, bold. Write emits
// the same order. The offset width goes back to the caller, and the code width goes straight into
// the code table.
bool tDefineFont2Tag::ReadHeader(tSWFStream& stream, bool& wideOffsets) {
    uint16_t id = 0;
    stream.ReadU16(id);
    SetFontId(id);
    // Creating or freeing the layout tables here decides, through HasLayout, whether Read later
    // calls ReadLayout.
    SetHasLayout(stream.Bit());
    shiftJIS_ = ReadFlag(stream);
    if (!ReadReservedField(this, stream, reserved_, 1)) return false;
    ansi_ = ReadFlag(stream);
    wideOffsets = stream.Bit();
    codeTable_->SetWideCodes(stream.Bit());
    italic_ = ReadFlag(stream);
    bold_ = ReadFlag(stream);
    SetLanguageCode(stream.U8());
    return fontName_->Read(stream) && stream.IsOK();
}

// The table holds glyphCount+1 entries. Example: narrow, tableStart 50, two glyphs with entries 6,
// 20 and 35: glyph 0 reads 56 to 70, glyph 1 reads 70 to 85, and the code table starts at 85. With
// zero glyphs the loop is skipped and entry 0 locates the code table.
bool tDefineFont2Tag::ReadGlyphs(tSWFStream& stream, bool wideOffsets) {
    const uint16_t glyphCount = stream.U16();
    // Offsets count from here, just after the glyph count.
    const uint32_t tableStart = stream.Position();
    if (!stream.IsOK()) return false;
    // Each glyph ends where the next one starts, the last one at the code table.
    for (uint32_t i = 0; i < glyphCount; ++i) {
        const uint64_t start = tableStart + uint64_t{ReadOffset(stream, tableStart, i, wideOffsets)};
        const uint64_t end = tableStart + uint64_t{ReadOffset(stream, tableStart, i + 1, wideOffsets)};
        if (!stream.IsOK() || !glyphs_->ReadGlyphIn(stream, start, end)) return false;
    }
    // The defined count follows the glyphs actually appended.
    glyphs_->SetDefinedCount(glyphs_->Count());
    // The code table is found only through the last entry, never through where the last glyph
    // stopped, so gaps between glyphs do not matter.
    const uint32_t codeTableOffset = ReadOffset(stream, tableStart, glyphCount, wideOffsets);
    if (!stream.IsOK() || !MoveFromTable(stream, tableStart, codeTableOffset)) return false;
    codeTable_->SetGlyphCount(glyphCount);
    return codeTable_->Read(stream);
}

// Advance entries follow the number of glyphs read, and kerning codes take the code table's width.
bool tDefineFont2Tag::ReadLayout(tSWFStream& stream) {
    stream.ReadSI16(ascent_);
    stream.ReadSI16(descent_);
    stream.ReadSI16(leading_);
    advances_->SetGlyphCount(glyphs_->Count());
    if (!stream.IsOK() || !advances_->Read(stream)) return false;
    kerning_->SetWideCodes(codeTable_->WideCodes());
    // A tag that ends after the advances still reads successfully, with empty bounds and kerning
    // and a warning.
    if (stream.Remaining() <= 0) {
        Debugger().Log(this, ecFontBoundsMissing, lkWarning, languageCode_, "The rest of data is too short");
        bounds_->Clear();
        kerning_->Clear();
        return true;
    }
    bounds_->SetDefinedCount(glyphs_->Count());
    if (!bounds_->Read(stream)) return false;
    // The kerning count is a U16 stored after the bounds.
    kerning_->SetDefinedCount(stream.U16());
    return stream.IsOK() && kerning_->Read(stream);
}

bool tDefineFont2Tag::Read(tSWFStream& stream) {
    // Cleared because ReadGlyphIn appends; without this, a second Read would add to the old
    // glyphs.
    glyphs_->Clear();
    bool wideOffsets = false;
    if (!ReadHeader(stream, wideOffsets) || !ReadGlyphs(stream, wideOffsets)) return false;
    if (HasLayout() && !ReadLayout(stream)) return false;
    return stream.IsOK();
}

bool tDefineFont2Tag::WriteLayout(tSWFStream& stream) {
    const int32_t glyphCount = glyphs_->Count();
    // Checked before any layout byte is written, since the count is stored in 16 bits.
    if (kerning_->Count() > static_cast<int32_t>(kMaxCount16)) return false;
    stream.WriteSI16(ascent_);
    stream.WriteSI16(descent_);
    stream.WriteSI16(leading_);
    // Advance and bounds counts are forced to the glyph count, so they match what ReadLayout
    // expects.
    advances_->SetGlyphCount(glyphCount);
    bounds_->SetDefinedCount(glyphCount);
    kerning_->SetWideCodes(codeTable_->WideCodes());
    return advances_->Write(stream) && bounds_->Write(stream) &&
           stream.WriteU16(static_cast<uint16_t>(kerning_->Count())) && kerning_->Write(stream);
}

// WriteGlyphs gives offsets from the start of the shapes, and each entry becomes tableSize +
// offset. Example: 3 glyphs, narrow table of 8 bytes, offsets 0, 10, 25, 40 give entries 8, 18,
// 33, 48. The last entry points to the code table.
bool tDefineFont2Tag::Write(tSWFStream& stream) {
    const uint64_t glyphCount = static_cast<uint64_t>(glyphs_->Count());
    if (glyphCount > kMaxCount16) return false;
    tSWFStream shapes;
    std::vector<uint64_t> offsets;
    if (!glyphs_->WriteGlyphs(shapes, offsets)) return false;
    // The long-standing rule looks at the shapes and the name; the narrow table is
    // also given up whenever its own last entry, the code-table offset, would not fit.
    const uint64_t narrowTable = (glyphCount + 1) * 2;
    // Example: shapes 65520 bytes, name 5: 65520+5+7 = 65532 passes the first rule. With 10
    // glyphs, 22+65520 = 65542 exceeds 65535, so the table goes wide.
    const bool wideOffsets = shapes.Size() + uint64_t{fontName_->Text().Size()} + kFixedFieldBytes > kMaxNarrowOffset ||
                             narrowTable + shapes.Size() > kMaxNarrowOffset;
    const uint64_t tableSize = wideOffsets ? (glyphCount + 1) * 4 : narrowTable;
    // Keeps every table entry within 32 bits.
    if (tableSize + shapes.Size() > UINT32_MAX) return false;

    stream.WriteU16(FontId());
    // Flag order must match ReadHeader; any nonzero byte writes as a set bit.
    for (uint8_t flag : {static_cast<uint8_t>(HasLayout()), shiftJIS_, reserved_, ansi_,
                         static_cast<uint8_t>(wideOffsets), static_cast<uint8_t>(codeTable_->WideCodes()), italic_,
                         bold_}) {
        stream.WriteBit(flag != 0);
    }
    stream.WriteU8(languageCode_);
    if (!fontName_->Write(stream) || !stream.WriteU16(static_cast<uint16_t>(glyphCount))) return false;
    for (uint64_t offset : offsets) {
        const auto entry = static_cast<uint32_t>(tableSize + offset);
        if (wideOffsets ? !stream.WriteU32(entry) : !stream.WriteU16(static_cast<uint16_t>(entry))) return false;
    }
    if (!stream.WriteBytes(shapes.Memory(), shapes.Size())) return false;
    // The code table is told the glyph count so it writes one code per glyph.
    codeTable_->SetGlyphCount(static_cast<int32_t>(glyphCount));
    if (!codeTable_->Write(stream)) return false;
    return !HasLayout() || WriteLayout(stream);
}

void tDefineFont2Tag::CopyFieldsTo(tSWFObject& copy) const {
    tDefineFont::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineFont2Tag&>(copy);
    tag.shiftJIS_ = shiftJIS_;
    tag.reserved_ = reserved_;
    tag.ansi_ = ansi_;
    tag.italic_ = italic_;
    tag.bold_ = bold_;
    // Goes through the setter, so copying into an older document logs the same hint.
    tag.SetLanguageCode(languageCode_);
    fontName_->MakeCopy(copy.Owner(), fontName_->ItemStyle(), tag.fontName_);
    glyphs_->MakeCopy(copy.Owner(), glyphs_->ItemStyle(), tag.glyphs_);
    codeTable_->MakeCopy(copy.Owner(), codeTable_->ItemStyle(), tag.codeTable_);
    tag.ascent_ = ascent_;
    tag.descent_ = descent_;
    tag.leading_ = leading_;
    // Clears the copy's layout tables first, so a copy of a tag without layout has none. Tables
    // are copied only when the source has layout.
    tag.SetHasLayout(false);
    if (!HasLayout()) return;
    advances_->MakeCopy(copy.Owner(), advances_->ItemStyle(), tag.advances_);
    bounds_->MakeCopy(copy.Owner(), bounds_->ItemStyle(), tag.bounds_);
    kerning_->MakeCopy(copy.Owner(), kerning_->ItemStyle(), tag.kerning_);
}

}  // namespace swf
