/*
 * Tests DecodeJpeg on a solid-colour fixture, both as is and with an extra marker pair in front of
 * its start. Damaged input must fail with a non-empty message and leave no pixels.
 */
#include "app/JpegImage.h"

#include <gtest/gtest.h>

#include "tests/fixtures/JpegFixture.h"

namespace app {
namespace {

void ExpectNear(const TRgbImage& image, size_t pixel, int r, int g, int b) {
    // A tolerance of 4 per channel allows for JPEG's lossy coding of the solid colour.
    EXPECT_NEAR(image.pixels[3 * pixel], r, 4);
    EXPECT_NEAR(image.pixels[3 * pixel + 1], g, 4);
    EXPECT_NEAR(image.pixels[3 * pixel + 2], b, 4);
}

TEST(JpegImage, DecodesWithAndWithoutTheErroneousHeader) {
    const std::vector<uint8_t> jpeg = fixtures::SolidJpeg(20, 10, 200, 30, 40);
    std::vector<uint8_t> prefixed = {0xFF, 0xD9, 0xFF, 0xD8};
    // The fixture's first two bytes are dropped and the four bytes above are put in front: an
    // end-of-image marker, then a start-of-image marker.
    prefixed.insert(prefixed.end(), jpeg.begin() + 2, jpeg.end());
    for (const auto& data : {jpeg, prefixed}) {
        TRgbImage image;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(data, image, error)) << error;
        EXPECT_EQ(image.width, 20u);
        EXPECT_EQ(image.height, 10u);
        ASSERT_EQ(image.pixels.size(), 20u * 10 * 3);
        ExpectNear(image, 0, 200, 30, 40);
        // Pixels are packed RGB, three bytes each, and pixel 199 is the last of 20 × 10.
        ExpectNear(image, 199, 200, 30, 40);
    }
}

TEST(JpegImage, DamagedDataFailsWithTheDecodersMessage) {
    const std::vector<uint8_t> jpeg = fixtures::SolidJpeg(64, 64, 1, 2, 3);
    const std::vector<uint8_t> headerOnly(jpeg.begin(), jpeg.begin() + 20);
    const std::vector<uint8_t> noise = {0x12, 0x34, 0x56, 0x78, 0x9A};
    for (const auto& data : {headerOnly, noise, std::vector<uint8_t>{}}) {
        TRgbImage image;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(data, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.pixels.empty());
    }
}

}  // namespace
}  // namespace app
