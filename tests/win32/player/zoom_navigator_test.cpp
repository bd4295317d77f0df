// The zoom navigator as a real window under Wine: its thumbnail and layers, the selection
// following the zoom slider, dragging, the glide thread, and closing during a glide.
#include "player/ZoomNavigator.h"

#include <gtest/gtest.h>

#include <vector>

namespace player {
namespace {

// Two clearly different colours, so a pixel shows which half of the capture it comes from.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A movie picture: left half red, right half blue.
void PaintHalves(HDC dc, int width, int height) {
    // Integer halves: with width 550 each half is 275 wide, and with an odd width the right half
    // gets the extra column.
    RECT left{0, 0, width / 2, height}, right{width / 2, 0, width, height};
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
}

// The signed difference keeps working when the tick count wraps. Each wait lasts at most 10 ms, so
// the loop neither spins nor overshoots by much.
void PumpFor(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    MSG message;
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
}

// At most 500 rounds of up to 10 ms each, about five seconds. A glide that never ends then falls
// through to the assertions instead of hanging. Glide steps reach the window as messages, so they
// only advance while this loop dispatches.
void PumpWhileGliding(const TZoomNavigator& navigator) {
    MSG message;
    for (int i = 0; i < 500 && navigator.Gliding(); ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
}

// Sets MK_LBUTTON for presses and moves and no key for the release, matching a real drag.
void Press(const TZoomNavigator& navigator, UINT message, int x, int y) {
    SendMessageA(navigator.Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

class ZoomNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = CreateWindowExA(0, "STATIC", "navigator host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 200,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
    }
    // The navigator goes first, because its window is a child of host_.
    void TearDown() override {
        navigator_.reset();
        DestroyWindow(host_);
    }

    // The order matters: bounds, then parent, then the handle, then the capture size. The capture
    // size is kept so Refresh paints a picture of that size.
    TZoomNavigator& Make(int boxW, int boxH, int captureW, int captureH) {
        navigator_ = std::make_unique<TZoomNavigator>();
        navigator_->SetBounds(0, 0, boxW, boxH);
        navigator_->SetParentHandle(host_);
        navigator_->CreateHandle();
        navigator_->ResizeCapture(captureW, captureH);
        captureW_ = captureW;
        captureH_ = captureH;
        return *navigator_;
    }

    // Returns false when nothing could be drawn, as the minimised-capture test shows.
    bool Refresh(int slider) {
        return navigator_->Refresh([this](HDC dc) { PaintHalves(dc, captureW_, captureH_); }, slider);
    }

    // Paints the window into a memory bitmap rather than reading the screen, so it works although
    // the host is never shown. The bitmap covers the client rectangle only.
    COLORREF PixelAt(int x, int y) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        const RECT box = navigator_->ClientRect();
        HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PaintWindowInto(navigator_->Handle(), dc);
        const COLORREF pixel = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return pixel;
    }

    HWND host_ = nullptr;
    std::unique_ptr<TZoomNavigator> navigator_;
    int captureW_ = 0, captureH_ = 0;
};

TEST_F(ZoomNavigatorTest, SelectionFollowsTheZoomSlider) {
    // The thumbnail fits the height: 550 * 65 / 400 = 89.4, giving a width of 89. Centred in 115,
    // that is (115 - 89) / 2 = 13, so the thumbnail runs from 13 to 102.
    TZoomNavigator& navigator = Make(115, 65, 550, 400);
    const TIntRect full{0, 0, 11000, 8000};
    ASSERT_TRUE(Refresh(0));
    EXPECT_EQ(navigator.Geometry().Selection(), (TIntRect{13, 0, 102, 65}));
    EXPECT_EQ(navigator.ZoomRect(full), full);
    ASSERT_TRUE(Refresh(300));  // a quarter, 22 x 16, around the old centre (58, 32)
    // A quarter of 89 by 65 is 22 by 16. Around (58, 32) that gives a left of 58 - 11 = 47 and a
    // top of 32 - 8 = 24.
    EXPECT_EQ(navigator.Geometry().Selection(), (TIntRect{47, 24, 69, 40}));
    // The offset inside the thumbnail is scaled to the full rectangle and rounded: 34 * 11000 / 89
    // = 4202.2, 24 * 8000 / 65 = 2953.8, 22 * 11000 / 89 = 2719.1 and 16 * 8000 / 65 = 1969.2.
    EXPECT_EQ(navigator.ZoomRect(full), (TIntRect{4202, 2954, 4202 + 2719, 2954 + 1969}));
    navigator.PlaceSelection(40, 20);
    // PlaceSelection sets the top-left corner: (40 - 13) * 11000 / 89 = 3337.1 and 20 * 8000 / 65
    // = 2461.5. The size stays 2719 by 1969.
    EXPECT_EQ(navigator.ZoomRect(full), (TIntRect{3337, 2462, 6056, 4431}));
    ASSERT_TRUE(Refresh(0));
    EXPECT_EQ(navigator.ZoomRect(full), full);
}

TEST_F(ZoomNavigatorTest, ThumbnailShowsTheCaptureUnderTheShadingWithAClearHole) {
    Make(115, 65, 550, 400);
    ASSERT_TRUE(Refresh(300));  // selection (13, 0) to (35, 16), over the red half
    EXPECT_EQ(PixelAt(5, 30), TZoomNavigator::kBackground);  // margin
    // x = 20 is left of the thumbnail's middle at 13 + 44 = 57, so the capture there is red.
    EXPECT_EQ(PixelAt(20, 8), kRed);                         // the hole
    EXPECT_EQ(PixelAt(13, 0), RGB(255, 255, 255));           // the frame
    // Shading 0x6F8391 at 192/255 over red and over blue.
    EXPECT_EQ(PixelAt(20, 40), RGB((255 * 63 + 0x91 * 192 + 127) / 255, (0x83 * 192 + 127) / 255, (0x6F * 192 + 127) / 255));
    EXPECT_EQ(PixelAt(90, 40), RGB((0x91 * 192 + 127) / 255, (0x83 * 192 + 127) / 255, (255 * 63 + 0x6F * 192 + 127) / 255));
}

TEST_F(ZoomNavigatorTest, MinimisedCaptureChangesNothing) {
    TZoomNavigator& navigator = Make(115, 65, 550, 400);
    const TIntRect full{0, 0, 11000, 8000};
    // Before any refresh there is no zoom rectangle at all.
    EXPECT_FALSE(navigator.ZoomRect(full).has_value());  // nothing shown yet
    ASSERT_TRUE(Refresh(300));
    navigator.PlaceSelection(40, 20);
    const auto zoom = navigator.ZoomRect(full);
    navigator.ResizeCapture(0, 0);
    EXPECT_FALSE(Refresh(300));
    navigator.ResizeCapture(550, 0);
    EXPECT_FALSE(Refresh(300));
    // Fitting the width gives a height of 115 * 1 / 100000, which truncates to 0, so nothing is
    // drawn.
    navigator.ResizeCapture(100000, 1);  // a thumbnail 0 pixels high
    EXPECT_FALSE(Refresh(300));
    // None of the failed refreshes changed the zoom picked before them.
    EXPECT_EQ(navigator.ZoomRect(full), zoom);
}

TEST_F(ZoomNavigatorTest, DraggingTheSelectionAndPressesOutsideTheThumbnail) {
    TZoomNavigator& navigator = Make(115, 65, 550, 400);
    ASSERT_TRUE(Refresh(300));  // selection (13, 0) to (35, 16)
    Press(navigator, WM_LBUTTONDOWN, 20, 5);
    // The press at (20, 5) lies inside the selection, so the move of (30, 20) shifts it from (13,
    // 0) to (43, 20).
    Press(navigator, WM_MOUSEMOVE, 50, 25);
    EXPECT_EQ(navigator.Geometry().Selection(), (TIntRect{43, 20, 65, 36}));
    Press(navigator, WM_MOUSEMOVE, 500, 500);  // clamped into the thumbnail
    // Clamped to the thumbnail's right edge at 102 and bottom edge at 65: 102 - 22 = 80 and 65 -
    // 16 = 49.
    EXPECT_EQ(navigator.Geometry().Selection(), (TIntRect{80, 49, 102, 65}));
    Press(navigator, WM_LBUTTONUP, 500, 500);
    Press(navigator, WM_MOUSEMOVE, 20, 5);     // released: no longer dragging
    EXPECT_EQ(navigator.Geometry().Selection(), (TIntRect{80, 49, 102, 65}));
    EXPECT_FALSE(navigator.Gliding());

    Press(navigator, WM_LBUTTONDOWN, 5, 30);   // the margin left of the thumbnail
    Press(navigator, WM_LBUTTONUP, 5, 30);
    EXPECT_FALSE(navigator.Gliding());
    // Lets any queued step arrive, to show that the press in the margin started nothing.
    PumpFor(60);
    EXPECT_EQ(navigator.Geometry().Selection(), (TIntRect{80, 49, 102, 65}));
}

TEST_F(ZoomNavigatorTest, GlideMovesTenNineEightSevenPixelsAndStopsOnTheTarget) {
    // Here the thumbnail fills the box, so the quarter selection is 75 by 25 and thumbnail
    // coordinates equal box coordinates.
    TZoomNavigator& navigator = Make(300, 100, 300, 100);
    ASSERT_TRUE(Refresh(300));  // a 75 x 25 selection at (0, 0), centre round(37.5) = 38, 12
    std::vector<int> lefts;
    navigator.SetOnGlideStep([&] { lefts.push_back(navigator.Geometry().Selection().Left); });
    Press(navigator, WM_LBUTTONDOWN, 138, 12);
    Press(navigator, WM_LBUTTONUP, 138, 12);  // the glide goes on after the release
    PumpWhileGliding(navigator);
    ASSERT_GE(lefts.size(), 5u);
    // The centre moves 38 -> 48 -> 57 -> 65 -> 72; the selection's left is the centre - 37.
    EXPECT_EQ(std::vector<int>(lefts.begin(), lefts.begin() + 4), (std::vector<int>{11, 20, 28, 35}));
    // 75 / 2 is 37 in integers, so the last left is 138 - 37 = 101, with the centre exactly on the
    // target.
    EXPECT_EQ(lefts.back(), 138 - 75 / 2);
    EXPECT_EQ(navigator.Geometry().SelectionCentre().X, 138);
}

TEST_F(ZoomNavigatorTest, ClosingDuringAGlideStopsItAndLaterStepsDoNothing) {
    TZoomNavigator& navigator = Make(300, 100, 300, 100);
    ASSERT_TRUE(Refresh(300));
    int steps = 0;
    navigator.SetOnGlideStep([&] { ++steps; });
    Press(navigator, WM_LBUTTONDOWN, 290, 90);
    Press(navigator, WM_LBUTTONUP, 290, 90);
    MSG message;
    // Waits for two steps so the glide is under way but far from its target at (290, 90).
    while (steps < 2) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    navigator.Close();
    EXPECT_FALSE(navigator.Gliding());
    const TIntRect stopped = navigator.Geometry().Selection();
    const int stepsAtClose = steps;
    PumpFor(100);
    // A step sent by hand after Close must neither call the step handler nor move the selection.
    SendMessageA(navigator.Handle(), kGlideStepMessage, 150, 50);  // a step arriving after close
    EXPECT_EQ(steps, stepsAtClose);
    EXPECT_EQ(navigator.Geometry().Selection(), stopped);
    // The largest left inside the 300-wide thumbnail is 300 - 75, so a smaller left shows the
    // glide stopped early.
    EXPECT_LT(stopped.Left, 300 - 75);  // it had not arrived
}

TEST_F(ZoomNavigatorTest, DestroyingTheNavigatorDuringAGlideJoinsTheThread) {
    TZoomNavigator& navigator = Make(300, 100, 300, 100);
    ASSERT_TRUE(Refresh(300));
    Press(navigator, WM_LBUTTONDOWN, 290, 90);
    // Only the press: the glide is running when the navigator is destroyed.
    PumpFor(30);
    ASSERT_TRUE(navigator.Gliding());
    navigator_.reset();  // the window's handle goes with it
    // Lets anything still queued for the destroyed window pass. The test passes if nothing crashes
    // or hangs, which needs the destructor to join the glide thread.
    PumpFor(60);
}

}  // namespace
}  // namespace player
