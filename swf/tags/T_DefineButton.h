// DefineButton and DefineButton2: a button's look per state (button records) and its
// behaviour (one action list, or one list per set of state transitions). The class
// fixes the style of its records: 5 for DefineButton, 6 (with colour transforms) for
// DefineButton2.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/actions/I_Actions.h"
#include "swf/tags/I_ButtonCondActions.h"
#include "swf/tags/I_ButtonRecords.h"

namespace swf {

class tButtonTag : public tTag {
public:
    uint16_t ButtonId() const { return buttonId_; }
    void SetButtonId(uint16_t value) { buttonId_ = value; }
    tButtonRecordsItem& Characters() const { return *records_; }

    void SetItemStyle(uint8_t) override {}

protected:
    tButtonTag(tSWF* owner, uint8_t fixedStyle);
    void CopyFieldsTo(tSWFObject& copy) const override;
    // The button records, in the style the class fixes; the caller has read what comes before them.
    bool ReadRecords(tSWFStream& stream);

private:
    uint16_t buttonId_ = 0;
    std::unique_ptr<tButtonRecordsItem> records_;
};

class tDefineButtonTag : public tButtonTag {
    SWF_CLASS(tDefineButtonTag)
public:
    tDefineButtonTag(tSWF* owner, uint8_t style);

    tActionsItem& Actions() const { return *actions_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tActionsItem> actions_;
};

class tDefineButton2Tag : public tButtonTag {
    SWF_CLASS(tDefineButton2Tag)
public:
    tDefineButton2Tag(tSWF* owner, uint8_t style);

    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    uint8_t TrackAsMenu() const { return trackAsMenu_; }
    void SetTrackAsMenu(uint8_t value) { trackAsMenu_ = value; }
    tButtonCondActionsItem& CondActions() const { return *condActions_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t reserved_ = 0, trackAsMenu_ = 0;
    std::unique_ptr<tButtonCondActionsItem> condActions_;
};

}  // namespace swf
