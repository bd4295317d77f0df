// Clip actions of PlaceObject2: scripts a placed sprite runs on clip events.
// The event flags take two bytes before SWF 6 and four from SWF 6 on. Events of
// later versions (construct, bit 18, from SWF 7) are kept as stored bits: a
// record for such an event alone is not an end record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "swf/actions/I_Actions.h"
#include "swf/core/F_Lists.h"

namespace swf {

// Bit numbers of the clip events, counted from bit 0 of the first byte stored.
enum tClipEvent : int32_t {
    ceLoad, ceEnterFrame, ceUnload, ceMouseMove, ceMouseDown, ceMouseUp, ceKeyDown, ceKeyUp, ceData,
    ceInitialize, cePress, ceRelease, ceReleaseOutside, ceRollOver, ceRollOut, ceDragOver, ceDragOut, ceKeyPress,
};

constexpr int32_t kClipEventCount = ceKeyPress + 1;

class tClipEventFlagsItem : public tSWFItem {
    SWF_CLASS(tClipEventFlagsItem)
public:
    using tSWFItem::tSWFItem;

    // The events as stored: the 18 known events from their bytes, higher bits as read.
    uint32_t Value() const;
    void SetValue(uint32_t value);
    uint32_t OtherBits() const { return otherBits_; }
    // One byte per event; an event is set when its byte is exactly 1.
    uint8_t Flag(tClipEvent event) const { return flags_[static_cast<size_t>(event)]; }
    void SetFlag(tClipEvent event, uint8_t value) { flags_[static_cast<size_t>(event)] = value; }
    // Four bytes from SWF 6 on (and when no document says otherwise), two before.
    bool WideForm() const;

    bool IsEmpty() const override { return Value() == 0; }
    void MakeEmpty() override { SetValue(0); }
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::array<uint8_t, kClipEventCount> flags_{};
    uint32_t otherBits_ = 0;
};

class tClipActionsRecordItem : public tSWFItem {
    SWF_CLASS(tClipActionsRecordItem)
public:
    tClipActionsRecordItem(tSWF* owner, uint8_t style);

    tClipEventFlagsItem& EventFlags() const { return *eventFlags_; }
    uint8_t KeyCode() const { return keyCode_; }
    void SetKeyCode(uint8_t value) { keyCode_ = value; }
    tActionsItem& Actions() const { return *actions_; }

    // Event flags 0 mark the record that ends the list.
    bool IsEmpty() const override { return eventFlags_->IsEmpty(); }
    void MakeEmpty() override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool HasKeyCode() const { return eventFlags_->Flag(ceKeyPress) == 1; }
    bool ReadBody(tSWFStream& stream, uint32_t size);

    std::unique_ptr<tClipEventFlagsItem> eventFlags_;
    uint8_t keyCode_ = 0;
    std::unique_ptr<tActionsItem> actions_;
};

class tClipActionsRecordsItem : public tSWFItemsUnCountable {
    SWF_CLASS(tClipActionsRecordsItem)
public:
    tClipActionsRecordsItem(tSWF* owner, uint8_t style)
        : tSWFItemsUnCountable(owner, style, tClipActionsRecordItem::Class()) {}
    tClipActionsRecordItem* Record(int32_t index) const { return ItemAs<tClipActionsRecordItem>(index); }
};

class tClipActionsItem : public tSWFItem {
    SWF_CLASS(tClipActionsItem)
public:
    tClipActionsItem(tSWF* owner, uint8_t style);

    // The union of the records' events, as stored.
    tClipEventFlagsItem& AllEventFlags() const { return *allEventFlags_; }
    tClipActionsRecordsItem& Records() const { return *records_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tClipEventFlagsItem> allEventFlags_;
    std::unique_ptr<tClipActionsRecordsItem> records_;
};

}  // namespace swf
