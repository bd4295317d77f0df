/*
 * Tests the navigator's arithmetic: half-even rounding, the selection width for a zoom slider
 * value, fitting the movie's thumbnail centred in the image box, and TNavigatorGeometry, which
 * turns a selection placed over that thumbnail into a zoom rectangle within the movie rectangle
 * passed in. Refresh takes box, movie size and slider and must succeed before ZoomRect gives a
 * result; a failed Refresh keeps the earlier state. TGlide moves a point toward a target in
 * shrinking whole steps.
 */
#include "player/core/NavigatorGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace player {
namespace {

// The navigator's image box on the control panel.
constexpr int32_t kBoxW = 115;
constexpr int32_t kBoxH = 65;
// A 550 x 400 movie shown in a control of the same size.
const TIntRect kFull{0, 0, 550 * 20, 400 * 20};

// Exact halves go to the even neighbour on both sides of zero; anything off the half rounds
// normally, so 2.5001 -> 3.
TEST(NavigatorRounding, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int64_t> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                                {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

// The values match box width * 100 / (100 + slider), truncated: 11500 / 400 = 28.
TEST(NavigatorGeometry, SelectionWidthUsesIntegerDivision) {
    EXPECT_EQ(SelectionWidth(115, 0), 115);
    EXPECT_EQ(SelectionWidth(115, 20), 95);   // 11500 / 120 = 95.8
    EXPECT_EQ(SelectionWidth(115, 300), 28);  // a quarter, 28.75
    EXPECT_EQ(SelectionWidth(89, 300), 22);
}

// The movie fills the box's tighter dimension: 115 * 400 / 550 = 83.6 exceeds 65, so height
// limits, width is 65 * 550 / 400 = 89.4 -> 89, and left is (115 - 89) / 2 = 13. For 550 x 100
// width limits, height 20.9 -> 21, top 22. A zero size gives an empty rectangle.
TEST(NavigatorGeometry, ThumbnailIsCentredAndFitted) {
    EXPECT_EQ(FitCentred(kBoxW, kBoxH, 550, 400), (TThumbnailRect{13, 0, 89, 65}));   // taller than the box
    EXPECT_EQ(FitCentred(kBoxW, kBoxH, 550, 100), (TThumbnailRect{0, 22, 115, 21}));  // wider than the box
    EXPECT_EQ(FitCentred(kBoxW, kBoxH, 0, 400), TThumbnailRect{});
    EXPECT_EQ(FitCentred(0, 0, 550, 400), TThumbnailRect{});
}

TEST(NavigatorGeometry, SliderAtZeroCoversTheThumbnailAndZoomsToTheFullMovie) {
    TNavigatorGeometry geometry;
    ASSERT_TRUE(geometry.Refresh(kBoxW, kBoxH, 550, 400, 0));
    EXPECT_EQ(geometry.Selection(), (TIntRect{13, 0, 13 + 89, 65}));
    EXPECT_EQ(geometry.ZoomRect(kFull), kFull);
}

TEST(NavigatorGeometry, SliderAt300ShowsAQuarterWhereTheSelectionIs) {
    TNavigatorGeometry geometry;
    ASSERT_TRUE(geometry.Refresh(kBoxW, kBoxH, 550, 400, 300));
    // 89 / 4 = 22 wide, 22 * 400 / 550 = 16 high, clamped into the thumbnail's top-left corner.
    EXPECT_EQ(geometry.Selection(), (TIntRect{13, 0, 35, 16}));
    // Sizes scale by movie over thumbnail: 22 * 11000 / 89 = 2719.1 and 16 * 8000 / 65 = 1969.2,
    // starting at the movie's corner because the selection sits at the thumbnail's.
    EXPECT_EQ(geometry.ZoomRect(kFull), (TIntRect{0, 0, 2719, 1969}));

    // Place sets the selection's top-left, clamped into the thumbnail; 40 less the 13-pixel margin
    // gives the 27 below.
    geometry.Place(40, 20);
    // left 27 * 11000 / 89 = 3337.08, top 20 * 8000 / 65 = 2461.5, sizes as above.
    EXPECT_EQ(geometry.ZoomRect(kFull), (TIntRect{3337, 2462, 3337 + 2719, 2462 + 1969}));
    EXPECT_EQ(geometry.SelectionCentre(), (TPoint{51, 28}));
    // Hit testing is half-open: x 40 to 61 and y 20 to 35 hit, while 62 and 36 miss.
    EXPECT_TRUE(geometry.HitsSelection(40, 20));
    EXPECT_TRUE(geometry.HitsSelection(61, 35));
    EXPECT_FALSE(geometry.HitsSelection(62, 20));
    EXPECT_FALSE(geometry.HitsSelection(40, 36));

    // Clamping keeps the 22 x 16 size, pinning right at 13 + 89 = 102 and bottom at 65.
    geometry.Place(200, 200);
    EXPECT_EQ(geometry.Selection(), (TIntRect{80, 49, 102, 65}));
    geometry.Place(-5, -5);
    EXPECT_EQ(geometry.Selection(), (TIntRect{13, 0, 35, 16}));
}

TEST(NavigatorGeometry, ThumbnailMarginsAreOutside) {
    TNavigatorGeometry geometry;
    ASSERT_TRUE(geometry.Refresh(kBoxW, kBoxH, 550, 400, 0));
    EXPECT_TRUE(geometry.InsideThumbnail(13, 0));
    EXPECT_TRUE(geometry.InsideThumbnail(101, 64));
    EXPECT_FALSE(geometry.InsideThumbnail(102, 10));
    EXPECT_FALSE(geometry.InsideThumbnail(12, 10));
}

TEST(NavigatorGeometry, ZoomRectangleRoundsHalvesToEven) {
    TNavigatorGeometry geometry;
    ASSERT_TRUE(geometry.Refresh(100, 100, 100, 100, 100));  // a 50 x 50 selection
    geometry.Place(50, 50);
    // 50 * 1001 / 100 = 500.5 -> 500; 50 * 1003 / 100 = 501.5 -> 502.
    EXPECT_EQ(geometry.ZoomRect(TIntRect{0, 0, 1001, 1003}), (TIntRect{500, 502, 1000, 1004}));
}

// Refresh re-sizes the selection around its current centre rather than resetting it, so the centre
// can drift by rounding.
TEST(NavigatorGeometry, RefreshKeepsTheSelectionCentre) {
    TNavigatorGeometry geometry;
    ASSERT_TRUE(geometry.Refresh(100, 100, 100, 100, 0));
    EXPECT_EQ(geometry.Selection(), (TIntRect{0, 0, 100, 100}));
    ASSERT_TRUE(geometry.Refresh(100, 100, 100, 100, 100));
    EXPECT_EQ(geometry.Selection(), (TIntRect{25, 25, 75, 75}));
    ASSERT_TRUE(geometry.Refresh(100, 100, 100, 100, 300));
    EXPECT_EQ(geometry.Selection(), (TIntRect{38, 38, 63, 63}));  // 50 - 25 / 2, the halving truncating
    ASSERT_TRUE(geometry.Refresh(100, 100, 100, 100, 100));
    EXPECT_EQ(geometry.Selection(), (TIntRect{25, 25, 75, 75}));  // centre 12.5 + 38 = 50.5 -> 50
}

// Refresh reports false when nothing can be drawn; a geometry never refreshed has no zoom
// rectangle.
TEST(NavigatorGeometry, RefreshWithoutAreaKeepsEverything) {
    TNavigatorGeometry fresh;
    EXPECT_FALSE(fresh.Refresh(kBoxW, kBoxH, 0, 0, 0));
    EXPECT_FALSE(fresh.ZoomRect(kFull).has_value());

    TNavigatorGeometry geometry;
    ASSERT_TRUE(geometry.Refresh(kBoxW, kBoxH, 550, 400, 300));
    geometry.Place(40, 20);
    const TIntRect selection = geometry.Selection();
    const auto zoom = geometry.ZoomRect(kFull);
    EXPECT_FALSE(geometry.Refresh(kBoxW, kBoxH, 0, 0, 300));       // minimised: nothing captured
    EXPECT_FALSE(geometry.Refresh(0, 0, 550, 400, 300));           // no image box
    EXPECT_FALSE(geometry.Refresh(kBoxW, kBoxH, 100000, 1, 300));  // a thumbnail 0 pixels high
    EXPECT_EQ(geometry.Selection(), selection);
    EXPECT_EQ(geometry.ZoomRect(kFull), zoom);
}

// Steps the glide and records each move along one axis; the 1000-step cap ends a glide that never
// arrives, after which the checks fail.
std::vector<int32_t> GlideSteps(TPoint start, TPoint target, int32_t TPoint::*axis) {
    TGlide glide(start, target);
    std::vector<int32_t> steps;
    int32_t previous = start.*axis;
    for (int i = 0; i < 1000 && !glide.Arrived(); ++i) {
        const int32_t now = glide.Step().*axis;
        steps.push_back(now - previous);
        previous = now;
    }
    EXPECT_TRUE(glide.Arrived());
    EXPECT_EQ(glide.Current(), target);
    return steps;
}

// The expected steps match a tenth of the remaining distance, truncated: 100 -> 10, 90 -> 9, 81 ->
// 8, 73 -> 7. Here the steps never grow and never drop below 1, so the glide lands on the target.
TEST(Glide, EasesOutAndStopsExactlyOnTheTarget) {
    const auto steps = GlideSteps({10, 50}, {110, 50}, &TPoint::X);
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 4), (std::vector<int32_t>{10, 9, 8, 7}));
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1]);
    EXPECT_EQ(steps.back(), 1);
    for (int32_t step : steps) EXPECT_GE(step, 1);  // never stands still, never overshoots

    const auto back = GlideSteps({110, 50}, {10, 50}, &TPoint::X);
    EXPECT_EQ(std::vector<int32_t>(back.begin(), back.begin() + 4), (std::vector<int32_t>{-10, -9, -8, -7}));
}

// Both axes must reach the target even when one distance is far shorter, 3 against -250; an equal
// start and target count as arrived at once.
TEST(Glide, BothAxesArriveWhateverTheirDistances) {
    GlideSteps({0, 0}, {3, -250}, &TPoint::Y);
    GlideSteps({40, 30}, {40, 30}, &TPoint::X);
    TGlide still({5, 5}, {5, 5});
    EXPECT_TRUE(still.Arrived());
}

}  // namespace
}  // namespace player
