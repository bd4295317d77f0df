// Action lists: the byte code of frame scripts, init scripts, buttons and clip
// events. Branches are held as indices of the actions they reach, so a list can be
// edited without patching byte distances; writing recomputes every distance.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "swf/core/F_Lists.h"
#include "swf/core/I_Dumps.h"

namespace swf {

// One relative byte field of a branching action.
struct tActionBranch {
    int32_t Stored = 0;     // the field's value as read or last written
    int32_t Target = 0;     // index of the action the distance ends at
    bool Resolved = true;   // false: the distance ends off an action boundary and is kept as is
};

// An action holding one or more relative byte fields. The fields are cumulative:
// field n ends Stored[0] + ... + Stored[n] bytes after the end of the action.
class tBranchingAction : public tAction {
public:
    int32_t BranchCount() const { return count_; }
    tActionBranch& Branch(int32_t n) { return branches_[static_cast<size_t>(n)]; }
    const tActionBranch& Branch(int32_t n) const { return branches_[static_cast<size_t>(n)]; }
    // Signed fields may point backwards (SI16); unsigned ones only forwards (UI16).
    bool SignedBranches() const { return signed_; }
    // Bytes from the end of this action to the end of field n.
    int64_t BranchDistance(int32_t n) const;

protected:
    tBranchingAction(tSWF* owner, uint8_t style, int32_t count, bool isSigned)
        : tAction(owner, style), count_(count), signed_(isSigned) {}
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::array<tActionBranch, 3> branches_{};
    int32_t count_;
    bool signed_;
};

// Jump and If: one signed distance, BranchOffset, resolving to IndexBranchOffset.
class tBranchOffsetAction : public tBranchingAction {
public:
    tBranchOffsetAction(tSWF* owner, uint8_t style) : tBranchingAction(owner, style, 1, true) {}

    int16_t BranchOffset() const { return static_cast<int16_t>(Branch(0).Stored); }
    void SetBranchOffset(int16_t value) { Branch(0).Stored = value; }
    int32_t IndexBranchOffset() const { return Branch(0).Target; }
    void SetIndexBranchOffset(int32_t index) { Branch(0).Target = index; }
    bool Resolved() const { return Branch(0).Resolved; }
    void SetResolved(bool value) { Branch(0).Resolved = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;
};

// The End record (code 0) that closes every list.
class tEndAction : public tAction {
    SWF_CLASS(tEndAction)
public:
    using tAction::tAction;
};

// An action code the library has no class for: the payload is kept as raw bytes.
class tUnknownAction : public tAction {
    SWF_CLASS(tUnknownAction)
public:
    tUnknownAction(tSWF* owner, uint8_t style) : tAction(owner, style), data_(owner, style) {}

    tDumpItem& Data() { return data_; }
    const tDumpItem& Data() const { return data_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    tDumpItem data_;
};

// The class for an action code; codes without a class give tUnknownAction.
const tSWFClassRef& ActionClassForCode(uint8_t code);

class tActionsItem : public tSWFItemsUnCountable {
    SWF_CLASS(tActionsItem)
public:
    tActionsItem(tSWF* owner, uint8_t style) : tSWFItemsUnCountable(owner, style, tAction::Class()) {}

    tAction* Action(int32_t index) const { return static_cast<tAction*>(Item(index)); }

    // Appends a new action of the class for `code` and returns its index (-1 if it
    // could not be made). The code-less AddNew of plain lists would append a
    // record 0x00, which ends the list early, so it is hidden here.
    int32_t AddNew(uint8_t code);

    // Byte distance <-> action index, measured from the end of action i, over the
    // record sizes of the last read or write. Both look the distance up in the running
    // totals of the sizes, so a list of many far branches costs no more than a near one.
    int32_t OffsetToIndex(int32_t i, int32_t offset) const;
    int32_t IndexToOffset(int32_t i, int32_t k) const;
    // Bytes of each record, the closing End record last.
    std::vector<int32_t> RecordSizes() const;

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;
    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    bool ReadItemData(tSWFStream& stream, tSWFItem& item) override;
    bool WriteItem(tSWFStream& stream, tSWFItem& item) override;
    bool WriteItemData(tSWFStream& stream, tSWFItem& item) override;
    bool IsTerminator(const tSWFItem& item) const override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    struct tEncodedPayloads;

    bool ReadActionData(tSWFStream& payload, tAction& action, const tSWFClassRef* madeFrom);
    void ScanRecordSizes(tSWFStream& stream);
    int32_t LastRecord() const { return static_cast<int32_t>(recordStarts_.size()) - 2; }
    void EncodePayloads(tEncodedPayloads& encoded);
    bool IsEncodableTarget(int32_t i, int32_t k) const;
    void ResolveBranches(int32_t index, tBranchingAction& action);
    void FixBranches(int32_t index, tBranchingAction& action);

    // Byte position of each record of the last read or write, then the end of the
    // last one: the record sizes as running totals.
    std::vector<int64_t> recordStarts_;
    int32_t writeIndex_ = 0;
    tEncodedPayloads* encoded_ = nullptr;  // the payloads of the write in progress
};

}  // namespace swf
