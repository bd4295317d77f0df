// DefineButtonCxform: a colour transform (without alpha) applied to a DefineButton.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/I_Records.h"

namespace swf {

// Holds the id of the button to tint and a colour transform item, which the constructor creates
// and the tag owns.
class tDefineButtonCXFormTag : public tTag {
    SWF_CLASS(tDefineButtonCXFormTag)
public:
    tDefineButtonCXFormTag(tSWF* owner, uint8_t style);

    uint16_t ButtonId() const { return buttonId_; }
    void SetButtonId(uint16_t value) { buttonId_ = value; }
    // The reference stays valid as long as the tag; each copy gets its own transform through
    // CopyFieldsTo.
    tCXFormItem& ButtonColorTransform() const { return *colorTransform_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t buttonId_ = 0;
    std::unique_ptr<tCXFormItem> colorTransform_;
};

}  // namespace swf
