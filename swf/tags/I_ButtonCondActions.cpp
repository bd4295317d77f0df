#include "swf/tags/I_ButtonCondActions.h"

#include <algorithm>

#include "swf/tags/I_BitFields.h"

namespace swf {

namespace {

constexpr uint32_t kConditionsABits = 7;
constexpr uint32_t kSizeFieldBytes = 2;
constexpr int32_t kConditionBytes = 2;
// The size of an element of just the size field and the conditions.
constexpr uint16_t kBareElementSize = kSizeFieldBytes + kConditionBytes;

}  // namespace

tButtonCondActionItem::tButtonCondActionItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), actions_(std::make_unique<tActionsItem>(owner, style)) {}

bool tButtonCondActionItem::HasConditions() const {
    return conditionsA_ != 0 || std::any_of(std::begin(conditionsB_), std::end(conditionsB_),
                                            [](uint8_t bit) { return bit != 0; });
}

bool tButtonCondActionItem::HasActions() const {
    return HasConditions() || actionsGiven_ || actions_->Count() != 0;
}

bool tButtonCondActionItem::IsEmpty() const { return !HasActions(); }

void tButtonCondActionItem::MakeEmpty() {
    conditionsA_ = 0;
    std::fill(std::begin(conditionsB_), std::end(conditionsB_), 0);
    actionsGiven_ = false;
    actions_->Clear();
}

void tButtonCondActionItem::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    actions_->SetItemStyle(style);
}

bool tButtonCondActionItem::Read(tSWFStream& stream) {
    uint32_t value = 0;
    if (!stream.ReadUB(value, kConditionsABits)) return false;
    conditionsA_ = static_cast<uint8_t>(value);
    for (uint8_t& bit : conditionsB_) {
        if (!stream.ReadUB(value, 1)) return false;
        bit = static_cast<uint8_t>(value);
    }
    actions_->Clear();
    return !HasActions() || actions_->Read(stream);
}

bool tButtonCondActionItem::Write(tSWFStream& stream) {
    if (!WriteBitField(stream, conditionsA_, kConditionsABits)) return false;
    for (uint8_t bit : conditionsB_) stream.WriteBit(bit != 0);
    if (!stream.IsOK()) return false;
    return !HasActions() || actions_->Write(stream);
}

void tButtonCondActionItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& item = static_cast<tButtonCondActionItem&>(copy);
    item.conditionsA_ = conditionsA_;
    std::copy(std::begin(conditionsB_), std::end(conditionsB_), std::begin(item.conditionsB_));
    item.actionsGiven_ = actionsGiven_;
    actions_->MakeCopy(copy.Owner(), actions_->ItemStyle(), item.actions_);
}

bool tButtonCondActionsItem::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item,
                                      const tSWFClassRef& itemClass) {
    if (!CreateItem(item, itemClass)) return false;
    // The body's end ends the list: an empty element stands for it.
    if (stream.Remaining() <= 0) return true;
    // CondActionSize: the elements follow each other anyway, but a size of just the
    // field and the conditions says that no action list follows them.
    const uint16_t size = stream.U16();
    const bool roomForActions = size != kBareElementSize && stream.Remaining() > kConditionBytes;
    static_cast<tButtonCondActionItem&>(*item).SetHasActions(roomForActions);
    return ReadItemData(stream, *item);
}

// The terminator written after the last element is an element of its own (not the
// last one), so a list always ends in 04 00 00 00.
bool tButtonCondActionsItem::WriteItem(tSWFStream& stream, tSWFItem& item) {
    tSWFStream scratch;
    if (!WriteItemData(scratch, item)) return false;
    if (scratch.Size() == 0) return stream.IsOK();
    const bool last = Count() != 0 && Item(Count() - 1) == &item;
    const uint64_t size = last ? 0 : uint64_t{scratch.Size()} + kSizeFieldBytes;
    if (size > 0xFFFF) return false;
    return stream.WriteU16(static_cast<uint16_t>(size)) && stream.WriteBytes(scratch.Memory(), scratch.Size());
}

}  // namespace swf
