/*
 * Keeps the background colour in the form without alpha. Alpha is switched off before each read
 * and each write, so a colour given alpha elsewhere is still written in the RGB form.
 */
#include "swf/tags/T_SetBackgroundColor.h"

namespace swf {

tSetBackGroundColorTag::tSetBackGroundColorTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), color_(std::make_unique<tColorItem>(owner, style)) {}

bool tSetBackGroundColorTag::Read(tSWFStream& stream) {
    color_->SetHasAlpha(false);
    return color_->Read(stream);
}

bool tSetBackGroundColorTag::Write(tSWFStream& stream) {
    color_->SetHasAlpha(false);
    return color_->Write(stream);
}

void tSetBackGroundColorTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    color_->MakeCopy(copy.Owner(), color_->ItemStyle(), static_cast<tSetBackGroundColorTag&>(copy).color_);
}

}  // namespace swf
