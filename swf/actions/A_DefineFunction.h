// DefineFunction (0x9B): a named function whose body is the next codeSize bytes of actions.
#pragma once

#include <memory>

#include "swf/actions/I_Actions.h"
#include "swf/core/I_Strings.h"

namespace swf {

// What both function definitions share: a name, and a body that is the next
// CodeSize bytes of actions, ending before the action at EndIndex.
class tFunctionAction : public tBranchingAction {
public:
    t0TrmStringItem& FunctionName() { return name_; }
    const t0TrmStringItem& FunctionName() const { return name_; }
    uint16_t CodeSize() const { return static_cast<uint16_t>(Branch(0).Stored); }
    void SetCodeSize(uint16_t value) { Branch(0).Stored = value; }
    int32_t EndIndex() const { return Branch(0).Target; }
    void SetEndIndex(int32_t index) { Branch(0).Target = index; }

protected:
    tFunctionAction(tSWF* owner, uint8_t style) : tBranchingAction(owner, style, 1, false), name_(owner, style) {}
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    t0TrmStringItem name_;
};

class tDefineFunctionAction : public tFunctionAction {
    SWF_CLASS(tDefineFunctionAction)
public:
    tDefineFunctionAction(tSWF* owner, uint8_t style);

    t0TrmStringsItem& Params() { return *params_; }
    const t0TrmStringsItem& Params() const { return *params_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<t0TrmStringsItem> params_;
};

}  // namespace swf
