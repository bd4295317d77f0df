/*
 * Reads, writes and copies DefineFunction actions: the name, the parameter strings, then a 16-bit
 * body size. The size is stored through SetCodeSize even after a failed read, as 0 when an earlier
 * field failed. Copies receive the name text and their own copy of the parameters.
 */
#include "swf/actions/A_DefineFunction.h"

namespace swf {

void tFunctionAction::CopyFieldsTo(tSWFObject& copy) const {
    tBranchingAction::CopyFieldsTo(copy);
    static_cast<tFunctionAction&>(copy).name_.SetText(name_.Text());
}

tDefineFunctionAction::tDefineFunctionAction(tSWF* owner, uint8_t style)
    : tFunctionAction(owner, style), params_(std::make_unique<t0TrmStringsItem>(owner, style)) {}

bool tDefineFunctionAction::Read(tSWFStream& stream) {
    uint16_t codeSize = 0;
    const bool ok = FunctionName().Read(stream) && params_->Read(stream) && stream.IsOK() && stream.ReadU16(codeSize);
    SetCodeSize(codeSize);
    return ok;
}

bool tDefineFunctionAction::Write(tSWFStream& stream) {
    return FunctionName().Write(stream) && params_->Write(stream) && stream.WriteU16(CodeSize());
}

void tDefineFunctionAction::CopyFieldsTo(tSWFObject& copy) const {
    tFunctionAction::CopyFieldsTo(copy);
    params_->MakeCopy(copy.Owner(), params_->ItemStyle(), static_cast<tDefineFunctionAction&>(copy).params_);
}

}  // namespace swf
