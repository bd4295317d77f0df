/*
 * Reads and writes DefineButtonCxform as a button id followed by one colour transform; a copy gets
 * its own transform in the original's style.
 */
#include "swf/tags/T_DefineButtonCxform.h"

namespace swf {

tDefineButtonCXFormTag::tDefineButtonCXFormTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), colorTransform_(std::make_unique<tCXFormItem>(owner, style)) {}

// The && stops at the first failure, so the transform is not read after a failed id.
bool tDefineButtonCXFormTag::Read(tSWFStream& stream) {
    return stream.ReadU16(buttonId_) && colorTransform_->Read(stream);
}

bool tDefineButtonCXFormTag::Write(tSWFStream& stream) {
    return stream.WriteU16(buttonId_) && colorTransform_->Write(stream);
}

void tDefineButtonCXFormTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineButtonCXFormTag&>(copy);
    tag.buttonId_ = buttonId_;
    colorTransform_->MakeCopy(copy.Owner(), colorTransform_->ItemStyle(), tag.colorTransform_);
}

}  // namespace swf
