/*
 * Reads and writes DefineFont: a font id, a table of 16-bit offsets counted from the table's
 * start, and the glyph shapes. Reading jumps to each offset and reads a glyph from a sub-stream
 * that ends where the next glyph starts. Writing lays out the glyphs in a scratch stream, then
 * writes the table with each offset shifted by the table size, followed by the shapes.
 */
#include "swf/tags/T_DefineFont.h"

#include <algorithm>
#include <cstdint>

#include "swf/core/F_Debugger.h"

namespace swf {

namespace {

constexpr uint32_t kFontIdSize = 2;
constexpr uint32_t kOffsetSize = 2;

// Table entries sit after the 2-byte font id, e.g. index 3 is read at body byte 8.
uint16_t OffsetAt(tSWFStream& stream, uint32_t index) {
    stream.SetBitsLeft(8);
    stream.SetPosition(kFontIdSize + kOffsetSize * index);
    return stream.U16();
}

}  // namespace

// Reads one glyph from body bytes start to end, with end clamped to the body size, then moves the
// outer stream to just past the bytes the glyph used.
bool tGlyphShapeTableItem::ReadGlyphIn(tSWFStream& stream, uint64_t start, uint64_t end) {
    end = std::min<uint64_t>(end, stream.Size());
    if (start >= end) {
        Debugger().Log(this, ecCantRead, lkError, static_cast<int32_t>(std::min<uint64_t>(start, INT32_MAX)),
                       "Glyph without bytes of its own");
        return false;
    }
    tSWFStream range;
    // The sub-stream covers only start to end, so a glyph cannot read into the next one.
    range.Attach(stream.Memory() + start, static_cast<uint32_t>(end - start));
    std::unique_ptr<tSWFItem> glyph;
    if (!CreateItem(glyph, ItemClass()) || !ReadItemData(range, *glyph)) return false;
    Items().push_back(std::move(glyph));
    // A partly used last byte counts as used, e.g. position 10 with fewer than 8 bits left gives
    // 11.
    const uint32_t used = range.Position() + (range.BitsLeft() < 8 ? 1 : 0);
    stream.SetBitsLeft(8);
    stream.SetPosition(static_cast<uint32_t>(start) + used);
    return true;
}

bool tGlyphShapeTableItem::WriteGlyphs(tSWFStream& stream, std::vector<uint64_t>& offsets) {
    offsets.clear();
    for (const auto& glyph : Items()) {
        // These offsets are relative to the shapes stream, and the caller shifts them by the table
        // size.
        offsets.push_back(stream.Position());
        if (!WriteItemData(stream, *glyph)) return false;
        // Each glyph starts on a byte boundary.
        stream.Align();
    }
    // The extra entry marks the end of the last glyph.
    offsets.push_back(stream.Position());
    return stream.IsOK();
}

void tDefineFont::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    static_cast<tDefineFont&>(copy).fontId_ = fontId_;
}

tDefineFontTag::tDefineFontTag(tSWF* owner, uint8_t style)
    : tDefineFont(owner, style), glyphs_(std::make_unique<tGlyphShapeTableItem>(owner, style)) {}

bool tDefineFontTag::Read(tSWFStream& stream) {
    glyphs_->Clear();
    uint16_t id = 0;
    stream.ReadU16(id);
    SetFontId(id);
    // The first offset points just past the table, so it tells the glyph count. Each
    // glyph ends where the next one starts, the last one at the end of the body.
    const uint32_t glyphCount = stream.U16() / kOffsetSize;
    for (uint32_t b = 0; b < glyphCount; ++b) {
        // Offsets count from the table, so the font id's size is added: an offset of 8 gives body
        // byte 10.
        const uint64_t start = kFontIdSize + uint64_t{OffsetAt(stream, b)};
        const uint64_t end = b + 1 < glyphCount ? kFontIdSize + uint64_t{OffsetAt(stream, b + 1)} : stream.Size();
        // A bad glyph ends the loop but not the read; the glyphs read so far are kept.
        if (!stream.IsOK() || !glyphs_->ReadGlyphIn(stream, start, end)) break;
    }
    glyphs_->SetDefinedCount(glyphs_->Count());
    return stream.IsOK();
}

bool tDefineFontTag::Write(tSWFStream& stream) {
    // E.g. 3 glyphs give a 6-byte table, so the first offset written is 6.
    const uint64_t tableSize = uint64_t{kOffsetSize} * static_cast<uint64_t>(glyphs_->Count());
    tSWFStream shapes;
    std::vector<uint64_t> offsets;
    if (!glyphs_->WriteGlyphs(shapes, offsets)) return false;
    // Every glyph offset, the last one included, must fit 16 bits.
    if (glyphs_->Count() != 0 && tableSize + offsets[offsets.size() - 2] > 0xFFFF) return false;
    if (!stream.WriteU16(FontId())) return false;
    // A font without glyphs still has the first entry, which reads as a count of 0.
    if (glyphs_->Count() == 0) return stream.WriteU16(0);
    for (int32_t b = 0; b < glyphs_->Count(); ++b) {
        stream.WriteU16(static_cast<uint16_t>(tableSize + offsets[static_cast<size_t>(b)]));
    }
    return stream.WriteBytes(shapes.Memory(), shapes.Size()) && stream.IsOK();
}

void tDefineFontTag::CopyFieldsTo(tSWFObject& copy) const {
    tDefineFont::CopyFieldsTo(copy);
    glyphs_->MakeCopy(copy.Owner(), glyphs_->ItemStyle(), static_cast<tDefineFontTag&>(copy).glyphs_);
}

}  // namespace swf
