// The tables of a font that are not outlines: character codes, advances, bounds
// and kerning pairs. Codes are one byte each or, with WideCodes, two.
#pragma once

#include <cstdint>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Dumps.h"
#include "swf/core/I_Records.h"

namespace swf {

class tFontCodeTableItem : public tDumpItem {
    SWF_CLASS(tFontCodeTableItem)
public:
    using tDumpItem::tDumpItem;

    bool WideCodes() const { return wideCodes_; }
    void SetWideCodes(bool value) { wideCodes_ = value; }
    int32_t GlyphCount() const { return static_cast<int32_t>(wideCodes_ ? DumpSize() / 2 : DumpSize()); }
    void SetGlyphCount(int32_t count);

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool wideCodes_ = false;
};

// One SI16 advance per glyph.
class tFontAdvanceTableItem : public tDumpItem {
    SWF_CLASS(tFontAdvanceTableItem)
public:
    using tDumpItem::tDumpItem;

    int32_t GlyphCount() const { return static_cast<int32_t>(DumpSize() / 2); }
    void SetGlyphCount(int32_t count) { SetDumpSize(static_cast<uint32_t>(count < 0 ? 0 : count) * 2); }
};

class tRectTableItem : public tSWFItemsDefineCountable {
    SWF_CLASS(tRectTableItem)
public:
    tRectTableItem(tSWF* owner, uint8_t style) : tSWFItemsDefineCountable(owner, style, tRectItem::Class()) {}
    tRectItem* Rect(int32_t index) const { return ItemAs<tRectItem>(index); }
};

class tKerningRecordItem : public tSWFItem {
    SWF_CLASS(tKerningRecordItem)
public:
    using tSWFItem::tSWFItem;

    bool WideCodes() const { return wideCodes_; }
    void SetWideCodes(bool value) { wideCodes_ = value; }
    // Without WideCodes only the low byte of a code is stored.
    uint16_t Code1() const { return wideCodes_ ? code1_ : code1_ & 0xFF; }
    void SetCode1(uint16_t value) { code1_ = value; }
    uint16_t Code2() const { return wideCodes_ ? code2_ : code2_ & 0xFF; }
    void SetCode2(uint16_t value) { code2_ = value; }
    int16_t Adjustment() const { return adjustment_; }
    void SetAdjustment(int16_t value) { adjustment_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool wideCodes_ = false;
    uint16_t code1_ = 0, code2_ = 0;
    int16_t adjustment_ = 0;
};

// Every record takes the list's WideCodes, when it is made and when the flag changes.
class tKerningRecordsItem : public tSWFItemsDefineCountable {
    SWF_CLASS(tKerningRecordsItem)
public:
    tKerningRecordsItem(tSWF* owner, uint8_t style)
        : tSWFItemsDefineCountable(owner, style, tKerningRecordItem::Class()) {}

    tKerningRecordItem* Record(int32_t index) const { return ItemAs<tKerningRecordItem>(index); }
    bool WideCodes() const { return wideCodes_; }
    void SetWideCodes(bool value);

    bool CreateItem(std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool wideCodes_ = false;
};

}  // namespace swf
