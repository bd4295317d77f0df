/*
 * Draws the player's skin pictures in code, with each shape given as a signed distance function:
 * negative inside, positive outside and zero on the outline. The shape builders return closures
 * that Union, Intersect, Ring and Shifted combine, and a paint maps a point to a colour. Fill
 * samples a shape and a paint at each pixel centre, turns the distance into anti-aliased coverage
 * and composites premultiplied colour over the picture. The skin functions layer Fill calls in
 * order, so later calls cover earlier ones.
 */
#include "player/core/SkinPicture.h"

#include <algorithm>
#include <cmath>

namespace player {

// --- painter ---------------------------------------------------------------------

TRgba Rgb(uint32_t rgb, float alpha) {
    // Channels become floats from 0 to 1; for example, 0xFF8000 with alpha 1 gives about (1,
    // 0.502, 0, 1).
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

TRgba Mix(const TRgba& from, const TRgba& to, float t) {
    // The clamp makes gradients hold their end colours outside their span.
    t = std::clamp(t, 0.0f, 1.0f);
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

TShape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

TShape RoundRect(float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    return [=](float x, float y) {
        // The point is folded into one quadrant. Outside the inner box, the hypot of the positive
        // parts measures to its side or corner; inside, the larger negative part gives the depth.
        // Subtracting the radius then rounds the corners.
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

TShape Polygon(std::vector<std::pair<float, float>> points) {
    // Twice the signed area, from the shoelace sum; its sign gives the winding, so the normals
    // point outward for either order of points.
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        area += x0 * y1 - x1 * y0;
    }
    const float orientation = area >= 0 ? 1.0f : -1.0f;
    return [points = std::move(points), orientation](float x, float y) {
        // The result is the largest signed distance from the lines through the edges, so it is
        // negative only when the point lies inside every edge's half-plane.
        float distance = -1e9f;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& [x0, y0] = points[i];
            const auto& [x1, y1] = points[(i + 1) % points.size()];
            const float ex = x1 - x0, ey = y1 - y0, length = std::hypot(ex, ey);
            // Repeated points give zero-length edges, which are skipped.
            if (length == 0) continue;
            // Outward normal of the edge for the polygon's orientation.
            const float nx = ey / length * orientation, ny = -ex / length * orientation;
            distance = std::max(distance, (x - x0) * nx + (y - y0) * ny);
        }
        return distance;
    };
}

TShape Union(TShape a, TShape b) {
    // The minimum of the distances joins the shapes; Intersect's maximum keeps only their overlap.
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

TShape Intersect(TShape a, TShape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

TShape Ring(TShape shape, float halfWidth) {
    // Gives a band of width 2 * halfWidth centred on the outline; for example, Ring(Circle(16, 16,
    // 14), 0.8) covers radii 13.2 to 14.8.
    return [shape = std::move(shape), halfWidth](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}

TShape Segment(float x0, float y0, float x1, float y1, float halfWidth) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0, lengthSquared = dx * dx + dy * dy;
        // t is the point's projection onto the segment, clamped to its ends, which gives a
        // capsule; a zero-length segment becomes a circle.
        const float t = lengthSquared == 0 ? 0 : std::clamp(((x - x0) * dx + (y - y0) * dy) / lengthSquared, 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
    };
}

TPaint Solid(const TRgba& colour) {
    return [colour](float, float) { return colour; };
}

TPaint VerticalGradient(float top, const TRgba& topColour, float bottom, const TRgba& bottomColour) {
    // The colour depends only on y; halfway between top and bottom gives an even mix.
    return [=](float, float y) { return Mix(topColour, bottomColour, (y - top) / (bottom - top)); };
}

namespace {

struct TPremultiplied {
    float r, g, b, a;
};

// Picture pixels are read as 0xAARRGGBB, with the colour already multiplied by alpha.
TPremultiplied Unpack(uint32_t pixel) {
    return {((pixel >> 16) & 0xFF) / 255.0f, ((pixel >> 8) & 0xFF) / 255.0f, (pixel & 0xFF) / 255.0f,
            (pixel >> 24) / 255.0f};
}

uint32_t Pack(const TPremultiplied& p) {
    // Each channel is clamped, scaled and rounded to the nearest byte.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(p.a) << 24 | byte(p.r) << 16 | byte(p.g) << 8 | byte(p.b);
}

uint32_t Over(uint32_t destination, const TPremultiplied& source) {
    const TPremultiplied d = Unpack(destination);
    // Source-over in premultiplied form: the destination keeps only the share that the source
    // leaves uncovered.
    const float keep = 1.0f - source.a;
    return Pack({source.r + d.r * keep, source.g + d.g * keep, source.b + d.b * keep, source.a + d.a * keep});
}

}  // namespace

void Fill(TPicture& picture, const TShape& shape, const TPaint& paint) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            const float x = px + 0.5f, y = py + 0.5f;
            // Coverage ramps across one pixel: a distance of -0.5 or less covers fully and 0.5 or
            // more not at all, so a centre 0.2 outside the outline gets 0.3.
            const float coverage = std::clamp(0.5f - shape(x, y), 0.0f, 1.0f);
            // Every pixel of the picture is evaluated on each call, however small the shape is.
            if (coverage <= 0) continue;
            const TRgba c = paint(x, y);
            const float a = c.a * coverage;
            // The paint's alpha times the coverage is multiplied into the colour before
            // compositing.
            picture.At(px, py) = Over(picture.At(px, py), {c.r * a, c.g * a, c.b * a, a});
        }
}

void DrawOver(TPicture& target, const TPicture& source, int x, int y) {
    // Starting at max(0, -x) and stopping at the target's size clips the source on all four sides,
    // so negative offsets work.
    for (int sy = std::max(0, -y); sy < source.height && y + sy < target.height; ++sy)
        for (int sx = std::max(0, -x); sx < source.width && x + sx < target.width; ++sx)
            target.At(x + sx, y + sy) = Over(target.At(x + sx, y + sy), Unpack(source.At(sx, sy)));
}

// --- skin ------------------------------------------------------------------------

namespace {

// Palette.
const TRgba kBodyTop = Rgb(0x3D424B), kBodyBottom = Rgb(0x22252B);
const TRgba kShadow = Rgb(0x101216), kHighlight = Rgb(0xFFFFFF);
const TRgba kWellTop = Rgb(0x16181C), kWellBottom = Rgb(0x1F2227);
const TRgba kIcon = Rgb(0xD5DAE1), kIconHover = Rgb(0xFFFFFF);
const TRgba kAccentLight = Rgb(0xF8C765), kAccent = Rgb(0xF0A830), kAccentDark = Rgb(0xC97F17);
const TRgba kAccentIcon = Rgb(0x2B2116);

TRgba WithAlpha(TRgba colour, float alpha) {
    colour.a = alpha;
    return colour;
}

// A recessed area: dark gradient, shadowed top edge, a faint highlight under it.
void Well(TPicture& picture, float left, float top, float right, float bottom, float radius) {
    // The highlight sits one pixel lower, so once the body covers it only a thin line shows below
    // the bottom edge.
    Fill(picture, RoundRect(left, top + 1, right, bottom + 1, radius), Solid(WithAlpha(kHighlight, 0.08f)));
    Fill(picture, RoundRect(left, top, right, bottom, radius), VerticalGradient(top, kWellTop, bottom, kWellBottom));
    // A one-pixel ring inset by half a pixel draws the outline, darker at the top than at the
    // bottom.
    Fill(picture, Ring(RoundRect(left + 0.5f, top + 0.5f, right - 0.5f, bottom - 0.5f, radius), 0.5f),
         VerticalGradient(top, WithAlpha(kShadow, 0.9f), bottom, WithAlpha(kShadow, 0.3f)));
}

// Two triangles pointing left or right, optionally with a bar on the far side.
TShape DoubleTriangle(bool pointsRight, bool withBar) {
    const float c = 16, half = 5.5f, width = 7.5f;
    const float shift = withBar ? (pointsRight ? -1.5f : 1.5f) : 0;
    const float dir = pointsRight ? 1.0f : -1.0f;
    auto triangle = [&](float baseX) {
        return Polygon({{baseX, c - half}, {baseX, c + half}, {baseX + dir * width, c}});
    };
    // The second triangle's base sits on the first one's tip. Example: pointing right with a bar,
    // the shift is -1.5, the bases are at 7 and 14.5, the tip is at 22 and the bar spans 22.5 to
    // 25.
    const float first = c + shift - dir * width;
    TShape shape = Union(triangle(first), triangle(first + dir * width));
    if (withBar) {
        const float barX = pointsRight ? c + shift + width + 0.5f : c + shift - width - 3.0f;
        shape = Union(shape, RoundRect(barX, c - half, barX + 2.5f, c + half, 0.8f));
    }
    return shape;
}

TShape GlyphShape(TGlyph glyph) {
    switch (glyph) {
    case TGlyph::Rewind: return DoubleTriangle(false, true);
    case TGlyph::Back: return DoubleTriangle(false, false);
    case TGlyph::Stop: return RoundRect(11, 11, 21, 21, 1.5f);
    case TGlyph::Play: return Polygon({{12.5f, 9.5f}, {12.5f, 22.5f}, {23.0f, 16.0f}});
    case TGlyph::Pause: return Union(RoundRect(11, 10, 14.5f, 22, 1), RoundRect(17.5f, 10, 21, 22, 1));
    case TGlyph::Forward: return DoubleTriangle(true, false);
    case TGlyph::End: return DoubleTriangle(true, true);
    }
    // Reached only for a value outside the enumerators; a zero-radius circle at the origin is
    // farther than half a pixel from every pixel centre, so it draws nothing.
    return Circle(0, 0, 0);
}

bool IsPrimary(TGlyph glyph) { return glyph == TGlyph::Play || glyph == TGlyph::Pause; }

TShape Shifted(TShape shape, float dx, float dy) {
    // Evaluating the shape at (x - dx, y - dy) moves it by (+dx, +dy).
    return [shape = std::move(shape), dx, dy](float x, float y) { return shape(x - dx, y - dy); };
}

}  // namespace

TPicture TransportButton(TGlyph glyph, TButtonState state) {
    TPicture picture(skin::kTransportSize, skin::kTransportSize);
    const float c = 16;
    // Play and Pause are the primary glyphs; they get the accent face and dark ink.
    const bool primary = IsPrimary(glyph), hover = state == TButtonState::Hover,
               pressed = state == TButtonState::Pressed;
    // Drop shadow and rim.
    Fill(picture, Circle(c, c + 0.8f, 15.2f), Solid(WithAlpha(kShadow, 0.55f)));
    Fill(picture, Circle(c, c, 15.0f), Solid(WithAlpha(kShadow, 0.9f)));
    // Face.
    TRgba top = primary ? kAccentLight : Rgb(0x545B66), bottom = primary ? kAccentDark : Rgb(0x2B2F36);
    if (hover) {
        top = Mix(top, kHighlight, 0.15f);
        bottom = Mix(bottom, kHighlight, 0.08f);
    }
    // Swapping the gradient's ends makes the pressed face look sunken.
    if (pressed) std::swap(top, bottom);
    Fill(picture, Circle(c, c, 14.0f), VerticalGradient(2, top, 30, bottom));
    // Glossy upper edge, and the accent ring while the pointer is over the button.
    if (!pressed)
        Fill(picture, Ring(Circle(c, c, 13.5f), 0.6f),
             VerticalGradient(2, WithAlpha(kHighlight, 0.45f), 18, WithAlpha(kHighlight, 0.0f)));
    // The hover ring is drawn only on grey buttons, since the primary face is already in the
    // accent colour.
    if (hover && !primary) Fill(picture, Ring(Circle(c, c, 14.0f), 0.8f), Solid(WithAlpha(kAccent, 0.9f)));
    // Glyph, pressed a half pixel down.
    const TShape shape = Shifted(GlyphShape(glyph), 0, pressed ? 0.6f : 0);
    TRgba ink = primary ? kAccentIcon : (pressed ? kAccent : (hover ? kIconHover : kIcon));
    // The shadow copy, one pixel lower, is drawn first, so the ink covers all of it except its
    // lower edge.
    if (!primary) Fill(picture, Shifted(shape, 0, 1), Solid(WithAlpha(kShadow, 0.6f)));
    Fill(picture, shape, Solid(ink));
    return picture;
}

TPicture SoundButton(bool soundOn, TButtonState state) {
    TPicture picture(skin::kSoundWidth, skin::kSoundHeight);
    const bool hover = state == TButtonState::Hover, pressed = state == TButtonState::Pressed;
    // In the idle state there is no background, only the glyph.
    if (hover || pressed)
        Fill(picture, RoundRect(1, 1, 23, 19, 4),
             Solid(pressed ? WithAlpha(kShadow, 0.45f) : WithAlpha(kHighlight, 0.10f)));
    const float dy = pressed ? 0.5f : 0;
    const TShape speaker = Union(RoundRect(5, 8 + dy, 8.5f, 12 + dy, 0.6f),
                                 Polygon({{7.5f, 8 + dy}, {12, 4.5f + dy}, {12, 15.5f + dy}, {7.5f, 12 + dy}}));
    TShape mark;
    if (soundOn) {
        auto arc = [dy](float radius, float from) {
            // The half-plane x > from keeps only the right part of each circle, which gives two
            // arcs around (11, 10 + dy).
            return Intersect(Ring(Circle(11.0f, 10 + dy, radius), 0.75f), [from](float x, float) { return from - x; });
        };
        mark = Union(arc(3.8f, 13.5f), arc(6.8f, 14.0f));
    } else {
        mark = Union(Segment(14, 7.5f + dy, 19, 12.5f + dy, 0.9f), Segment(14, 12.5f + dy, 19, 7.5f + dy, 0.9f));
    }
    const TRgba ink = pressed ? kAccent : (hover ? kIconHover : kIcon);
    const TShape whole = Union(speaker, mark);
    Fill(picture, Shifted(whole, 0, 1), Solid(WithAlpha(kShadow, 0.6f)));
    Fill(picture, speaker, Solid(ink));
    // When muted, the cross is mixed 70 percent toward a second colour, while the speaker keeps
    // the ink.
    Fill(picture, mark, Solid(soundOn ? ink : Mix(ink, Rgb(0xE0604A), 0.7f)));
    return picture;
}

float SliderThumbCentre(int width, float fraction) {
    constexpr float kMargin = 7.5f;
    // The thumb travels width - 15 pixels between margins of 7.5 pixels. Example: width 115 and
    // fraction 0.5 give 7.5 + 0.5 * 100 = 57.5.
    return kMargin + std::clamp(fraction, 0.0f, 1.0f) * std::max(0.0f, width - 2 * kMargin);
}

float SliderFractionAt(int width, float x) {
    constexpr float kMargin = 7.5f;
    const float travel = width - 2 * kMargin;
    // Inverse of SliderThumbCentre: x = 57.5 at width 115 gives 0.5, and a slider with no travel
    // reports 0.
    return travel <= 0 ? 0.0f : std::clamp((x - kMargin) / travel, 0.0f, 1.0f);
}

TPicture SliderPicture(int width, float fraction, TButtonState thumbState) {
    TPicture picture(width, skin::kSliderHeight);
    // right is at least 4, so even a very narrow picture keeps a groove.
    const float right = std::max(4.0f, width - 2.0f), thumb = SliderThumbCentre(width, fraction);
    // Groove with the accent fill up to the thumb.
    Fill(picture, RoundRect(2, 6.5f, right, 10.5f, 2), Solid(WithAlpha(kHighlight, 0.10f)));
    Fill(picture, RoundRect(2, 5.5f, right, 9.5f, 2), Solid(Rgb(0x121417)));
    if (thumb > 4)
        Fill(picture, RoundRect(2, 5.5f, thumb, 9.5f, 2), VerticalGradient(5.5f, kAccentLight, 9.5f, kAccentDark));
    // Thumb.
    const bool hover = thumbState == TButtonState::Hover, pressed = thumbState == TButtonState::Pressed;
    Fill(picture, Circle(thumb, 8.3f, 6.4f), Solid(WithAlpha(kShadow, 0.6f)));
    TRgba top = Rgb(0xF5F7F9), bottom = Rgb(0xAEB5BF);
    // Swapping the thumb's gradient makes a pressed thumb look sunken.
    if (pressed) std::swap(top, bottom);
    Fill(picture, Circle(thumb, 7.5f, 6.0f), VerticalGradient(1.5f, top, 13.5f, bottom));
    // The accent dot grows from radius 2 to 2.6 on hover or press.
    Fill(picture, Circle(thumb, 7.5f, hover || pressed ? 2.6f : 2.0f), Solid(kAccent));
    return picture;
}

TPicture PanelBackground(int width) {
    using namespace skin;
    TPicture picture(width, kPanelHeight);
    const float w = static_cast<float>(width), h = kPanelHeight;
    // The body rectangle overhangs every side by one pixel, so no anti-aliased edge shows.
    Fill(picture, RoundRect(-1, -1, w + 1, h + 1, 0), VerticalGradient(0, kBodyTop, h, kBodyBottom));
    // Edge against the movie above: a dark line and a soft highlight.
    Fill(picture, RoundRect(-1, 0, w + 1, 1, 0), Solid(kShadow));
    Fill(picture, RoundRect(-1, 1, w + 1, 2, 0), Solid(WithAlpha(kHighlight, 0.16f)));

    // Transport area: a well behind the progress slider.
    const float controlsLeft = kLeftWidth, controlsRight = controlsLeft + kControlsWidth;
    Well(picture, controlsLeft + 2, 17, controlsRight - 2, 54, 7);
    // Separator: an engraved line.
    const float separatorX = controlsRight + kSeparatorWidth / 2.0f;
    Fill(picture, RoundRect(separatorX - 1, 14, separatorX, h - 14, 0), Solid(WithAlpha(kShadow, 0.9f)));
    Fill(picture, RoundRect(separatorX, 14, separatorX + 1, h - 14, 0), Solid(WithAlpha(kHighlight, 0.09f)));
    // Details panel.
    const float detailsLeft = controlsRight + kSeparatorWidth, detailsRight = w - kRightWidth;
    // The details well is drawn only when more than 12 pixels lie between the separator and the
    // navigator column.
    if (detailsRight - detailsLeft > 12) Well(picture, detailsLeft + 2, 11, detailsRight - 4, h - 11, 7);
    // Navigator: a bezel around the thumbnail and a magnifier before the zoom slider.
    const float navigator = w - kRightWidth;
    // The navigator parts are placed from the picture's right edge, so they stay fixed against it
    // as the width changes.
    Well(picture, navigator + 19, 32, navigator + 140, 104, 5);
    // The magnifier is a ring for the lens and a short segment for the handle.
    Fill(picture, Union(Ring(Circle(navigator + 8.5f, 113, 3.6f), 0.9f), Segment(navigator + 11.2f, 115.8f, navigator + 14.5f, 119, 1.2f)),
         Solid(kIcon));
    return picture;
}

}  // namespace player
