/*
 * Font code tables and kerning records whose character codes are one or two bytes wide. The code
 * table's dump size follows from the glyph count and the code width. The record list passes its
 * width to every record it holds and to each one it creates.
 */
#include "swf/tags/I_FontTables.h"

namespace swf {

void tFontCodeTableItem::SetGlyphCount(int32_t count) {
    // A negative count is taken as 0; for example, 10 glyphs give 20 bytes with wide codes and 10
    // without.
    const uint32_t glyphs = static_cast<uint32_t>(count < 0 ? 0 : count);
    SetDumpSize(wideCodes_ ? glyphs * 2 : glyphs);
}

void tFontCodeTableItem::CopyFieldsTo(tSWFObject& copy) const {
    tDumpItem::CopyFieldsTo(copy);
    static_cast<tFontCodeTableItem&>(copy).wideCodes_ = wideCodes_;
}

bool tKerningRecordItem::Read(tSWFStream& stream) {
    if (wideCodes_) {
        stream.ReadU16(code1_);
        stream.ReadU16(code2_);
    } else {
        code1_ = stream.U8();
        code2_ = stream.U8();
    }
    stream.ReadSI16(adjustment_);
    return stream.IsOK();
}

bool tKerningRecordItem::Write(tSWFStream& stream) {
    if (wideCodes_) {
        stream.WriteU16(code1_);
        stream.WriteU16(code2_);
    } else {
        // With narrow codes only the low byte of each code is written.
        stream.WriteU8(static_cast<uint8_t>(Code1()));
        stream.WriteU8(static_cast<uint8_t>(Code2()));
    }
    stream.WriteSI16(adjustment_);
    return stream.IsOK();
}

void tKerningRecordItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& record = static_cast<tKerningRecordItem&>(copy);
    record.wideCodes_ = wideCodes_;
    record.code1_ = code1_;
    record.code2_ = code2_;
    record.adjustment_ = adjustment_;
}

void tKerningRecordsItem::SetWideCodes(bool value) {
    wideCodes_ = value;
    for (int32_t i = 0; i < Count(); ++i) Record(i)->SetWideCodes(value);
}

bool tKerningRecordsItem::CreateItem(std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) {
    if (!tSWFItemsDefineCountable::CreateItem(item, itemClass)) return false;
    // A new record takes the list's width, so records read into the list use the width that was
    // set on it.
    if (auto* record = dynamic_cast<tKerningRecordItem*>(item.get())) record->SetWideCodes(wideCodes_);
    return true;
}

void tKerningRecordsItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsDefineCountable::CopyFieldsTo(copy);
    static_cast<tKerningRecordsItem&>(copy).wideCodes_ = wideCodes_;
}

}  // namespace swf
