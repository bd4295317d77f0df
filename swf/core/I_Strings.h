// String records: raw bytes without terminator and without any character-set
// conversion, stored length-prefixed or zero-terminated.
#pragma once

#include <string>
#include <string_view>

#include "swf/core/F_Lists.h"

namespace swf {

class tStringMainItem : public tSWFItem {
public:
    using tSWFItem::tSWFItem;

    const tSWFStream& Text() const { return text_; }
    tSWFStream& Text() { return text_; }
    // Keeps a copy of the bytes, also when given a view, so nothing dangles later.
    void SetText(const tSWFStream& text);

    std::string AsString() const;
    void SetString(std::string_view text);

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

    tSWFStream text_;
};

class tPascalStringItem : public tStringMainItem {
    SWF_CLASS(tPascalStringItem)
public:
    using tStringMainItem::tStringMainItem;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;
};

class t0TrmStringItem : public tStringMainItem {
    SWF_CLASS(t0TrmStringItem)
public:
    using tStringMainItem::tStringMainItem;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;
};

class t0TrmStringsItem : public tSWFItemsWordCount {
    SWF_CLASS(t0TrmStringsItem)
public:
    t0TrmStringsItem(tSWF* owner, uint8_t style) : tSWFItemsWordCount(owner, style, t0TrmStringItem::Class()) {}
    t0TrmStringItem* String(int32_t index) const { return ItemAs<t0TrmStringItem>(index); }
};

}  // namespace swf
