/*
 * Builds a sprite whose tag list runs in sprite mode, and copies it.
 */
#include "swf/tags/T_DefineSprite.h"

namespace swf {

tDefineSpriteTag::tDefineSpriteTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), tags_(std::make_unique<tTagsItem>(owner, style)) {
    // Set once here; Read and Write rely on it being set.
    tags_->SetSpriteMode(true);
}

void tDefineSpriteTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineSpriteTag&>(copy);
    tag.spriteId_ = spriteId_;
    tags_->MakeCopy(copy.Owner(), tags_->ItemStyle(), tag.tags_);
}

}  // namespace swf
