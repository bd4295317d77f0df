/*
 * Deep-copies the action lists of both script tags; each copy gets its own list, made for the
 * copy's owner. DoInitAction also copies its sprite id.
 */
#include "swf/tags/T_DoAction.h"

namespace swf {

void tDoActionTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    actions_->MakeCopy(copy.Owner(), kAnyStyle, static_cast<tDoActionTag&>(copy).actions_);
}

void tDoInitActionsTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDoInitActionsTag&>(copy);
    tag.spriteId_ = spriteId_;
    actions_->MakeCopy(copy.Owner(), kAnyStyle, tag.actions_);
}

}  // namespace swf
