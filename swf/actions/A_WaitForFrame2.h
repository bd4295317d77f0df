// WaitForFrame2 (0x8D): skip actions while the frame named on the stack is not loaded.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tWaitForFrame2Action : public tOneFieldRecord<tAction, uint8_t> {
    SWF_CLASS(tWaitForFrame2Action)
public:
    using tOneFieldRecord::tOneFieldRecord;

    uint8_t SkipCount() const { return FieldValue(); }
    void SetSkipCount(uint8_t value) { SetFieldValue(value); }
};

}  // namespace swf
