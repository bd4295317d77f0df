#include "player/core/NavigatorPicture.h"

#include <gtest/gtest.h>

namespace player {
namespace {

TEST(NavigatorPicture, ShadesTheThumbnailAroundAClearFramedHole) {
    TPicture picture(12, 10);
    for (auto& pixel : picture.pixels) pixel = 0xFF000000u;  // black, opaque
    const TThumbnailRect thumbnail{1, 1, 10, 8};
    const TIntRect selection{3, 3, 7, 6};
    DrawNavigatorLayers(picture, thumbnail, selection);

    // 192/255 of 0x91836F over black.
    const uint32_t shaded = 0xFF000000u | (0x6D << 16) | (0x63 << 8) | 0x54;
    EXPECT_EQ(picture.At(1, 1), shaded);
    EXPECT_EQ(picture.At(10, 8), shaded);
    EXPECT_EQ(picture.At(0, 0), 0xFF000000u);   // margin outside the thumbnail
    EXPECT_EQ(picture.At(11, 9), 0xFF000000u);
    EXPECT_EQ(picture.At(3, 3), 0xFFFFFFFFu);   // frame corners
    EXPECT_EQ(picture.At(6, 5), 0xFFFFFFFFu);
    EXPECT_EQ(picture.At(4, 4), 0xFF000000u);   // the hole shows the thumbnail unchanged
    EXPECT_EQ(picture.At(5, 4), 0xFF000000u);
    EXPECT_EQ(picture.At(7, 4), shaded);        // right after the frame
}

TEST(NavigatorPicture, LayersOutsideThePictureAreClipped) {
    TPicture picture(4, 4);
    for (auto& pixel : picture.pixels) pixel = 0xFFFFFFFFu;
    DrawNavigatorLayers(picture, {-2, -2, 10, 10}, {-1, -1, 2, 2});
    EXPECT_EQ(picture.At(1, 1), 0xFFFFFFFFu);  // frame's bottom-right corner
    EXPECT_EQ(picture.At(0, 0), 0xFFFFFFFFu);  // hole
    EXPECT_NE(picture.At(3, 3), 0xFFFFFFFFu);  // shaded
}

}  // namespace
}  // namespace player
