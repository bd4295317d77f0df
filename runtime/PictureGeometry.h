// Where the movie's frame lands in the runtime's window: the visible part of the
// movie (the view, changed by zoom and pan) mapped onto the client area under the
// scale and align modes.
#pragma once

#include <cstdint>

namespace flashrt {

// Scale modes, as ScaleMode stores them.
enum : int32_t { kScaleShowAll = 0, kScaleNoBorder = 1, kScaleExactFit = 2, kScaleNoScale = 3 };
// Align mode bits; no bit in a direction centres in that direction.
enum : int32_t { kAlignLeft = 1, kAlignRight = 2, kAlignTop = 4, kAlignBottom = 8 };

struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// Pixel = twips * Scale + Offset, per axis.
struct TPictureTransform {
    double ScaleX = 0.05, ScaleY = 0.05, OffsetX = 0, OffsetY = 0;
    TRect Map(const TRect& twips) const;
};

class TPictureGeometry {
public:
    // A new movie frame (twips) shows whole again.
    void SetMovieFrame(const TRect& frame);
    const TRect& MovieFrame() const { return frame_; }
    const TRect& View() const { return view_; }

    void SetScaleMode(int32_t mode) { scaleMode_ = mode; }
    void SetAlignMode(int32_t mode) { alignMode_ = mode; }
    void SetClientSize(int32_t width, int32_t height);

    // Zoom(percent): the view becomes percent/100 of its size around its centre
    // (below 100 magnifies); 0 shows the whole frame again. Negative does nothing.
    void Zoom(int32_t percent);
    void ShowAll() { view_ = frame_; }
    // A view in twips; an empty or inverted rectangle does nothing.
    void SetZoomRect(const TRect& view);
    // Moves the view by (x, y): pixels for mode 0, percent of the view for mode 1.
    // A view smaller than the frame stays inside it.
    void Pan(int32_t x, int32_t y, int32_t mode);

    TPictureTransform Layout() const;
    // The movie frame's rectangle in client pixels.
    TRect FrameArea() const { return Layout().Map(frame_); }

private:
    void KeepViewInsideFrame();

    TRect frame_;
    TRect view_;
    int32_t scaleMode_ = kScaleShowAll;
    int32_t alignMode_ = 0;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
};

}  // namespace flashrt
