/*
 * Checks the picture primitives of the player skin. Fill rasterises an antialiased shape into
 * premultiplied pixels, and DrawOver composites one picture onto another with clipping. The skin
 * builders and slider helpers are then checked against those same properties.
 */
#include "player/core/SkinPicture.h"

#include <gtest/gtest.h>

namespace player {
namespace {

// Pixels keep alpha in the top byte, so shifting right by 24 leaves only alpha.
uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

TEST(SkinPicture, FillIsAntialiasedAndPremultiplied) {
    TPicture picture(10, 10);
    Fill(picture, RoundRect(2, 2, 7.5f, 8, 0), Solid(Rgb(0xFF8000, 1.0f)));
    EXPECT_EQ(picture.At(4, 4), 0xFFFF8000u);
    EXPECT_EQ(picture.At(0, 0), 0u);
    const uint32_t edge = picture.At(7, 4);  // half covered
    EXPECT_NEAR(Alpha(edge), 128, 2);
    EXPECT_LE((edge >> 16) & 0xFF, Alpha(edge));  // premultiplied: no channel above alpha
}

TEST(SkinPicture, DrawOverClipsAtEveryEdge) {
    TPicture target(8, 8), source(4, 4);
    Fill(source, RoundRect(-1, -1, 5, 5, 0), Solid(Rgb(0x00FF00)));
    // The 4 x 4 green source lands at (-2,-2) covering target pixels 0-1, and at (6,6) covering
    // 6-7, clipped at 8. The offsets (-10,3) and (3,20) fall wholly outside, so none of the four
    // covers (3,3).
    for (auto [x, y] : {std::pair{-2, -2}, {6, 6}, {-10, 3}, {3, 20}}) DrawOver(target, source, x, y);
    EXPECT_EQ(target.At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(target.At(7, 7), 0xFF00FF00u);
    EXPECT_EQ(target.At(3, 3), 0u);
}

// The pictures a user sees differ by state, and the panel is opaque everywhere.
TEST(SkinPicture, SkinPicturesAreOpaqueAndStatesDiffer) {
    const TPicture panel = PanelBackground(650);
    ASSERT_EQ(panel.height, skin::kPanelHeight);
    for (uint32_t pixel : panel.pixels) ASSERT_EQ(Alpha(pixel), 255u);
    // Every glyph value up to and including End is drawn in all three button states.
    for (int glyph = 0; glyph <= static_cast<int>(TGlyph::End); ++glyph) {
        const TPicture normal = TransportButton(TGlyph(glyph), TButtonState::Normal);
        EXPECT_NE(normal.pixels, TransportButton(TGlyph(glyph), TButtonState::Hover).pixels) << glyph;
        EXPECT_NE(normal.pixels, TransportButton(TGlyph(glyph), TButtonState::Pressed).pixels) << glyph;
        EXPECT_EQ(Alpha(normal.At(16, 16)), 255u);
        EXPECT_EQ(Alpha(normal.At(0, 0)), 0u);  // round: the corners let the panel through
    }
    EXPECT_NE(SoundButton(true, TButtonState::Normal).pixels, SoundButton(false, TButtonState::Normal).pixels);
    // A zero-width panel has no pixels at all.
    EXPECT_EQ(PanelBackground(0).pixels.size(), 0u);
}

TEST(SkinPicture, SliderThumbFollowsTheFractionBothWays) {
    // Placing the thumb for a fraction and reading the fraction back at that centre must
    // round-trip within 1e-5; positions past either end clamp to 0 and 1.
    for (float f : {0.0f, 0.25f, 1.0f}) EXPECT_NEAR(SliderFractionAt(260, SliderThumbCentre(260, f)), f, 1e-5f);
    EXPECT_EQ(SliderFractionAt(260, -50), 0.0f);
    EXPECT_EQ(SliderFractionAt(260, 999), 1.0f);
    EXPECT_EQ(SliderFractionAt(10, 5), 0.0f);  // narrower than the thumb: no travel, no division
    EXPECT_EQ(SliderPicture(3, 0.5f, TButtonState::Normal).width, 3);
}

}  // namespace
}  // namespace player
