// Bit fields held in byte-wide members. Reads fill the member from its few bits;
// on write, a value that does not fit its field fails instead of being cut.
#pragma once

#include <cstdint>

#include "swf/core/D_Storages.h"
#include "swf/core/F_Debugger.h"

namespace swf {

// A one-bit flag kept in a byte member; 0 when the read fails.
inline uint8_t ReadFlag(tSWFStream& stream) { return static_cast<uint8_t>(stream.UB(1)); }

// A reserved field kept in a byte member; a value other than 0 is noted in the log.
inline bool ReadReservedField(const tObject* owner, tSWFStream& stream, uint8_t& held, uint32_t bits) {
    uint32_t value = 0;
    if (!Debugger().ReadReserved(owner, stream, value, bits)) return false;
    held = static_cast<uint8_t>(value);
    return true;
}

inline bool WriteBitField(tSWFStream& stream, uint32_t value, uint32_t bits) {
    return BitsNeeded(value, false) <= bits && stream.WriteUB(value, bits);
}

}  // namespace swf
