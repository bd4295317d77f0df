// GotoFrame (0x81): go to a frame by number.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tGotoFrameAction : public tOneFieldRecord<tAction, uint16_t> {
    SWF_CLASS(tGotoFrameAction)
public:
    using tOneFieldRecord::tOneFieldRecord;

    uint16_t Frame() const { return FieldValue(); }
    void SetFrame(uint16_t value) { SetFieldValue(value); }
};

}  // namespace swf
