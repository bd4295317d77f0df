// Small helpers to build streams from byte lists and read them back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "swf/core/D_Storages.h"

namespace swf::test {

inline void Fill(tSWFStream& stream, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> data(bytes);
    stream.SetSize(0);
    stream.WriteBytes(data.data(), static_cast<uint32_t>(data.size()));
    stream.SetPosition(0);
    stream.SetBitsLeft(8);
}

inline std::vector<uint8_t> Bytes(const tSWFStream& stream) {
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

}  // namespace swf::test
