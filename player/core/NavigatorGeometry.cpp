/*
 * Fits the capture into the navigator box and keeps the selection rectangle inside it, maps the
 * selection back to movie units, and computes the glide steps.
 */
#include "player/core/NavigatorGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace player {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0 (floor -1 is odd, so
// it is raised).
int64_t RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
    return result;
}

int32_t SelectionWidth(int32_t w, int32_t p) {
    p = std::clamp(p, 0, kZoomSliderMax);
    // Example: w=200 with p=100 gives 100, and p=0 gives the full 200; the product is computed in
    // 64 bits.
    return static_cast<int32_t>(int64_t{w} * 100 / (p + 100));
}

TThumbnailRect FitCentred(int32_t boxW, int32_t boxH, int32_t pictureW, int32_t pictureH) {
    if (boxW <= 0 || boxH <= 0 || pictureW <= 0 || pictureH <= 0) return {};
    TThumbnailRect fit;
    // Cross-multiplying in 64 bits compares aspect ratios without division. Example: box 200x150
    // and picture 550x400 give 82500 >= 80000, so W=200, H=round(145.45)=145, L=0, T=2.
    if (int64_t{pictureW} * boxH >= int64_t{pictureH} * boxW) {  // as wide or wider than the box
        fit.W = boxW;
        fit.H = static_cast<int32_t>(RoundHalfEven(static_cast<double>(pictureH) * boxW / pictureW));
    } else {
        fit.H = boxH;
        fit.W = static_cast<int32_t>(RoundHalfEven(static_cast<double>(pictureW) * boxH / pictureH));
    }
    fit.L = (boxW - fit.W) / 2;
    fit.T = (boxH - fit.H) / 2;
    return fit;
}

bool TNavigatorGeometry::Refresh(int32_t boxW, int32_t boxH, int32_t captureW, int32_t captureH, int32_t p) {
    const TThumbnailRect thumbnail = FitCentred(boxW, boxH, captureW, captureH);
    if (thumbnail.W <= 0 || thumbnail.H <= 0) return false;
    thumbnail_ = thumbnail;
    aspect_ = static_cast<double>(captureH) / captureW;
    const int32_t oldW = selW_;
    const int32_t oldH = selH_;
    selW_ = player::SelectionWidth(thumbnail_.W, p);
    selH_ = static_cast<int32_t>(RoundHalfEven(selW_ * aspect_));
    // The old centre (old size and position) is kept, and the new top-left is that centre minus
    // half the new size; Place then clamps it into the new thumbnail.
    Place(static_cast<int32_t>(RoundHalfEven(oldW / 2.0 + x_)) - selW_ / 2,
          static_cast<int32_t>(RoundHalfEven(oldH / 2.0 + y_)) - selH_ / 2);
    return true;
}

void TNavigatorGeometry::Place(int32_t x, int32_t y) {
    if (x < thumbnail_.L) x = thumbnail_.L;
    // The left edge is clamped first, then the right edge; when both apply, the right clamp
    // decides.
    if (x + selW_ > thumbnail_.L + thumbnail_.W) x = thumbnail_.L + thumbnail_.W - selW_;
    if (y < thumbnail_.T) y = thumbnail_.T;
    if (y + selH_ > thumbnail_.T + thumbnail_.H) y = thumbnail_.T + thumbnail_.H - selH_;
    x_ = x;
    y_ = y;
}

std::optional<TIntRect> TNavigatorGeometry::ZoomRect(const TIntRect& full) const {
    if (thumbnail_.W <= 0 || thumbnail_.H <= 0) return std::nullopt;
    const double fullW = static_cast<double>(full.Right) - full.Left;
    const double fullH = static_cast<double>(full.Bottom) - full.Top;
    TIntRect zoom;
    zoom.Left = static_cast<int32_t>(RoundHalfEven((x_ - thumbnail_.L) * fullW / thumbnail_.W));
    zoom.Top = static_cast<int32_t>(RoundHalfEven((y_ - thumbnail_.T) * fullH / thumbnail_.H));
    // Right and Bottom are the rounded size added to the rounded origin, so the zoom width does
    // not shift with the position's rounding.
    zoom.Right = static_cast<int32_t>(RoundHalfEven(fullW * selW_ / thumbnail_.W)) + zoom.Left;
    zoom.Bottom = static_cast<int32_t>(RoundHalfEven(fullH * selH_ / thumbnail_.H)) + zoom.Top;
    return zoom;
}

bool TNavigatorGeometry::HitsSelection(int32_t x, int32_t y) const {
    // Half-open ranges: the pixel at x_ + selW_ is already outside.
    return x >= x_ && x < x_ + selW_ && y >= y_ && y < y_ + selH_;
}

bool TNavigatorGeometry::InsideThumbnail(int32_t x, int32_t y) const {
    return x >= thumbnail_.L && x < thumbnail_.L + thumbnail_.W && y >= thumbnail_.T &&
           y < thumbnail_.T + thumbnail_.H;
}

TPoint TNavigatorGeometry::SelectionCentre() const {
    return {static_cast<int32_t>(RoundHalfEven(selW_ / 2.0 + x_)), static_cast<int32_t>(RoundHalfEven(selH_ / 2.0 + y_))};
}

void TGlide::StepAxis(int32_t& current, int32_t target, int32_t& divisor) {
    // Moves 1/divisor of the remaining distance, truncated toward zero. The divisor only shrinks
    // once it exceeds that distance, so the axis lands exactly: distance 3 with divisor 4 goes 0,
    // then 1, 1, 1 while the divisor drops to 0.
    if (divisor > 0) current += (target - current) / divisor;
    if (divisor > std::abs(target - current)) --divisor;
}

TPoint TGlide::Step() {
    // Each axis has its own divisor, so x and y can reach the target on different steps.
    StepAxis(current_.X, target_.X, dx_);
    StepAxis(current_.Y, target_.Y, dy_);
    return current_;
}

}  // namespace player
