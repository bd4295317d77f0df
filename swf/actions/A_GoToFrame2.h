// GotoFrame2 (0x9F): go to the frame on the stack; the play and scene-bias bits are kept as one byte.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tGoToFrame2Action : public tOneFieldRecord<tAction, uint8_t> {
    SWF_CLASS(tGoToFrame2Action)
public:
    using tOneFieldRecord::tOneFieldRecord;

    uint8_t Flags() const { return FieldValue(); }
    void SetFlags(uint8_t value) { SetFieldValue(value); }
};

}  // namespace swf
