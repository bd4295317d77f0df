/*
 * Tests picture placement and timing. TPictureGeometry maps the movie frame into a client area
 * under scale and align modes, zoom, pan and zoom rectangles. TFrameClock reports how many frames
 * are owed since the last take, and MakeScene with TMovieRenderer draws a scene into a target that
 * only records calls. Each test builds fresh objects, feeds the frame and client size, and
 * compares rectangles in client pixels or twips.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/FrameClock.h"
#include "runtime/PictureGeometry.h"
#include "runtime/Renderer.h"

namespace flashrt {
namespace {

// A 400 x 200 pixel movie (8000 x 4000 twips).
constexpr TRect kFrame{0, 0, 8000, 4000};

TEST(PictureGeometry, ScaleAndAlignModesPlaceTheFrame) {
    struct TCase {
        const char* Name;
        int32_t Scale;
        int32_t Align;
        TRect Expected;  // in an 800 x 800 client
    };
    // For a 400 × 200 frame in an 800 × 800 client, show all scales by min(2, 4) = 2 to 800 × 400,
    // centred at 200 to 600. No border scales by 4 to 1600 × 800, centred at -400 to 1200. No
    // scale keeps 400 × 200, centred.
    const TCase cases[] = {
        {"show all centres", kScaleShowAll, 0, {0, 200, 800, 600}},
        {"show all at the top", kScaleShowAll, kAlignTop, {0, 0, 800, 400}},
        {"show all at the bottom", kScaleShowAll, kAlignBottom, {0, 400, 800, 800}},
        {"no border fills and crops", kScaleNoBorder, 0, {-400, 0, 1200, 800}},
        {"no border at the left", kScaleNoBorder, kAlignLeft, {0, 0, 1600, 800}},
        {"exact fit stretches", kScaleExactFit, 0, {0, 0, 800, 800}},
        {"no scale keeps pixels", kScaleNoScale, 0, {200, 300, 600, 500}},
        {"no scale at the right bottom", kScaleNoScale, kAlignRight | kAlignBottom, {400, 600, 800, 800}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPictureGeometry geometry;
        geometry.SetMovieFrame(kFrame);
        geometry.SetClientSize(800, 800);
        geometry.SetScaleMode(c.Scale);
        geometry.SetAlignMode(c.Align);
        EXPECT_EQ(geometry.FrameArea(), c.Expected);
    }
}

TEST(PictureGeometry, ZoomPanAndShowAll) {
    TPictureGeometry geometry;
    geometry.SetMovieFrame(kFrame);
    geometry.SetClientSize(400, 200);
    // Zoom(50) halves the view around the centre: 8000 × 4000 becomes 4000 × 2000 about (4000,
    // 2000). The frame then shows at twice the client size, 800 × 400, centred.
    geometry.Zoom(50);
    EXPECT_EQ(geometry.View(), (TRect{2000, 1000, 6000, 3000}));
    EXPECT_EQ(geometry.FrameArea(), (TRect{-200, -100, 600, 300})) << "twice the size around the centre";

    // With 1 as the third argument the step is a percentage of the view: 50% of 4000 twips is
    // 2000. With 0 it is in pixels: a 4000-twip view over 400 pixels makes 10 twips per pixel, so
    // (-20, -10) moves by (-200, -100).
    geometry.Pan(50, 0, 1);  // half a view to the right
    EXPECT_EQ(geometry.View(), (TRect{4000, 1000, 8000, 3000}));
    geometry.Pan(100, 0, 0);  // 100 pixels = 1000 twips at this zoom, but the frame ends
    EXPECT_EQ(geometry.View(), (TRect{4000, 1000, 8000, 3000}));
    geometry.Pan(-20, -10, 0);
    EXPECT_EQ(geometry.View(), (TRect{3800, 900, 7800, 2900}));

    // A zoom rectangle is taken in twips as the view. An inverted one and a negative Zoom leave
    // the view as it was, and Zoom(0) returns to the whole frame.
    geometry.SetZoomRect(TRect{0, 0, 800, 400});
    EXPECT_EQ(geometry.View(), (TRect{0, 0, 800, 400}));
    geometry.SetZoomRect(TRect{10, 10, 5, 20});  // inverted: ignored
    EXPECT_EQ(geometry.View(), (TRect{0, 0, 800, 400}));
    geometry.Zoom(-5);
    EXPECT_EQ(geometry.View(), (TRect{0, 0, 800, 400}));
    geometry.Zoom(0);
    EXPECT_EQ(geometry.View(), kFrame);
}

TEST(PictureGeometry, AnEmptyMovieFrameOrClientGivesNoArea) {
    TPictureGeometry geometry;
    geometry.SetClientSize(100, 100);
    // With no movie frame the area is empty, and a zero client gives a zero width.
    EXPECT_EQ(geometry.FrameArea(), TRect{});
    geometry.SetMovieFrame(kFrame);
    geometry.SetClientSize(0, 0);
    EXPECT_EQ(geometry.FrameArea().Width(), 0);
}

TEST(FrameClock, CountsFramesFromTheStartAndDropsALargeBacklog) {
    TFrameClock clock;
    EXPECT_EQ(clock.Take(100), 0u) << "a stopped clock owes nothing";
    // The clock starts at 1000 ms. At 20, frames fall due every 50 ms, as the takes show: by 1180
    // three are owed, one of which was already taken, so 2 are returned. At 9000 the clock is far
    // behind, so it returns one frame and restarts from 9000.
    clock.Start(1000, 20);
    EXPECT_EQ(clock.Take(1049), 0u);
    EXPECT_EQ(clock.Take(1050), 1u);
    EXPECT_EQ(clock.Take(1180), 2u) << "a late tick catches up";
    EXPECT_EQ(clock.Take(1180), 0u);
    EXPECT_EQ(clock.Take(9000), 1u) << "seconds behind: one frame and a fresh start";
    EXPECT_EQ(clock.Take(9050), 1u);
    EXPECT_EQ(TFrameClock::IntervalMs(20), 25u);
    EXPECT_EQ(TFrameClock::IntervalMs(0), 128000u);
}

class TRecordingTarget : public TRenderTarget {
public:
    // Records each call instead of drawing, so the test can inspect what was rendered.
    void FillRect(const TRect& rect, uint32_t rgb) override { fills.push_back({rect, rgb}); }
    void DrawPixels(const TRect& rect, const uint32_t*) override { pictures.push_back(rect); }
    std::vector<TRect> pictures;
    std::vector<std::pair<TRect, uint32_t>> fills;
};

TEST(MovieRenderer, FillsThePictureWithTheBackgroundAndPlacesTheFrame) {
    TPictureGeometry geometry;
    geometry.SetMovieFrame(kFrame);
    // The client starts at (10, 20) and is 800 × 800. Show all gives (0, 200, 800, 600), which
    // offset by the origin is (10, 220, 810, 620). The background fill covers the whole client.
    const TPictureScene scene = MakeScene(geometry, 10, 20, 800, 800, 0x336699);
    EXPECT_EQ(scene.FrameArea, (TRect{10, 220, 810, 620}));
    TRecordingTarget target;
    TMovieRenderer().Render(target, scene);
    ASSERT_EQ(target.fills.size(), 1u);
    EXPECT_TRUE(target.pictures.empty()) << "no stage, no picture";
    EXPECT_EQ(target.fills[0].first, (TRect{10, 20, 810, 820}));
    EXPECT_EQ(target.fills[0].second, 0x336699u);

    TRecordingTarget empty;
    // A zero-width client draws nothing at all, not even the background.
    TMovieRenderer().Render(empty, MakeScene(geometry, 0, 0, 0, 10, 0));
    EXPECT_TRUE(empty.fills.empty());
}

}  // namespace
}  // namespace flashrt
