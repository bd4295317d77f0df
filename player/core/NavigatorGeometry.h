// The zoom navigator's arithmetic: where the thumbnail lies in its image box, the size and
// place of the selection, the zoom rectangle it stands for, and the glide of the selection.
// Pixel values are in the image box's coordinates; the zoom rectangle is in twips.
#pragma once

#include <cstdint>
#include <optional>

namespace player {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TIntRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TIntRect&) const = default;
};

// Left, top, width and height of the thumbnail picture inside the image box.
struct TThumbnailRect {
    int32_t L = 0;
    int32_t T = 0;
    int32_t W = 0;
    int32_t H = 0;
    bool operator==(const TThumbnailRect&) const = default;
};

constexpr int32_t kZoomSliderMax = 300;  // position p magnifies by (100 + p) percent
constexpr int32_t kZoomSliderStep = 20;  // one Zoom In or Zoom Out command

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t RoundHalfEven(double value);

// Selection width for thumbnail width `w` at zoom slider position `p`: w * 100 / (p + 100).
int32_t SelectionWidth(int32_t w, int32_t p);

// A picture of pictureW x pictureH shown centred in a box of boxW x boxH, scaled to fit with its
// proportions kept. Empty (all zero) when either has no area.
TThumbnailRect FitCentred(int32_t boxW, int32_t boxH, int32_t pictureW, int32_t pictureH);

class TNavigatorGeometry {
public:
    // Refresh after a new capture of captureW x captureH shown in a box of boxW x boxH at zoom
    // slider position `p`: places the thumbnail, sizes the selection and keeps its centre.
    // A capture or thumbnail without area (a minimised window) changes nothing and returns false.
    bool Refresh(int32_t boxW, int32_t boxH, int32_t captureW, int32_t captureH, int32_t p);

    // Puts the selection's top-left at (x, y), clamped into the thumbnail.
    void Place(int32_t x, int32_t y);
    // Place for a selection centre (cx, cy), the halving truncating toward zero.
    void PlaceCentre(int32_t cx, int32_t cy) { Place(cx - selW_ / 2, cy - selH_ / 2); }

    // The part of `full` (twips) the selection stands for; nothing while the thumbnail has no area.
    std::optional<TIntRect> ZoomRect(const TIntRect& full) const;

    // Left and top inclusive, right and bottom exclusive.
    bool HitsSelection(int32_t x, int32_t y) const;
    bool InsideThumbnail(int32_t x, int32_t y) const;
    TPoint SelectionCentre() const;

    const TThumbnailRect& Thumbnail() const { return thumbnail_; }
    TIntRect Selection() const { return {x_, y_, x_ + selW_, y_ + selH_}; }
    int32_t SelectionWidth() const { return selW_; }

private:
    TThumbnailRect thumbnail_;
    double aspect_ = 0;
    int32_t selW_ = 0;
    int32_t selH_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

// One glide of the selection's centre toward a target: each step moves a tenth of the remaining
// distance, and once that would be less than a pixel the divisor shrinks so that the last
// steps move one pixel each and the glide ends exactly on the target.
class TGlide {
public:
    TGlide(TPoint start, TPoint target) : current_(start), target_(target) {}
    // Moves one step and returns the new centre.
    TPoint Step();
    bool Arrived() const { return current_ == target_; }
    TPoint Current() const { return current_; }

private:
    static void StepAxis(int32_t& current, int32_t target, int32_t& divisor);

    TPoint current_;
    TPoint target_;
    int32_t dx_ = 10;
    int32_t dy_ = 10;
};

}  // namespace player
