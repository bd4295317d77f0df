#include "swf/core/F_Base.h"

namespace swf {

bool ReadInStyle(tSWFItem& item, uint8_t style, tSWFStream& stream) {
    item.SetItemStyle(style);
    return item.Read(stream);
}

bool WriteInStyle(tSWFItem& item, uint8_t style, tSWFStream& stream) {
    item.SetItemStyle(style);
    return item.Write(stream);
}

void tTag::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& tag = static_cast<tTag&>(copy);
    tag.tagCode_ = tagCode_;
    tag.longHeader_ = longHeader_;
}

void tAction::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    static_cast<tAction&>(copy).actionCode_ = actionCode_;
}

}  // namespace swf
