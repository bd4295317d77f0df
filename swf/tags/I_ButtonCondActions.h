// The condition actions of DefineButton2: for each set of state transitions, the
// actions to run. The sixteen condition bits are kept as stored, uninterpreted.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/actions/I_Actions.h"
#include "swf/core/F_Lists.h"

namespace swf {

class tButtonCondActionItem : public tSWFItem {
    SWF_CLASS(tButtonCondActionItem)
public:
    tButtonCondActionItem(tSWF* owner, uint8_t style);

    // The first seven condition bits as one value.
    uint8_t ConditionsA() const { return conditionsA_; }
    void SetConditionsA(uint8_t value) { conditionsA_ = value; }
    // The other nine condition bits, 0 to 8 in stream order.
    uint8_t ConditionB(int32_t index) const { return conditionsB_[static_cast<size_t>(index)]; }
    void SetConditionB(int32_t index, uint8_t value) { conditionsB_[static_cast<size_t>(index)] = value; }
    tActionsItem& Actions() const { return *actions_; }
    // An element without conditions carries an action list only when the movie gave
    // it one (or actions were added); with conditions it always does.
    bool HasActions() const;
    void SetHasActions(bool value) { actionsGiven_ = value; }

    // Empty: no condition and no action list, as the old end marker 04 00 00 00.
    bool IsEmpty() const override;
    void MakeEmpty() override;
    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    static constexpr int32_t kConditionBCount = 9;

    bool HasConditions() const;

    uint8_t conditionsA_ = 0;
    uint8_t conditionsB_[kConditionBCount] = {};
    bool actionsGiven_ = false;
    std::unique_ptr<tActionsItem> actions_;
};

// Each element is preceded by CondActionSize: the distance to the next element, or
// 0 for the last one. An element without conditions whose size leaves room for more
// than its conditions holds an action list like any other (some tools end the list
// with one); only one without that room, or the body's end, ends the list.
class tButtonCondActionsItem : public tSWFItemsUnCountable {
    SWF_CLASS(tButtonCondActionsItem)
public:
    tButtonCondActionsItem(tSWF* owner, uint8_t style)
        : tSWFItemsUnCountable(owner, style, tButtonCondActionItem::Class()) {}

    tButtonCondActionItem* CondAction(int32_t index) const { return ItemAs<tButtonCondActionItem>(index); }

    bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) override;
    bool WriteItem(tSWFStream& stream, tSWFItem& item) override;
};

}  // namespace swf
