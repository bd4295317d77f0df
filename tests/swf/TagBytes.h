// Helpers for tag and record tests: write an item, and check that a body reads
// completely and writes back unchanged.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "StreamBytes.h"
#include "swf/core/F_Base.h"

namespace swf::test {

inline std::vector<uint8_t> WrittenBytes(tSWFItem& item) {
    tSWFStream out;
    EXPECT_TRUE(item.Write(out)) << item.ClassName();
    return Bytes(out);
}

// Reads `bytes` into `item`, expecting every byte to be used, and writes it back.
inline std::vector<uint8_t> RoundTrip(tSWFItem& item, const std::vector<uint8_t>& bytes) {
    tSWFStream body;
    Load(body, bytes);
    EXPECT_TRUE(item.Read(body)) << item.ClassName();
    EXPECT_EQ(body.Position(), body.Size()) << item.ClassName();
    return WrittenBytes(item);
}

}  // namespace swf::test
