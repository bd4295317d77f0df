/*
 * Tests that InflateRuntimeCode gives back what DeflateRuntimeCode packed. It must fail with
 * zlib's reason on damaged input and refuse streams that unpack past kMaxRuntimeCodeSize. On each
 * failure the output must stay empty.
 */
#include "app/RuntimeCode.h"

#include <gtest/gtest.h>

#include <random>

namespace app {
namespace {

std::vector<uint8_t> Module(size_t size) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(size);
    // Every third byte comes from a generator seeded with 7, and the rest from the index. The data
    // is the same on every run and only partly compressible.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 3 == 0 ? random() : i);
    return bytes;
}

TEST(RuntimeCode, InflatesAcrossChunksAndIgnoresBytesAfterTheStream) {
    const std::vector<uint8_t> module = Module(100 * 1024 + 17);
    std::vector<uint8_t> compressed;
    ASSERT_TRUE(DeflateRuntimeCode(module, compressed));
    ASSERT_GT(compressed.size(), 32u * 1024);
    // These three stray bytes follow the end of the stream and must not reach the output.
    compressed.insert(compressed.end(), {1, 2, 3});
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(InflateRuntimeCode(compressed, image, error)) << error;
    EXPECT_EQ(image, module);
}

TEST(RuntimeCode, DamagedOrTruncatedStreamsFailWithZlibsReason) {
    std::vector<uint8_t> compressed;
    ASSERT_TRUE(DeflateRuntimeCode(Module(5000), compressed));
    std::vector<uint8_t> corrupt = compressed;
    corrupt[0] = 0x79;  // not a zlib header
    std::vector<uint8_t> badChecksum = compressed;
    // A zlib stream ends with an Adler-32 checksum of the data, so flipping its last byte makes
    // the check fail.
    badChecksum.back() ^= 0xFF;
    const std::vector<uint8_t> truncated(compressed.begin(), compressed.end() - 10);
    for (const auto& input : {corrupt, badChecksum, truncated, std::vector<uint8_t>{}}) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(InflateRuntimeCode(input, image, error));
        EXPECT_NE(error.find("zlib decompression error"), std::string::npos) << error;
        EXPECT_TRUE(image.empty());
    }
}

// A small block that unpacks beyond the limit is refused before its output grows
// past the limit, with a sentence a user can read.
TEST(RuntimeCode, StreamsBeyondTheLimitAreRefusedInWords) {
    std::vector<uint8_t> compressed;
    // kMaxRuntimeCodeSize + 1 zero bytes compress to under a 500th of the limit, so a small input
    // crosses it.
    ASSERT_TRUE(DeflateRuntimeCode(std::vector<uint8_t>(kMaxRuntimeCodeSize + 1), compressed));
    ASSERT_LT(compressed.size(), kMaxRuntimeCodeSize / 500);
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(InflateRuntimeCode(compressed, image, error));
    EXPECT_EQ(error, "The runtime code block unpacks to more than 64 MiB, more than any runtime module takes");
    EXPECT_TRUE(image.empty());
}

}  // namespace
}  // namespace app
