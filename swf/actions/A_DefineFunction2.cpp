/*
 * Reads, writes and copies DefineFunction2 payloads in stream order: name, parameter count,
 * register count, two bytes of flag bits, the register parameters, then the body size. The
 * parameter count is a field of the action, so Read hands it to the list and Write takes it back
 * from the list's Count.
 */
#include "swf/actions/A_DefineFunction2.h"

#include "swf/core/F_Debugger.h"

namespace swf {

namespace {

// The eight flag bits, these reserved bits and the preload-global bit fill exactly two bytes: 8 +
// 7 + 1 = 16.
constexpr uint32_t kReservedBits = 7;

}  // namespace

void tRegisterParam::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& param = static_cast<tRegisterParam&>(copy);
    param.register_ = register_;
    param.name_.SetText(name_.Text());
}

tDefineFunction2Action::tDefineFunction2Action(tSWF* owner, uint8_t style)
    : tFunctionAction(owner, style), params_(std::make_unique<tRegisterParamS>(owner, style)) {}

bool tDefineFunction2Action::Read(tSWFStream& stream) {
    FunctionName().Read(stream);  // a damaged name still lets the fixed fields be read
    uint16_t paramCount = 0;
    stream.ReadU16(paramCount);
    stream.ReadU8(registerCount_);
    for (uint8_t& flag : flags_) flag = stream.Bit() ? 1 : 0;
    Debugger().ReadReserved(this, stream, reserved_, kReservedBits);
    preloadGlobal_ = stream.Bit() ? 1 : 0;
    // The list keeps no count in the stream, so it is given the count read above before it reads
    // its parameters.
    params_->SetDefinedCount(paramCount);
    uint16_t codeSize = 0;
    const bool ok = stream.IsOK() && params_->Read(stream) && stream.IsOK() && stream.ReadU16(codeSize);
    // The size is stored whether or not the reads above succeeded.
    SetCodeSize(codeSize);
    return ok;
}

bool tDefineFunction2Action::Write(tSWFStream& stream) {
    const int32_t paramCount = params_->Count();
    // For example, with 70000 parameters nothing is written and the action fails.
    if (paramCount > 0xFFFF) return false;  // the count field cannot hold it
    bool ok = FunctionName().Write(stream) && stream.WriteU16(static_cast<uint16_t>(paramCount)) &&
              stream.WriteU8(registerCount_);
    for (uint8_t flag : flags_) ok = ok && stream.WriteBit(flag == 1);
    ok = ok && stream.WriteUB(reserved_, kReservedBits) && stream.WriteBit(preloadGlobal_ == 1);
    return ok && params_->Write(stream) && stream.WriteU16(CodeSize());
}

void tDefineFunction2Action::CopyFieldsTo(tSWFObject& copy) const {
    tFunctionAction::CopyFieldsTo(copy);
    auto& action = static_cast<tDefineFunction2Action&>(copy);
    action.registerCount_ = registerCount_;
    action.flags_ = flags_;
    action.reserved_ = reserved_;
    action.preloadGlobal_ = preloadGlobal_;
    // The copy gets its own parameter list, made from this one under the copy's owner.
    params_->MakeCopy(copy.Owner(), params_->ItemStyle(), action.params_);
}

}  // namespace swf
