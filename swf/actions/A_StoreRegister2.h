// StoreRegister (0x87): copy the top of the stack into a register.
#pragma once

#include "swf/actions/F_Fields.h"

namespace swf {

class tStoreRegister2Action : public tOneFieldRecord<tAction, uint8_t> {
    SWF_CLASS(tStoreRegister2Action)
public:
    using tOneFieldRecord::tOneFieldRecord;

    uint8_t RegisterNumber() const { return FieldValue(); }
    void SetRegisterNumber(uint8_t value) { SetFieldValue(value); }
};

}  // namespace swf
