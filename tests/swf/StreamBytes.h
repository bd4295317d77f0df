// Small helpers to build streams from byte lists and read them back.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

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

// The parts one after another.
inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// `raw` as a zlib stream at the best compression.
inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(length);
    EXPECT_EQ(compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    out.resize(length);
    return out;
}

inline std::vector<uint8_t> Bytes(const tSWFStream& stream) {
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

}  // namespace swf::test
