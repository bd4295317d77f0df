// GetURL2 (0x9A): load the URL on the stack; the method and target bits are kept as one byte.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tGetURL2Action : public tOneFieldRecord<tAction, uint8_t> {
    SWF_CLASS(tGetURL2Action)
public:
    using tOneFieldRecord::tOneFieldRecord;

    uint8_t Flags() const { return FieldValue(); }
    void SetFlags(uint8_t value) { SetFieldValue(value); }
};

}  // namespace swf
