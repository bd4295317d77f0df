/*
 * Maps movie twips to client pixels: frame_ is the movie's rectangle and view_ the part of it
 * being shown. Zoom and Pan change the view and then keep it inside the frame, while SetZoomRect
 * takes any non-empty rectangle as given. Layout turns view, client size, scale mode and alignment
 * into a scale and an offset, which Map applies to a rectangle with rounding.
 */
#include "runtime/PictureGeometry.h"

#include <algorithm>
#include <cmath>

namespace flashrt {
namespace {

// 20 twips make one pixel.
constexpr double kPixelsPerTwip = 1.0 / 20.0;
// Smallest view side after a zoom, one pixel's worth of twips.
constexpr int32_t kMinViewTwips = 20;

int32_t Round(double value) { return static_cast<int32_t>(std::lround(value)); }

// Start of content of `size` in a space of `space`, by the two align bits of one axis.
double AlignedStart(double space, double size, int32_t mode, int32_t nearBit, int32_t farBit) {
    // The near bit wins when both are set; with neither, content is centred: space 800, size 600
    // gives 100.
    if (mode & nearBit) return 0;
    if (mode & farBit) return space - size;
    return (space - size) / 2;
}

}  // namespace

TRect TPictureTransform::Map(const TRect& twips) const {
    // Edges are rounded independently, so a rectangle's pixel width can differ by one from its
    // scaled width.
    return TRect{Round(twips.Left * ScaleX + OffsetX), Round(twips.Top * ScaleY + OffsetY),
                 Round(twips.Right * ScaleX + OffsetX), Round(twips.Bottom * ScaleY + OffsetY)};
}

// Setting the frame also resets any zoom.
void TPictureGeometry::SetMovieFrame(const TRect& frame) {
    frame_ = frame;
    view_ = frame;
}

void TPictureGeometry::SetClientSize(int32_t width, int32_t height) {
    clientWidth_ = std::max(width, 0);
    clientHeight_ = std::max(height, 0);
}

void TPictureGeometry::Zoom(int32_t percent) {
    // Negative percentages are ignored and 0 shows the whole frame.
    if (percent < 0) return;
    if (percent == 0) {
        ShowAll();
        return;
    }
    // The percentage applies to the current view, so zooms compound: a 11000-twip view at 50
    // becomes 5500, which magnifies; 64-bit math avoids overflow first.
    const int64_t width = std::max<int64_t>(int64_t{view_.Width()} * percent / 100, kMinViewTwips);
    const int64_t height = std::max<int64_t>(int64_t{view_.Height()} * percent / 100, kMinViewTwips);
    const int64_t centreX = (int64_t{view_.Left} + view_.Right) / 2;
    const int64_t centreY = (int64_t{view_.Top} + view_.Bottom) / 2;
    const auto clampTwips = [](int64_t v) {
        // Clamped to half the int32 range so later widths and shifts stay representable.
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    // The right and bottom edges take the rounded-up half, so an odd size keeps its full length.
    view_ = TRect{clampTwips(centreX - width / 2), clampTwips(centreY - height / 2), clampTwips(centreX + (width + 1) / 2),
                  clampTwips(centreY + (height + 1) / 2)};
    KeepViewInsideFrame();
}

void TPictureGeometry::SetZoomRect(const TRect& view) {
    // An empty or inverted rectangle is ignored; the accepted one is not kept inside the frame.
    if (view.Right <= view.Left || view.Bottom <= view.Top) return;
    view_ = view;
}

void TPictureGeometry::Pan(int32_t x, int32_t y, int32_t mode) {
    double dx = 0, dy = 0;
    if (mode == 0) {
        const TPictureTransform layout = Layout();
        // Mode 0 moves by pixels, converted through the current scale: at 0.05 pixels per twip, 10
        // pixels is 200 twips.
        dx = x / layout.ScaleX;
        dy = y / layout.ScaleY;
    } else if (mode == 1) {
        // Mode 1 moves by a percentage of the view's size; other modes do nothing.
        dx = view_.Width() * (x / 100.0);
        dy = view_.Height() * (y / 100.0);
    } else {
        return;
    }
    // Clamping before rounding keeps the move inside int32.
    const int32_t moveX = Round(std::clamp(dx, -1e9, 1e9));
    const int32_t moveY = Round(std::clamp(dy, -1e9, 1e9));
    view_ = TRect{view_.Left + moveX, view_.Top + moveY, view_.Right + moveX, view_.Bottom + moveY};
    KeepViewInsideFrame();
}

void TPictureGeometry::KeepViewInsideFrame() {
    const auto keep = [](int32_t& low, int32_t& high, int32_t frameLow, int32_t frameHigh) {
        // A view larger than the frame on this axis is left where it is; otherwise it shifts the
        // least amount to fit: frame 0..1000 and view -100..400 become 0..500.
        if (high - low > frameHigh - frameLow) return;
        const int32_t shift = low < frameLow ? frameLow - low : (high > frameHigh ? frameHigh - high : 0);
        low += shift;
        high += shift;
    };
    keep(view_.Left, view_.Right, frame_.Left, frame_.Right);
    keep(view_.Top, view_.Bottom, frame_.Top, frame_.Bottom);
}

TPictureTransform TPictureGeometry::Layout() const {
    TPictureTransform layout;
    // An empty view keeps the transform's defaults.
    if (view_.Width() <= 0 || view_.Height() <= 0) return layout;
    const double fitX = clientWidth_ / static_cast<double>(view_.Width());
    const double fitY = clientHeight_ / static_cast<double>(view_.Height());
    switch (scaleMode_) {
    // No-border fills the client and crops, exact-fit stretches each axis separately, and the
    // default shows all of the view: view 16000x12000 in an 800x600 client gives 0.05 on both
    // axes.
    case kScaleNoBorder: layout.ScaleX = layout.ScaleY = std::max(fitX, fitY); break;
    case kScaleExactFit: layout.ScaleX = fitX; layout.ScaleY = fitY; break;
    case kScaleNoScale:
        layout.ScaleX = layout.ScaleY =
            frame_.Width() > 0 ? kPixelsPerTwip * frame_.Width() / view_.Width() : kPixelsPerTwip;
        break;
    default: layout.ScaleX = layout.ScaleY = std::min(fitX, fitY); break;
    }
    const double left = AlignedStart(clientWidth_, view_.Width() * layout.ScaleX, alignMode_, kAlignLeft, kAlignRight);
    const double top = AlignedStart(clientHeight_, view_.Height() * layout.ScaleY, alignMode_, kAlignTop, kAlignBottom);
    // The offset puts the view's top-left corner at the aligned start.
    layout.OffsetX = left - view_.Left * layout.ScaleX;
    layout.OffsetY = top - view_.Top * layout.ScaleY;
    return layout;
}

}  // namespace flashrt
