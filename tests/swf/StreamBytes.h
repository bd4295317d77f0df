// Small helpers to build streams from byte lists and read them back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "swf/core/D_Storages.h"

namespace swf::test {

// Makes the stream hold exactly `bytes`, ready to be read from the first bit.
inline void Load(tSWFStream& stream, const std::vector<uint8_t>& bytes) {
    stream.SetSize(0);
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetPosition(0);
    stream.SetBitsLeft(8);
}

inline void Fill(tSWFStream& stream, std::initializer_list<uint8_t> bytes) { Load(stream, bytes); }

inline std::vector<uint8_t> Bytes(const tSWFStream& stream) {
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

}  // namespace swf::test
