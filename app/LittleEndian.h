// Integers of 1 to 4 bytes, least significant byte first, as every record appended
// to a projector and every .ico directory stores them. The caller has checked that
// the bytes lie inside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

inline uint32_t ReadLE(const uint8_t* at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = bytes; i-- > 0;) value = (value << 8) | at[i];
    return value;
}

inline void WriteLE(uint8_t* at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace app
