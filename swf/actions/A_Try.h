// Try (0x8F): a try block, an optional catch block and an optional finally block,
// laid out one after the other after the action.
#pragma once

#include "swf/actions/I_Actions.h"
#include "swf/core/I_Strings.h"

namespace swf {

class tTryAction : public tBranchingAction {
    SWF_CLASS(tTryAction)
public:
    // The three blocks in stream order; each has its size, end index and resolved flag.
    enum tBlock : int32_t { bTry, bCatch, bFinally };

    tTryAction(tSWF* owner, uint8_t style) : tBranchingAction(owner, style, 3, false), catchName_(owner, style) {}

    uint32_t Reserved() const { return reserved_; }
    void SetReserved(uint32_t value) { reserved_ = value; }
    bool CatchInRegister() const { return catchInRegister_; }
    void SetCatchInRegister(bool value) { catchInRegister_ = value; }
    bool HasFinallyBlock() const { return hasFinally_; }
    void SetHasFinallyBlock(bool value) { hasFinally_ = value; }
    bool HasCatchBlock() const { return hasCatch_; }
    void SetHasCatchBlock(bool value) { hasCatch_ = value; }
    uint16_t BlockSize(tBlock block) const { return static_cast<uint16_t>(Branch(block).Stored); }
    void SetBlockSize(tBlock block, uint16_t value) { Branch(block).Stored = value; }
    int32_t BlockEndIndex(tBlock block) const { return Branch(block).Target; }
    void SetBlockEndIndex(tBlock block, int32_t index) { Branch(block).Target = index; }
    uint8_t CatchRegister() const { return catchRegister_; }
    void SetCatchRegister(uint8_t value) { catchRegister_ = value; }
    t0TrmStringItem& CatchName() { return catchName_; }
    const t0TrmStringItem& CatchName() const { return catchName_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint32_t reserved_ = 0;
    bool catchInRegister_ = false;
    bool hasFinally_ = false;
    bool hasCatch_ = false;
    uint8_t catchRegister_ = 0;
    t0TrmStringItem catchName_;
};

}  // namespace swf
