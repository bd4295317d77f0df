// Bit fields held in wider members: a value that does not fit its field fails
// the write instead of being cut.
#pragma once

#include <cstdint>

#include "swf/core/D_Storages.h"

namespace swf {

// A one-bit flag kept in a byte member; 0 when the read fails.
inline uint8_t ReadFlag(tSWFStream& stream) { return static_cast<uint8_t>(stream.UB(1)); }

inline bool WriteBitField(tSWFStream& stream, uint32_t value, uint32_t bits) {
    return BitsNeeded(value, false) <= bits && stream.WriteUB(value, bits);
}

}  // namespace swf
