#include "swf/actions/I_Actions.h"

#include <algorithm>
#include <limits>

#include "swf/actions/A_ConstantPool.h"
#include "swf/actions/A_DefineFunction.h"
#include "swf/actions/A_DefineFunction2.h"
#include "swf/actions/A_GetURL.h"
#include "swf/actions/A_GetURL2.h"
#include "swf/actions/A_GoToFrame2.h"
#include "swf/actions/A_GoToLabel.h"
#include "swf/actions/A_GotoFrame.h"
#include "swf/actions/A_If.h"
#include "swf/actions/A_Jump.h"
#include "swf/actions/A_NoPayload.h"
#include "swf/actions/A_Push.h"
#include "swf/actions/A_SetTarget.h"
#include "swf/actions/A_StoreRegister2.h"
#include "swf/actions/A_Try.h"
#include "swf/actions/A_WaitForFrame.h"
#include "swf/actions/A_WaitForFrame2.h"
#include "swf/actions/A_With.h"
#include "swf/core/F_ClassMemo.h"
#include "swf/core/F_Debugger.h"

namespace swf {

namespace {

using tActionClassTable = std::array<const tSWFClassRef*, 256>;

tActionClassTable BuildActionClassTable() {
    tActionClassTable table;
    table.fill(&tUnknownAction::Class());
    for (const tActionClassEntry& entry : NoPayloadActionClasses()) table[entry.Code] = entry.Class;
    const tActionClassEntry payloadClasses[] = {
        {0x00, &tEndAction::Class()},
        {0x81, &tGotoFrameAction::Class()},
        {0x83, &tGetURLAction::Class()},
        {0x87, &tStoreRegister2Action::Class()},
        {0x88, &tConstantPoolAction::Class()},
        {0x8A, &tWaitForFrameAction::Class()},
        {0x8B, &tSetTargetAction::Class()},
        {0x8C, &tGoToLabelAction::Class()},
        {0x8D, &tWaitForFrame2Action::Class()},
        {0x8E, &tDefineFunction2Action::Class()},
        {0x8F, &tTryAction::Class()},
        {0x94, &tWithAction::Class()},
        {0x96, &tPushAction::Class()},
        {0x99, &tJumpAction::Class()},
        {0x9A, &tGetURL2Action::Class()},
        {0x9B, &tDefineFunctionAction::Class()},
        {0x9D, &tIfAction::Class()},
        {0x9F, &tGoToFrame2Action::Class()},
    };
    for (const tActionClassEntry& entry : payloadClasses) table[entry.Code] = entry.Class;
    return table;
}

bool FitsBranchField(int64_t value, bool isSigned) {
    if (isSigned) return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
    return value >= 0 && value <= std::numeric_limits<uint16_t>::max();
}

// Bytes a record takes: the code alone below 0x80, otherwise code, length and payload.
int32_t RecordSize(uint8_t code, uint32_t payloadSize) {
    return code < 0x80 ? 1 : static_cast<int32_t>(std::min<uint64_t>(3ull + payloadSize, INT32_MAX));
}

// The record code of a list element; an element that is no action writes as code 0.
uint8_t CodeOf(const tSWFItem& item) { return IsA<tAction>(item) ? static_cast<const tAction&>(item).ActionCode() : 0; }

bool IsBranchingClass(const tSWFClassRef& actionClass) {
    return &actionClass == &tJumpAction::Class() || &actionClass == &tIfAction::Class() ||
           &actionClass == &tWithAction::Class() || &actionClass == &tDefineFunctionAction::Class() ||
           &actionClass == &tDefineFunction2Action::Class() || &actionClass == &tTryAction::Class();
}

tBranchingAction* AsBranching(tAction& action, const tSWFClassRef* madeFrom) {
    const bool branching = madeFrom == nullptr ? IsA<tBranchingAction>(action) : IsBranchingClass(*madeFrom);
    return branching ? static_cast<tBranchingAction*>(&action) : nullptr;
}

}  // namespace

const tSWFClassRef& ActionClassForCode(uint8_t code) {
    static const tActionClassTable table = BuildActionClassTable();
    return *table[code];
}

int64_t tBranchingAction::BranchDistance(int32_t n) const {
    int64_t distance = 0;
    for (int32_t m = 0; m <= n && m < count_; ++m) distance += branches_[static_cast<size_t>(m)].Stored;
    return distance;
}

void tBranchingAction::CopyFieldsTo(tSWFObject& copy) const {
    tAction::CopyFieldsTo(copy);
    static_cast<tBranchingAction&>(copy).branches_ = branches_;
}

bool tBranchOffsetAction::Read(tSWFStream& stream) {
    int16_t offset;
    const bool ok = stream.ReadSI16(offset);
    Branch(0).Stored = offset;
    return ok;
}

bool tBranchOffsetAction::Write(tSWFStream& stream) { return stream.WriteSI16(BranchOffset()); }

bool tUnknownAction::Read(tSWFStream& stream) {
    return ReadRestInto(stream, data_);
}

bool tUnknownAction::Write(tSWFStream& stream) { return data_.Write(stream); }

void tUnknownAction::CopyFieldsTo(tSWFObject& copy) const {
    tAction::CopyFieldsTo(copy);
    static_cast<tUnknownAction&>(copy).data_.SetData(&data_.StoredData());
}

int32_t tActionsItem::AddNew(uint8_t code) {
    std::unique_ptr<tSWFItem> item;
    if (!CreateItem(item, ActionClassForCode(code))) return -1;
    static_cast<tAction&>(*item).SetActionCode(code);
    Items().push_back(std::move(item));
    return Count() - 1;
}

std::vector<int32_t> tActionsItem::RecordSizes() const {
    std::vector<int32_t> sizes;
    for (size_t k = 1; k < recordStarts_.size(); ++k) {
        sizes.push_back(static_cast<int32_t>(recordStarts_[k] - recordStarts_[k - 1]));
    }
    return sizes;
}

int32_t tActionsItem::OffsetToIndex(int32_t i, int32_t offset) const {
    const int32_t last = LastRecord();
    const auto starts = recordStarts_.begin();
    if (offset >= 0) {
        // The first record from the one after i on that starts at or behind the target.
        const int32_t from = std::max(i + 1, 0);
        if (from > last) return 0;
        const auto found = std::lower_bound(starts + from, starts + last + 1, recordStarts_[from] + int64_t{offset});
        return found == starts + last + 1 ? 0 : static_cast<int32_t>(found - starts);
    }
    // The last record up to the one after i that starts at or before the target.
    const int32_t top = std::min(i, last);
    if (top < 0) return 0;
    const auto found = std::upper_bound(starts, starts + top + 2, recordStarts_[top + 1] + int64_t{offset});
    return std::max(static_cast<int32_t>(found - starts) - 1, 0);
}

int32_t tActionsItem::IndexToOffset(int32_t i, int32_t k) const {
    const int32_t last = LastRecord();
    const auto sum = [&](int32_t from, int32_t to) {
        const int32_t low = std::max(from, 0), high = std::min(to, last);
        return low > high ? int64_t{0} : recordStarts_[high + 1] - recordStarts_[low];
    };
    int64_t offset = 0;
    if (k < i) offset = -sum(k, i);
    if (k > i) offset = sum(i + 1, k - 1);
    return static_cast<int32_t>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

// A distance can be written for a target only when it is an action of the list or
// its End record, and not the branch itself (whose distance would read as the next action).
bool tActionsItem::IsEncodableTarget(int32_t i, int32_t k) const {
    const int32_t last = LastRecord();
    return i >= 0 && i <= last && k >= 0 && k <= last && k != i;
}

namespace {

// Steps over one record header and payload; false at the End record or where the
// records stop making sense (the reader reports those).
bool SkipRecord(tSWFStream& stream) {
    uint8_t code;
    if (!stream.ReadU8(code) || code == 0) return false;
    if (code < 0x80) return true;
    uint16_t length;
    if (!stream.ReadU16(length) || stream.Remaining() < length) return false;
    stream.SetPosition(stream.Position() + length);
    return true;
}

}  // namespace

// Two passes over the headers: the first counts the records, so that the running
// totals and the action list itself are allocated once, at their final size.
void tActionsItem::ScanRecordSizes(tSWFStream& stream) {
    const uint32_t start = stream.Position();
    const bool wasOK = stream.IsOK();
    size_t records = 1;
    while (SkipRecord(stream)) ++records;
    stream.SetPosition(start);
    recordStarts_.clear();
    recordStarts_.reserve(records + 1);
    recordStarts_.push_back(0);
    for (;;) {
        const bool more = SkipRecord(stream);
        recordStarts_.push_back(stream.Position() - start);
        if (!more) break;
    }
    Items().reserve(records - 1);
    stream.SetPosition(start);
    if (wasOK) stream.ClearShortfall();
}

// Every payload of one write, encoded once and end to end: the branches need the
// size of every record before the first is written, and all actions but the
// branching ones (whose fields change once their targets are known) are then
// written as they were encoded here.
struct tActionsItem::tEncodedPayloads {
    tSWFStream Bytes;
    std::vector<uint32_t> Starts;  // where each action's payload begins; one more for the end
    std::vector<bool> Encoded;     // false: the action did not encode
};

void tActionsItem::EncodePayloads(tEncodedPayloads& encoded) {
    // The records of the last read or write are the best guess of the payloads' size.
    if (!recordStarts_.empty()) {
        encoded.Bytes.SetCapacity(static_cast<uint32_t>(std::min<int64_t>(recordStarts_.back(), UINT32_MAX)));
    }
    recordStarts_.assign(1, 0);
    recordStarts_.reserve(Items().size() + 2);
    encoded.Starts.reserve(Items().size() + 1);
    encoded.Encoded.reserve(Items().size());
    for (const auto& item : Items()) {
        tSWFStream& bytes = encoded.Bytes;
        const uint32_t start = bytes.Position();
        encoded.Starts.push_back(start);
        encoded.Encoded.push_back(WriteInStyle(*item, ItemStyle(), bytes));
        bytes.Align();
        bytes.ClearShortfall();
        recordStarts_.push_back(recordStarts_.back() + RecordSize(CodeOf(*item), bytes.Position() - start));
    }
    encoded.Starts.push_back(encoded.Bytes.Position());
    recordStarts_.push_back(recordStarts_.back() + 1);
}

void tActionsItem::ResolveBranches(int32_t index, tBranchingAction& action) {
    for (int32_t n = 0; n < action.BranchCount(); ++n) {
        tActionBranch& branch = action.Branch(n);
        const int64_t distance = action.BranchDistance(n);
        branch.Target = OffsetToIndex(index, static_cast<int32_t>(distance));
        if (IndexToOffset(index, branch.Target) != distance) {
            branch.Resolved = false;
            Debugger().Log(&action, ecBranchOffset, lkWarning, action.ActionCode());
        }
    }
}

void tActionsItem::FixBranches(int32_t index, tBranchingAction& action) {
    int64_t before = 0;
    for (int32_t n = 0; n < action.BranchCount(); ++n) {
        tActionBranch& branch = action.Branch(n);
        if (branch.Resolved) {
            const bool encodable = IsEncodableTarget(index, branch.Target);
            const int64_t value = encodable ? IndexToOffset(index, branch.Target) - before : 0;
            if (encodable && FitsBranchField(value, action.SignedBranches())) {
                branch.Stored = static_cast<int32_t>(value);
            } else {
                Debugger().Log(&action, ecBranchOffset, lkWarning, action.ActionCode());
            }
        }
        before += branch.Stored;
    }
}

bool tActionsItem::Read(tSWFStream& stream) {
    ScanRecordSizes(stream);
    return tSWFItemsUnCountable::Read(stream);
}

bool tActionsItem::Write(tSWFStream& stream) {
    tEncodedPayloads encoded;
    EncodePayloads(encoded);
    writeIndex_ = 0;
    encoded_ = &encoded;
    const bool ok = tSWFItemsUnCountable::Write(stream);
    encoded_ = nullptr;
    return ok;
}

bool tActionsItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef&) {
    uint8_t code;
    tSWFStream payload;
    if (!stream.ReadActionHeader(code, payload)) return false;
    const tSWFClassRef& actionClass = ActionClassForCode(code);
    if (!CreateItem(item, actionClass)) return false;
    // Set before the payload is read: an action whose payload fails keeps its code,
    // so writing the list back never puts an End record in the middle of it.
    auto& action = static_cast<tAction&>(*item);
    action.SetActionCode(code);
    return ReadActionData(payload, action, &actionClass);
}

bool tActionsItem::ReadItemData(tSWFStream& stream, tSWFItem& item) {
    if (!IsA<tAction>(item)) return tSWFItemsUnCountable::ReadItemData(stream, item);
    return ReadActionData(stream, static_cast<tAction&>(item), nullptr);
}

// `madeFrom` is the class the action was just made from, when known: it answers
// the class questions below without a type query per record.
bool tActionsItem::ReadActionData(tSWFStream& payload, tAction& action, const tSWFClassRef* madeFrom) {
    const bool unknown = madeFrom != nullptr ? madeFrom == &tUnknownAction::Class()
                                             : IsA<tUnknownAction>(action);
    if (unknown) Debugger().Log(&action, ecUnknownAction, lkWarning, action.ActionCode());
    const bool ok = tSWFItemsUnCountable::ReadItemData(payload, action);
    if (tBranchingAction* branching = AsBranching(action, madeFrom)) ResolveBranches(Count(), *branching);
    if (ok && payload.Remaining() > 0) Debugger().Log(&action, ecRestTooLarge, lkWarning, payload.Remaining());
    return ok;
}

bool tActionsItem::WriteItemData(tSWFStream& stream, tSWFItem& item) {
    if (IsA<tBranchingAction>(item)) FixBranches(writeIndex_, static_cast<tBranchingAction&>(item));
    return tSWFItemsUnCountable::WriteItemData(stream, item);
}

// An action encoded by the write in progress goes out as it was encoded, unless its
// branch fields are yet to be fixed; the others (branching ones, the End record, and
// any action that failed, so that it is reported) are encoded now.
bool tActionsItem::WriteItem(tSWFStream& stream, tSWFItem& item) {
    const auto index = static_cast<size_t>(writeIndex_);
    tSWFStream payload;
    bool ok = true;
    if (encoded_ != nullptr && index < encoded_->Encoded.size() && encoded_->Encoded[index] &&
        !IsA<tBranchingAction>(item)) {
        const uint32_t start = encoded_->Starts[index];
        payload.Attach(encoded_->Bytes.Memory() + start, encoded_->Starts[index + 1] - start);
    } else {
        ok = WriteItemData(payload, item);
    }
    ++writeIndex_;
    if (!ok) return false;
    if (stream.WriteActionHeader(CodeOf(item), &payload)) return true;
    Debugger().Log(&item, ecCantWrite, lkError, static_cast<int32_t>(payload.Size()));
    return false;
}

bool tActionsItem::IsTerminator(const tSWFItem& item) const { return IsA<tEndAction>(item); }

void tActionsItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsUnCountable::CopyFieldsTo(copy);
    static_cast<tActionsItem&>(copy).recordStarts_ = recordStarts_;
}

}  // namespace swf
