/*
 * Tests the pure calculations behind the player window and its details panel: PlaceWindow turns a
 * TPlacementInput into a window box plus flags, ApplyBorderStyle edits style bits, SnapToArea
 * pulls a box onto nearby edges, and the DetailsText helpers format sizes, rates and counters with
 * a chosen decimal separator. Screen1024 gives each placement case a 1024 x 768 screen, a 40-pixel
 * taskbar and a 300 x 201 window at 100, 50.
 */
#include "player/core/DetailsText.h"
#include "player/core/PlayerPlacement.h"

#include <gtest/gtest.h>

namespace player {
namespace {

TPlacementInput Screen1024(uint8_t positionMode) {
    TPlacementInput in;
    in.positionMode = positionMode;
    in.screenWidth = 1024;
    in.screenHeight = 768;
    in.taskbarHeight = 40;
    in.window = {100, 50, 300, 201};
    return in;
}

// Modes 0 to 8 form a grid: mode / 3 chooses left, centre or right, and mode % 3 chooses top,
// middle or bottom. Middle is (768 - 201) / 2 = 283 on the whole screen, while bottom is 768 - 40
// - 201 = 527. Mode 9 takes the custom position as given, even -7, 9000; modes 10 and 255 keep the
// window's own position.
TEST(PlayerPlacement, PositionModesPlaceCornersEdgesAndCentre) {
    struct Case {
        uint8_t mode;
        int32_t left, top;
    };
    // W 300, H 201: halves truncate; the bottom row keeps clear of a 40-pixel taskbar.
    const Case cases[] = {{0, 0, 0},     {1, 0, 283},     {2, 0, 527},     {3, 362, 0},   {4, 362, 283},
                          {5, 362, 527}, {6, 724, 0},     {7, 724, 283},   {8, 724, 527}, {9, -7, 9000},
                          {10, 100, 50}, {255, 100, 50}};
    for (const Case& c : cases) {
        TPlacementInput in = Screen1024(c.mode);
        in.customLeft = -7;
        in.customTop = 9000;
        const TPlacement placed = PlaceWindow(in);
        EXPECT_EQ(placed.window, (TBox{c.left, c.top, 300, 201})) << int(c.mode);
    }
    TPlacementInput wide = Screen1024(4);
    wide.window.width = 1101;  // wider than the screen: half of -77 is -38
    // Integer division truncates toward zero, so -77 / 2 gives -38, not -39.
    EXPECT_EQ(PlaceWindow(wide).window.left, -38);
}

TEST(PlayerPlacement, SizeModes) {
    TPlacementInput in = Screen1024(4);
    in.sizeWidth = 1020;
    in.sizeHeight = 240;

    in.sizeMode = 3;  // no panel: the record's size, centred
    TPlacement placed = PlaceWindow(in);
    // (1024 - 1020) / 2 = 2 and (768 - 240) / 2 = 264.
    EXPECT_EQ(placed.window, (TBox{2, 264, 1020, 240}));
    EXPECT_TRUE(placed.removeMinWidths);
    in.controlPanelVisible = true;  // panel: the designed width stays
    placed = PlaceWindow(in);
    EXPECT_EQ(placed.window, (TBox{362, 264, 300, 240}));
    EXPECT_FALSE(placed.removeMinWidths);

    in.rememberPosition = true;  // size mode 1 fills the screen above the taskbar whatever was saved
    in.savedLeft = 5;
    in.savedTop = 6;
    in.sizeMode = 1;
    EXPECT_EQ(PlaceWindow(in).window, (TBox{0, 0, 1024, 728}));
    in.sizeMode = 2;
    placed = PlaceWindow(in);
    // Size mode 2 keeps the designed size at the saved position and sets maximised.
    EXPECT_TRUE(placed.maximised);
    EXPECT_EQ(placed.window, (TBox{5, 6, 300, 201}));
    in.sizeMode = 4;  // unknown: the saved position is taken, nothing else
    EXPECT_EQ(PlaceWindow(in).window, (TBox{5, 6, 300, 201}));
}

// With rememberPosition the position mode is not applied at all: left comes from the saved value,
// and the absent top keeps the designed 50, not mode 8's 527.
TEST(PlayerPlacement, RememberedPositionReplacesThePositionMode) {
    TPlacementInput in = Screen1024(8);
    in.rememberPosition = true;
    in.savedLeft = 40;
    in.savedTop = kNoSavedValue;  // no saved top: the designed top stays
    EXPECT_EQ(PlaceWindow(in).window, (TBox{40, 50, 300, 201}));
}

// The cases show the sizing border cleared when the second argument is false and added when it is
// true. Mode 1 also clears the caption, mode 2 clears both the caption and the sizing border, and
// mode 3 returns the style as given.
TEST(PlayerPlacement, BorderStyles) {
    constexpr uint32_t kOverlapped = 0x00CF0000, kOther = 0x10000000;
    EXPECT_EQ(ApplyBorderStyle(kOther | kOverlapped, false, 0), (kOther | kOverlapped) & ~kStyleSizingBorder);
    EXPECT_EQ(ApplyBorderStyle(kOther, true, 0), kOther | kStyleSizingBorder);
    EXPECT_EQ(ApplyBorderStyle(kOther | kOverlapped, true, 1), (kOther | kOverlapped) & ~kStyleCaption);
    EXPECT_EQ(ApplyBorderStyle(kOther | kOverlapped, true, 2), (kOther | kOverlapped) & ~(kStyleCaption | kStyleSizingBorder));
    EXPECT_EQ(ApplyBorderStyle(kOther | kStyleCaption, false, 3), kOther | kStyleCaption);
}

// Edges within the distance snap: a box 8 from the left snaps, one 11 away does not. Right and
// bottom snap too, with 720 + 300 lying 4 short of 1024 and 520 + 200 lying 8 short of 728. Boxes
// outside snap back in, and distance 0 disables snapping.
TEST(PlayerPlacement, SnapsToEdgesWithinTheDistance) {
    const TBox area{0, 0, 1024, 728};
    EXPECT_EQ(SnapToArea({8, 400, 300, 200}, area, 10), (TBox{0, 400, 300, 200}));
    EXPECT_EQ(SnapToArea({11, 400, 300, 200}, area, 10), (TBox{11, 400, 300, 200}));
    EXPECT_EQ(SnapToArea({720, 520, 300, 200}, area, 10), (TBox{724, 528, 300, 200}));
    EXPECT_EQ(SnapToArea({-6, -3, 300, 200}, area, 10), (TBox{0, 0, 300, 200}));
    EXPECT_EQ(SnapToArea({5, 5, 300, 200}, area, 0), (TBox{5, 5, 300, 200}));
}

// Each unit starts at exactly 1024 times the one before and shows two decimals after the given
// separator; 1048575 bytes, 1023.999 KB, prints as 1024,00 KB instead of moving up a unit.
TEST(DetailsText, SizeTextThresholdsAndSeparator) {
    struct Case {
        uint32_t bytes;
        const char* text;
    };
    const Case cases[] = {{0, "0 Byte(s)"},          {1023, "1023 Byte(s)"},      {1024, "1,00 KB"},
                          {1048575, "1024,00 KB"},   {1048576, "1,00 MB"},        {1073741823, "1024,00 MB"},
                          {1073741824, "1,00 GB"},   {3221225472u, "3,00 GB"},    {4294967295u, "4,00 GB"}};
    for (const Case& c : cases) EXPECT_EQ(SizeText(c.bytes, ','), c.text) << c.bytes;
    EXPECT_EQ(SizeText(1536, '.'), "1.50 KB");
}

TEST(DetailsText, Values) {
    EXPECT_EQ(FpsText(24.0f, '.'), "24.00");
    EXPECT_EQ(FpsText(12.5f, ','), "12,50");
    EXPECT_EQ(FpsText(0.0f, '.'), "0.00");
    EXPECT_EQ(ActualSizeText(550, 400), "550 x 400 px");
    EXPECT_EQ(FrameCounterText(1045, 1200), "1045 / 1200");
    EXPECT_STREQ(BooleanText(true), "True");
    EXPECT_STREQ(BooleanText(false), "False");
}

// ProgressMaximum is the frame count less one, floored at 0. ShouldRestartLoop needs the last
// frame, 9 of 10, with the third argument true and the fourth false.
TEST(DetailsText, ProgressAndLoopRestart) {
    EXPECT_EQ(ProgressMaximum(1200), 1199);
    EXPECT_EQ(ProgressMaximum(0), 0);  // no movie: an empty range, not -1
    EXPECT_TRUE(ShouldRestartLoop(9, 10, true, false));
    EXPECT_FALSE(ShouldRestartLoop(9, 10, false, false));
    EXPECT_FALSE(ShouldRestartLoop(9, 10, true, true));
    EXPECT_FALSE(ShouldRestartLoop(8, 10, true, false));
    EXPECT_FALSE(ShouldRestartLoop(-1, 0, true, false));  // no movie, FrameNum still -1
}

}  // namespace
}  // namespace player
