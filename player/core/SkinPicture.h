// The control panel's skin, drawn in code: a small anti-aliased painter over
// premultiplied 32-bit pictures, and the pictures of the panel (backgrounds,
// transport and sound buttons in their normal, hover and pressed states, slider
// track and thumb). Pixels are 0xAARRGGBB with premultiplied colour, which is the
// byte order of a 32-bit top-down Windows DIB.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace player {

struct TPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // row-major, top row first

    TPicture() = default;
    TPicture(int w, int h) : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(size_t(width) * height, 0) {}
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
};

struct TRgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
};
TRgba Rgb(uint32_t rgb, float alpha = 1.0f);  // from 0xRRGGBB
TRgba Mix(const TRgba& from, const TRgba& to, float t);

// Signed distance in pixels: negative inside the shape.
using TShape = std::function<float(float x, float y)>;
// Colour of the paint at a point.
using TPaint = std::function<TRgba(float x, float y)>;

TShape Circle(float cx, float cy, float radius);
TShape RoundRect(float left, float top, float right, float bottom, float radius);
// A convex polygon given clockwise or counter-clockwise.
TShape Polygon(std::vector<std::pair<float, float>> points);
TShape Union(TShape a, TShape b);
TShape Ring(TShape shape, float halfWidth);  // the outline of a shape
TShape Intersect(TShape a, TShape b);
// A line from (x0, y0) to (x1, y1) with round ends, `halfWidth` either side.
TShape Segment(float x0, float y0, float x1, float y1, float halfWidth);

TPaint Solid(const TRgba& colour);
TPaint VerticalGradient(float top, const TRgba& topColour, float bottom, const TRgba& bottomColour);

// Paints `shape` over the picture with anti-aliased edges.
void Fill(TPicture& picture, const TShape& shape, const TPaint& paint);
// Places `source` over `target` with its top-left at (x, y), clipped to `target`.
void DrawOver(TPicture& target, const TPicture& source, int x, int y);

// --- the skin ------------------------------------------------------------------

enum class TButtonState : uint8_t { Normal, Hover, Pressed };
enum class TGlyph : uint8_t { Rewind, Back, Stop, Play, Pause, Forward, End };

namespace skin {
constexpr int kPanelHeight = 133;
constexpr int kLeftWidth = 13, kControlsWidth = 283, kSeparatorWidth = 13, kRightWidth = 156;
constexpr int kTransportSize = 32;
constexpr int kSoundWidth = 24, kSoundHeight = 20;
constexpr int kSliderHeight = 15;
// Text colours of the details panel (0xRRGGBB).
constexpr uint32_t kCaptionText = 0x8E98A6, kValueText = 0xF2B54A, kNameText = 0xE8EBEF;
}  // namespace skin

// The whole panel background for a panel `width` pixels wide: the left piece, the
// transport area, the separator, the details panel filling the middle and the
// navigator's piece at the right edge.
TPicture PanelBackground(int width);
TPicture TransportButton(TGlyph glyph, TButtonState state);
TPicture SoundButton(bool soundOn, TButtonState state);
// A slider `width` wide with its thumb at `fraction` (0..1) of the track; the part
// left of the thumb is filled with the accent colour.
TPicture SliderPicture(int width, float fraction, TButtonState thumbState);
// Where the thumb's centre lies for a fraction, and the inverse (for dragging).
float SliderThumbCentre(int width, float fraction);
float SliderFractionAt(int width, float x);

}  // namespace player
