#include "swf/actions/A_DefineFunction.h"

namespace swf {

tDefineFunctionAction::tDefineFunctionAction(tSWF* owner, uint8_t style)
    : tBranchingAction(owner, style, 1, false),
      name_(owner, style),
      params_(std::make_unique<t0TrmStringsItem>(owner, style)) {}

bool tDefineFunctionAction::Read(tSWFStream& stream) {
    uint16_t codeSize = 0;
    const bool ok = name_.Read(stream) && params_->Read(stream) && stream.IsOK() && stream.ReadU16(codeSize);
    SetCodeSize(codeSize);
    return ok;
}

bool tDefineFunctionAction::Write(tSWFStream& stream) {
    return name_.Write(stream) && params_->Write(stream) && stream.WriteU16(CodeSize());
}

void tDefineFunctionAction::CopyFieldsTo(tSWFObject& copy) const {
    tBranchingAction::CopyFieldsTo(copy);
    auto& action = static_cast<tDefineFunctionAction&>(copy);
    action.name_.SetText(name_.Text());
    params_->MakeCopy(copy.Owner(), params_->ItemStyle(), action.params_);
}

}  // namespace swf
