/*
 * Rasterizes shapes, morph shapes, static text and edit text into a premultiplied 32-bit frame
 * with AGG. BeginFrame sizes and clears the frame and drops the caches when the movie serial
 * changes. Each draw flattens the geometry to polylines, which are cached per key, and turns its
 * fill styles into colours or span generators. Fills then go through a compound rasterizer, and
 * strokes are drawn after them as non-zero polygon unions. Between BeginMask and EndMask, draws go
 * to a scratch buffer whose alpha becomes a coverage mask on a stack. Later draws are clipped by
 * the innermost mask until PopMask.
 */
#include "runtime/ShapeRenderer.h"

#include <agg2/agg_alpha_mask_u8.h>
#include <agg2/agg_pixfmt_amask_adaptor.h>
#include <agg2/agg_pixfmt_rgba.h>
#include <agg2/agg_rasterizer_compound_aa.h>
#include <agg2/agg_rasterizer_scanline_aa.h>
#include <agg2/agg_renderer_base.h>
#include <agg2/agg_renderer_scanline.h>
#include <agg2/agg_rendering_buffer.h>
#include <agg2/agg_scanline_bin.h>
#include <agg2/agg_scanline_u.h>
#include <agg2/agg_span_allocator.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "runtime/BitmapDecoder.h"

namespace flashrt {
namespace {

using TPixfmt = agg::pixfmt_bgra32_pre;
using TMask = agg::amask_no_clip_gray8;
using TMaskedPixfmt = agg::pixfmt_amask_adaptor<TPixfmt, TMask>;

// Gradient squares span this many twips each way from their centre.
constexpr double kGradientHalfSize = 16384;

// Rounds each channel to the nearest premultiplied value: red 200 at alpha 128 gives (25600 + 127)
// / 255 = 100.
agg::rgba8 Premultiply(uint32_t argb) {
    const unsigned a = argb >> 24;
    auto scale = [a](unsigned c) { return agg::int8u((c * a + 127) / 255); };
    return agg::rgba8(scale((argb >> 16) & 0xFF), scale((argb >> 8) & 0xFF), scale(argb & 0xFF), agg::int8u(a));
}

// Each of the four 8-bit channels is interpolated on its own and rounded, so channel 0x00 to 0xFF
// at t = 0.5 gives lround(127.5) = 128.
uint32_t Lerp(uint32_t from, uint32_t to, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        out |= uint32_t(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// All six components are interpolated linearly; DrawMorph uses this to blend fill matrices.
TMatrix Lerp(const TMatrix& a, const TMatrix& b, double t) {
    return TMatrix{Lerp(a.A, b.A, t), Lerp(a.B, b.B, t), Lerp(a.C, b.C, t),
                   Lerp(a.D, b.D, t), Lerp(a.Tx, b.Tx, t), Lerp(a.Ty, b.Ty, t)};
}

// Cover values of a scanline rounded to all or nothing: edges drawn without
// anti-aliasing for the low quality setting.
class TAliasedScanline : public agg::scanline_u8 {
public:
    // Cover 128 or more becomes full and anything less becomes none, so a cell at cover 127 is
    // dropped entirely.
    void add_cell(int x, unsigned cover) { agg::scanline_u8::add_cell(x, cover >= 128 ? 255 : 0); }
    void add_span(int x, unsigned len, unsigned cover) { agg::scanline_u8::add_span(x, len, cover >= 128 ? 255 : 0); }
};

// A shape's runs flattened to polylines (twips) at a tolerance: curves become
// as many segments as keep them within the tolerance of the true curve.
struct TFlatPaths {
    struct TRun {
        // Style numbers are 1-based, and zero means no style on that side, as Fill and Stroke read
        // them.
        uint32_t Fill0 = 0, Fill1 = 0, Line = 0;
        std::vector<TPoint> Points;
    };
    // Zero means never flattened, which makes PathsFor flatten on first use.
    double Tolerance = 0;
    std::vector<TRun> Runs;
};

// Segments per curve are bounded, so damaged control points cost little.
constexpr int kMaxCurveSegments = 64;

// `from` is taken by value: it is often the last point of `out` itself.
void AppendQuadratic(const TPoint from, const TPoint& control, const TPoint& to, double tolerance,
                     std::vector<TPoint>& out) {
    // A quadratic split into n equal steps strays at most |from - 2 control + to| / (8 n^2).
    const double dx = from.X - 2 * control.X + to.X, dy = from.Y - 2 * control.Y + to.Y;
    // The length of the second difference, which the error bound above scales with.
    const double bend = std::sqrt(dx * dx + dy * dy);
    // Example: bend 800 twips at tolerance 5 gives ceil(sqrt(800 / 40)) = ceil(4.47) = 5 steps.
    const double wanted = std::ceil(std::sqrt(bend / (8 * tolerance)));
    // A zero tolerance or non-finite points make `wanted` infinite or NaN; that case falls back to
    // one straight step.
    const int steps = std::isfinite(wanted) ? std::clamp(int(wanted), 1, kMaxCurveSegments) : 1;
    // Steps start at t = 1/steps because the t = 0 point is `from`, already the last point of
    // `out`, so no vertex is duplicated.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        out.push_back(TPoint{u * u * from.X + 2 * u * t * control.X + t * t * to.X,
                             u * u * from.Y + 2 * u * t * control.Y + t * t * to.Y});
    }
}

// Rebuilds `flat` from scratch. Each non-empty path becomes one run that starts at its first
// point. A point flagged IsControl is the control of a quadratic whose end is the following point.
void Flatten(const TShapeGeometry& geometry, double tolerance, TFlatPaths& flat) {
    flat.Tolerance = tolerance;
    flat.Runs.clear();
    for (const TShapePath& path : geometry.Paths) {
        // An empty path yields no run at all.
        if (path.Points.empty()) continue;
        TFlatPaths::TRun run{path.Fill0, path.Fill1, path.Line, {path.Points[0]}};
        for (size_t i = 1; i < path.Points.size(); ++i) {
            // A control flag on the final point has no end point to pair with, so that point is
            // kept as a plain vertex.
            if (path.IsControl[i] && i + 1 < path.Points.size()) {
                // The curve starts at the run's current last point, which is the previous vertex
                // or the end of the previous curve.
                AppendQuadratic(run.Points.back(), path.Points[i], path.Points[i + 1], tolerance, run.Points);
                // Skips the end point, which the curve has already appended.
                ++i;
            } else {
                run.Points.push_back(path.Points[i]);
            }
        }
        flat.Runs.push_back(std::move(run));
    }
}

// Twips per frame pixel under `matrix` (its mean scale), for flattening tolerances.
double TwipsPerPixel(const TMatrix& matrix) {
    // The square root of |det| is the geometric mean scale. At 0.05 pixels per twip both ways, det
    // is 0.0025, scale is 0.05, and the result is 20 twips per pixel.
    const double scale = std::sqrt(std::fabs(matrix.A * matrix.D - matrix.B * matrix.C));
    // A degenerate matrix gives a huge tolerance, so every curve flattens to a single step.
    return scale > 1e-9 ? 1 / scale : 1e9;
}

// Curves stay within a quarter pixel of the true curve.
constexpr double kFlatteningPixels = 0.25;

// ---- Fill styles ------------------------------------------------------------

// One fill style made ready for a draw: the colour, or what generates spans of
// a gradient or bitmap in frame pixels.
struct TPreparedFill {
    // The defaults are Solid with a fully transparent colour; PrepareFill leaves a fill this way
    // when it cannot prepare it, so the fill shows nothing.
    enum class TKind : uint8_t { Solid, Linear, Radial, Bitmap } Kind = TKind::Solid;
    agg::rgba8 Color{0, 0, 0, 0};
    TMatrix Inverse;  // frame pixel to gradient square or bitmap pixel
    // 256 premultiplied colours, indexed by gradient position 0..255.
    agg::rgba8 Lut[256];
    std::shared_ptr<const TBitmapPixels> Bitmap;
    // Smooth selects bilinear sampling instead of nearest texel.
    bool Repeat = false, Smooth = false;
    TColorTransform Transform;
    // When false, bitmap spans skip the per-pixel colour transform.
    bool Transformed = false;
};

// Colours between stops are interpolated; where stops share a ratio the last of
// them holds from that ratio on.
void BuildGradientLut(const TFillStyle& fill, const TColorTransform& transform, agg::rgba8* lut) {
    // Called only with at least one stop, because PrepareFill checks for that. `after` only moves
    // forward, so stops are read in ascending ratio order.
    const auto& stops = fill.Stops;
    size_t after = 0;  // the first stop beyond the ratio
    for (int i = 0; i < 256; ++i) {
        while (after < stops.size() && stops[after].Ratio <= i) ++after;
        uint32_t color;
        // Before the first stop's ratio, the first colour holds.
        if (after == 0) {
            color = stops.front().Color;
        } else if (after == stops.size()) {
            color = stops.back().Color;
        } else {
            const TGradientStop& a = stops[after - 1];
            const TGradientStop& b = stops[after];
            // Here a.Ratio <= i < b.Ratio, so the divisor is never zero. With stops at 0 and 255,
            // i = 51 gives t = 51 / 255 = 0.2.
            color = Lerp(a.Color, b.Color, double(i - a.Ratio) / (b.Ratio - a.Ratio));
        }
        // The colour transform is applied once per entry, so gradient spans need no per-pixel
        // transform.
        lut[i] = Premultiply(transform.Apply(color));
    }
}

// Repeat wraps with a true modulo: x = -1 at width 8 gives -1 % 8 = -1, then 7. Without repeat,
// coordinates clamp to the edge texel.
agg::rgba8 Sample(const TBitmapPixels& bitmap, int x, int y, bool repeat) {
    if (repeat) {
        x %= bitmap.Width;
        y %= bitmap.Height;
        if (x < 0) x += bitmap.Width;
        if (y < 0) y += bitmap.Height;
    } else {
        x = std::clamp(x, 0, bitmap.Width - 1);
        y = std::clamp(y, 0, bitmap.Height - 1);
    }
    // Pixels are read row-major as ARGB words, and their channels are copied into rgba8 without
    // premultiplying.
    const uint32_t p = bitmap.Pixels[size_t(y) * size_t(bitmap.Width) + size_t(x)];
    return agg::rgba8(agg::int8u(p >> 16), agg::int8u(p >> 8), agg::int8u(p), agg::int8u(p >> 24));
}

// Texel and gradient positions bounded before they become integers: a matrix from
// the movie may put a pixel billions of texels away (NaN goes to the low end).
double Bounded(double value, double low, double high) { return value >= low ? std::min(value, high) : low; }
constexpr double kFarthestTexel = 1e9;
// Floors rather than truncating, so -0.5 maps to texel -1, not 0.
int TexelOf(double position) { return int(std::floor(Bounded(position, -kFarthestTexel, kFarthestTexel))); }
// Maps 0..1 to the nearest entry (0.5 gives 128). Values outside are clamped, so a gradient pads
// with its end colours.
int GradientIndex(double t) { return int(Bounded(t * 255 + 0.5, 0.0, 255.0)); }

agg::rgba8 SampleSmooth(const TBitmapPixels& bitmap, double u, double v, bool repeat) {
    // Shifting by half a texel puts texel centres on integers: u = 3.5 reads texel 3 alone, with
    // tx = 0.
    u = Bounded(u - 0.5, -kFarthestTexel, kFarthestTexel);
    v = Bounded(v - 0.5, -kFarthestTexel, kFarthestTexel);
    const double fu = std::floor(u), fv = std::floor(v);
    const int x = int(fu), y = int(fv);
    const double tx = u - fu, ty = v - fv;
    const agg::rgba8 p[4] = {Sample(bitmap, x, y, repeat), Sample(bitmap, x + 1, y, repeat),
                             Sample(bitmap, x, y + 1, repeat), Sample(bitmap, x + 1, y + 1, repeat)};
    // The four bilinear weights sum to one, so each channel sum stays within 0..255.
    const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    double r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        r += p[i].r * w[i];
        g += p[i].g * w[i];
        b += p[i].b * w[i];
        a += p[i].a * w[i];
    }
    return agg::rgba8(agg::int8u(r + 0.5), agg::int8u(g + 0.5), agg::int8u(b + 0.5), agg::int8u(a + 0.5));
}

// Converts the premultiplied colour back to straight colour, applies the transform and
// premultiplies again.
agg::rgba8 TransformPremultiplied(const agg::rgba8& c, const TColorTransform& transform) {
    // A fully transparent pixel stays as it is unless the transform adds alpha.
    if (c.a == 0 && transform.Add[3] <= 0) return c;
    // Un-premultiplies with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199.
    auto straight = [&c](unsigned v) { return c.a == 0 ? 0u : std::min(255u, (v * 255 + c.a / 2) / c.a); };
    const uint32_t argb = (uint32_t(c.a) << 24) | (straight(c.r) << 16) | (straight(c.g) << 8) | straight(c.b);
    return Premultiply(transform.Apply(argb));
}

// The style handler the compound renderer asks for colours and spans.
class TStyleHandler {
public:
    // Keeps a reference to the fills; the style numbers the compound rasterizer passes in are
    // zero-based indices into it, because Fill subtracts one.
    explicit TStyleHandler(std::vector<TPreparedFill>& fills) : fills_(fills) {}

    // For a solid style, AGG fills with color() and does not call generate_span.
    bool is_solid(unsigned style) const { return fills_[style].Kind == TPreparedFill::TKind::Solid; }
    const agg::rgba8& color(unsigned style) const { return fills_[style].Color; }

    void generate_span(agg::rgba8* span, int x, int y, unsigned len, unsigned style) {
        const TPreparedFill& fill = fills_[style];
        // Each span starts at the centre of its first pixel, mapped back into gradient or bitmap
        // space.
        const TPoint start = fill.Inverse.Apply(TPoint{x + 0.5, y + 0.5});
        double u = start.X, v = start.Y;
        // Moving one pixel in x is taken as adding Inverse.A to u and Inverse.B to v, so the
        // affine map is stepped instead of applied per pixel.
        const double du = fill.Inverse.A, dv = fill.Inverse.B;
        for (unsigned i = 0; i < len; ++i, u += du, v += dv) span[i] = Generate(fill, u, v);
    }

private:
    static agg::rgba8 Generate(const TPreparedFill& fill, double u, double v) {
        switch (fill.Kind) {
        case TPreparedFill::TKind::Linear: {
            // The gradient square spans ±16384 along u, so u = 0 gives t = 0.5 and index 128.
            const double t = (u + kGradientHalfSize) / (2 * kGradientHalfSize);
            return fill.Lut[GradientIndex(t)];
        }
        case TPreparedFill::TKind::Radial: {
            // Distance from the centre over the half size: (8192, 0) gives 0.5, and anything past
            // the circle takes the last entry.
            const double t = std::sqrt(u * u + v * v) / kGradientHalfSize;
            return fill.Lut[GradientIndex(t)];
        }
        case TPreparedFill::TKind::Bitmap: {
            const TBitmapPixels& bitmap = *fill.Bitmap;
            const agg::rgba8 c = fill.Smooth ? SampleSmooth(bitmap, u, v, fill.Repeat)
                                             : Sample(bitmap, TexelOf(u), TexelOf(v), fill.Repeat);
            return fill.Transformed ? TransformPremultiplied(c, fill.Transform) : c;
        }
        // Solid, and any fill that failed preparation, falls through to the plain colour.
        case TPreparedFill::TKind::Solid: break;
        }
        return fill.Color;
    }

    std::vector<TPreparedFill>& fills_;
};

// Rejects a non-finite or nearly zero determinant; `inverse` is untouched when this returns false.
bool InvertibleInto(const TMatrix& m, TMatrix& inverse) {
    const double det = m.A * m.D - m.B * m.C;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    inverse = m.Inverted();
    return true;
}

// Maps the fill through matrix * fill.Matrix into frame pixels. When stops are missing, the matrix
// is singular or the bitmap is missing or undecodable, the result stays a transparent Solid.
TPreparedFill PrepareFill(const TFillStyle& fill, const TMatrix& matrix, const TColorTransform& transform,
                          const TMovieModel& movie, bool antialias) {
    TPreparedFill prepared;
    switch (fill.Type) {
    case TFillStyle::TType::Solid: prepared.Color = Premultiply(transform.Apply(fill.Color)); break;
    case TFillStyle::TType::LinearGradient:
    case TFillStyle::TType::RadialGradient:
    case TFillStyle::TType::FocalGradient:
        // Focal gradients share the radial path, because only LinearGradient selects Linear.
        if (fill.Stops.empty() || !InvertibleInto(matrix * fill.Matrix, prepared.Inverse)) break;
        prepared.Kind = fill.Type == TFillStyle::TType::LinearGradient ? TPreparedFill::TKind::Linear
                                                                       : TPreparedFill::TKind::Radial;
        BuildGradientLut(fill, transform, prepared.Lut);
        break;
    case TFillStyle::TType::Bitmap: {
        // A missing id, or a character that is not a bitmap, gives null.
        const auto* bitmap = dynamic_cast<const TBitmapDef*>(movie.Character(fill.BitmapId));
        if (bitmap == nullptr) break;
        prepared.Bitmap = DecodeBitmap(*bitmap);
        // Resetting the bitmap keeps a failed fill a plain Solid that holds no pixels.
        if (!prepared.Bitmap || !InvertibleInto(matrix * fill.Matrix, prepared.Inverse)) {
            prepared.Bitmap.reset();
            break;
        }
        prepared.Kind = TPreparedFill::TKind::Bitmap;
        prepared.Repeat = fill.Repeat;
        // Smoothing is used only when anti-aliasing is on.
        prepared.Smooth = fill.Smoothed && antialias;
        prepared.Transform = transform;
        prepared.Transformed = !transform.IsIdentity();
        break;
    }
    }
    return prepared;
}

double StrokeWidthPixels(uint16_t widthTwips, const TMatrix& matrix) {
    const double scale = std::sqrt(std::fabs(matrix.A * matrix.D - matrix.B * matrix.C));
    return std::max(1.0, widthTwips * scale);
}

// ---- Edit text layout ----------------------------------------------------------

void AppendUtf8(const std::string& text, size_t& i, std::u16string& out) {
    // Decodes one UTF-8 sequence starting at i and leaves i after it.
    const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte gives the number of continuation bytes expected; a byte below 0xC0 is taken as
    // its own code.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask keeps the lead's payload bits: 0x1F for one continuation, 0x0F for two, 0x07 for
    // three.
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t k = i + 1;
    // Decoding stops early at the end of the text or at a byte that is not a continuation, keeping
    // the bits gathered so far.
    for (; extra > 0 && k < text.size() && (byte(k) & 0xC0) == 0x80; --extra, ++k) code = (code << 6) | (byte(k) & 0x3F);
    i = k;
    // A code above 0xFFFF becomes '?' rather than a surrogate pair.
    out.push_back(code > 0xFFFF ? u'?' : char16_t(code));
}

// Strips tags and turns any tag starting with "br", and "/p", into a newline. It decodes the
// listed entities and keeps any other '&' literally.
std::string WithoutMarkup(const std::string& html) {
    std::string out;
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const size_t end = html.find('>', i);
            // A '<' with no closing '>' ends the text there.
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            std::transform(tag.begin(), tag.end(), tag.begin(), [](char c) { return char(std::tolower((unsigned char)c)); });
            if (tag.rfind("br", 0) == 0 || tag == "/p") out.push_back('\n');
            i = end + 1;
        } else if (html[i] == '&') {
            static const std::pair<const char*, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&nbsp;", ' '}};
            bool matched = false;
            for (const auto& [name, c] : kEntities) {
                if (html.compare(i, std::strlen(name), name) == 0) {
                    out.push_back(c);
                    i += std::strlen(name);
                    matched = true;
                    break;
                }
            }
            if (!matched) out.push_back(html[i++]);
        } else {
            out.push_back(html[i++]);
        }
    }
    // Drops the newline a closing paragraph leaves at the end, so the text gains no empty last
    // line.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

// Always returns at least one line. "\r\n" counts as a single break, so "a\r\nb" gives two lines
// and "a\n" gives "a" and an empty line. From version 6, high-bit bytes decode as UTF-8; earlier
// versions take each byte as one code.
std::vector<std::u16string> EditTextLines(const std::string& text, bool html, uint8_t version) {
    const std::string plain = html ? WithoutMarkup(text) : text;
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < plain.size();) {
        const char c = plain[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
            lines.emplace_back();
            ++i;
        } else if (version >= 6 && (static_cast<unsigned char>(c) & 0x80)) {
            AppendUtf8(plain, i, lines.back());
        } else {
            lines.back().push_back(static_cast<unsigned char>(c));
            ++i;
        }
    }
    return lines;
}

struct TShapeRenderer::TImpl {
    int32_t width = 0, height = 0;
    bool antialias = true;
    // The movie serial that the `paths` and `morphs` caches belong to.
    uint64_t serial = 0;
    // width * height premultiplied pixels, the result Pixels() returns.
    std::vector<uint32_t> frame;
    // Masks: coverage buffers, the innermost last, and the buffer a mask is drawn in.
    std::vector<std::vector<uint8_t>> masks;
    std::vector<uint32_t> maskScratch;
    // When true, Target() is the scratch buffer, and Draw applies no mask.
    bool drawingMask = false;

    // Flattened runs keyed by the caller's pointer; one key must always stand for the same
    // geometry until the serial changes.
    std::unordered_map<const void*, TFlatPaths> paths;
    struct TMorphCache {
        uint16_t Ratio = 0;
        bool Built = false;
        TShapeGeometry Geometry;
    };
    std::unordered_map<const void*, TMorphCache> morphs;

    agg::rasterizer_compound_aa<agg::rasterizer_sl_clip_dbl> compound;
    // Clipped in floating point, as the fills: stroke points from the movie can lie far off.
    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> strokes;
    agg::scanline_u8 scanline;
    TAliasedScanline aliasedScanline;
    agg::scanline_bin binScanline;
    agg::span_allocator<agg::rgba8> spans;
    // Reused across draws so that each draw does not allocate.
    std::vector<TPreparedFill> preparedFills;

    uint32_t* Target() { return drawingMask ? maskScratch.data() : frame.data(); }

    // The runs of `geometry` flattened finely enough for `matrix`; kept per key
    // and flattened again only when the scale changes a lot.
    const TFlatPaths& PathsFor(const void* key, const TShapeGeometry& geometry, const TMatrix& matrix) {
        // The tolerance in twips: a quarter pixel times the twips per pixel.
        const double tolerance = kFlatteningPixels * TwipsPerPixel(matrix);
        TFlatPaths& flat = paths[key];
        // The cache is kept while the new tolerance stays within half to four times the old one.
        // Flattened at 5 twips, a tolerance of 2 flattens again (2 < 2.5), but 20 does not.
        if (flat.Tolerance == 0 || tolerance < flat.Tolerance / 2 || tolerance > flat.Tolerance * 4)
            Flatten(geometry, tolerance, flat);
        return flat;
    }

    template <class TBase>
    void Fill(TBase& base, const TFlatPaths& flat, std::vector<TPreparedFill>& fills, const TMatrix& matrix) {
        compound.reset();
        compound.clip_box(0, 0, width, height);
        // layer_direct renders overlapping styles in ascending style order.
        compound.layer_order(agg::layer_direct);
        bool any = false;
        for (const TFlatPaths::TRun& run : flat.Runs) {
            // Turns the 1-based style into a zero-based index. Zero or out-of-range styles become
            // -1, meaning no style on that side.
            const int left = run.Fill0 > 0 && run.Fill0 <= fills.size() ? int(run.Fill0) - 1 : -1;
            const int right = run.Fill1 > 0 && run.Fill1 <= fills.size() ? int(run.Fill1) - 1 : -1;
            // Runs with no fill on either side, or with fewer than two points, add no edges.
            if ((left < 0 && right < 0) || run.Points.size() < 2) continue;
            compound.styles(left, right);
            const TPoint first = matrix.Apply(run.Points[0]);
            compound.move_to_d(first.X, first.Y);
            for (size_t i = 1; i < run.Points.size(); ++i) {
                const TPoint p = matrix.Apply(run.Points[i]);
                compound.line_to_d(p.X, p.Y);
            }
            any = true;
        }
        // Skips rendering when no run added edges.
        if (!any) return;
        TStyleHandler handler(fills);
        if (antialias) {
            agg::render_scanlines_compound(compound, scanline, binScanline, base, spans, handler);
        } else {
            agg::render_scanlines_compound(compound, aliasedScanline, binScanline, base, spans, handler);
        }
    }

    // A polygon of the stroke, turned so that all of them wind the same way and
    // their union fills under the non-zero rule.
    void AddStrokePolygon(const TPoint* points, size_t count) {
        // Twice the signed area (shoelace); its sign gives the polygon's winding.
        double area = 0;
        for (size_t i = 0; i < count; ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % count];
            area += a.X * b.Y - b.X * a.Y;
        }
        strokes.move_to_d(points[0].X, points[0].Y);
        for (size_t k = 1; k < count; ++k) {
            // A negative area is walked backwards from the last point: with four points the order
            // is 0, 3, 2, 1.
            const TPoint& p = area >= 0 ? points[k] : points[count - k];
            strokes.line_to_d(p.X, p.Y);
        }
        strokes.close_polygon();
    }

    // A line of `width` pixels along `points` (frame pixels) with round joins and
    // caps: a quadrilateral per segment and a disc at every vertex.
    void AddStroke(const std::vector<TPoint>& points, double width) {
        // Builds each stroke as a union of polygons; Stroke fills that union with the non-zero
        // rule.
        const double half = width / 2;
        // Discs are used only above 1.5 pixels; thinner lines use lengthened quads instead.
        const bool discs = width > 1.5;
        // Roughly one disc vertex per pixel of width, clamped to 8..64, which is the size of the
        // `disc` array.
        const int discSteps = std::clamp(int(std::ceil(half * 2)), 8, 64);
        for (size_t i = 0; i < points.size(); ++i) {
            const TPoint& p = points[i];
            if (discs) {
                TPoint disc[64];
                for (int k = 0; k < discSteps; ++k) {
                    const double angle = 2 * 3.14159265358979 * k / discSteps;
                    disc[k] = TPoint{p.X + half * std::cos(angle), p.Y + half * std::sin(angle)};
                }
                AddStrokePolygon(disc, size_t(discSteps));
            }
            // The last point gets its disc but has no segment after it.
            if (i + 1 == points.size()) break;
            const TPoint& q = points[i + 1];
            const double dx = q.X - p.X, dy = q.Y - p.Y, length = std::sqrt(dx * dx + dy * dy);
            // Zero-length or NaN segments are skipped; their discs are still drawn.
            if (!(length > 1e-9)) continue;
            // The segment's normal, scaled to half the width.
            const double nx = -dy / length * half, ny = dx / length * half;
            // Without discs the ends reach half a width further, as square caps would.
            const double ex = discs ? 0 : dx / length * half, ey = discs ? 0 : dy / length * half;
            const TPoint quad[4] = {{p.X + nx - ex, p.Y + ny - ey}, {q.X + nx + ex, q.Y + ny + ey},
                                    {q.X - nx + ex, q.Y - ny + ey}, {p.X - nx - ex, p.Y - ny - ey}};
            AddStrokePolygon(quad, 4);
        }
    }

    template <class TBase>
    void Stroke(TBase& base, const TFlatPaths& flat, const TShapeGeometry& geometry, const TMatrix& matrix,
                const TColorTransform& transform) {
        if (antialias) {
            // With anti-aliasing off, the 0.5 threshold gamma makes stroke coverage all or
            // nothing.
            strokes.gamma(agg::gamma_none());
        } else {
            strokes.gamma(agg::gamma_threshold(0.5));
        }
        strokes.filling_rule(agg::fill_non_zero);
        std::vector<TPoint> points;
        // Runs of one style go to the rasterizer together, in the order they come.
        size_t i = 0;
        while (i < flat.Runs.size()) {
            const uint32_t line = flat.Runs[i].Line;
            // Style 0, or a style past the end of Lines, means the run has no stroke.
            if (line == 0 || line > geometry.Lines.size()) {
                ++i;
                continue;
            }
            const TLineStyle& style = geometry.Lines[line - 1];
            const double width = StrokeWidthPixels(style.Width, matrix);
            strokes.reset();
            // The clip box reaches one stroke width past each side of the frame.
            strokes.clip_box(-width, -width, this->width + width, this->height + width);
            // Consecutive runs of one style share a rasterizer pass, so where they overlap the
            // colour is blended only once.
            for (; i < flat.Runs.size() && flat.Runs[i].Line == line; ++i) {
                points.clear();
                for (const TPoint& p : flat.Runs[i].Points) points.push_back(matrix.Apply(p));
                AddStroke(points, width);
            }
            // The stroke colour is transformed and premultiplied, and drawn in one solid pass.
            agg::render_scanlines_aa_solid(strokes, scanline, base, Premultiply(transform.Apply(style.Color)));
        }
    }

    template <class TPixfmtType>
    void DrawWith(TPixfmtType& pixfmt, const TFlatPaths& flat, const TShapeGeometry& geometry, const TMatrix& matrix,
                  const TColorTransform& transform, const TMovieModel& movie, const uint32_t* solid) {
        agg::renderer_base<TPixfmtType> base(pixfmt);
        // The caller's order is kept, so fills at index k match style k + 1 in the runs.
        std::vector<TPreparedFill>& fills = preparedFills;  // reused: every glyph of every text is a draw
        fills.clear();
        fills.reserve(geometry.Fills.size());
        for (const TFillStyle& fill : geometry.Fills) {
            // A non-null `solid` replaces every fill with that colour; glyphs use this to draw in
            // the text colour.
            if (solid != nullptr) {
                TFillStyle colour;
                colour.Color = *solid;
                fills.push_back(PrepareFill(colour, matrix, transform, movie, antialias));
            } else {
                fills.push_back(PrepareFill(fill, matrix, transform, movie, antialias));
            }
        }
        // Fills are drawn before strokes, so lines lie on top.
        if (!fills.empty()) Fill(base, flat, fills, matrix);
        if (!geometry.Lines.empty()) Stroke(base, flat, geometry, matrix, transform);
    }

    void Draw(const void* key, const TShapeGeometry& geometry, const TMatrix& matrix, const TColorTransform& transform,
              const TMovieModel& movie, const uint32_t* solid = nullptr) {
        // A zero-sized frame draws nothing.
        if (width <= 0 || height <= 0) return;
        const TFlatPaths& flat = PathsFor(key, geometry, matrix);
        agg::rendering_buffer buffer(reinterpret_cast<agg::int8u*>(Target()), unsigned(width), unsigned(height), width * 4);
        TPixfmt pixfmt(buffer);
        // A mask clips only normal draws; a mask being drawn is itself unmasked.
        if (!drawingMask && !masks.empty()) {
            // The mask holds one coverage byte per pixel, with a stride of `width`.
            agg::rendering_buffer maskBuffer(masks.back().data(), unsigned(width), unsigned(height), width);
            TMask mask(maskBuffer);
            TMaskedPixfmt masked(pixfmt, mask);
            DrawWith(masked, flat, geometry, matrix, transform, movie, solid);
        } else {
            DrawWith(pixfmt, flat, geometry, matrix, transform, movie, solid);
        }
    }

    void DrawGlyph(const TFontDef& font, uint32_t index, const TMatrix& matrix, const TColorTransform& transform,
                   uint32_t color, const TMovieModel& movie) {
        // An out-of-range glyph index draws nothing. The glyph's address is the cache key, so each
        // glyph is flattened once per scale range.
        if (index >= font.Glyphs.size()) return;
        const TShapeGeometry& glyph = font.Glyphs[index];
        Draw(&glyph, glyph, matrix, transform, movie, &color);
    }
};

TShapeRenderer::TShapeRenderer() : impl_(std::make_unique<TImpl>()) {}
TShapeRenderer::~TShapeRenderer() = default;

void TShapeRenderer::BeginFrame(int32_t width, int32_t height, uint32_t background, bool antialias,
                                uint64_t movieSerial) {
    TImpl& s = *impl_;
    // Cached entries are keyed by addresses in the previous movie's data, so a new serial discards
    // them.
    if (movieSerial != s.serial) {
        s.paths.clear();
        s.morphs.clear();
        s.serial = movieSerial;
    }
    s.width = std::max(width, 0);
    s.height = std::max(height, 0);
    s.antialias = antialias;
    // Only an opaque background is used; any other, such as 0x80FFFFFF, gives opaque black.
    s.frame.assign(size_t(s.width) * size_t(s.height), Premultiply(background).a == 255 ? background : 0xFF000000);
    // Masks never carry over from one frame to the next.
    s.masks.clear();
    s.drawingMask = false;
}

const std::vector<uint32_t>& TShapeRenderer::Pixels() const { return impl_->frame; }

void TShapeRenderer::DrawShape(const void* key, const TShapeGeometry& geometry, const TMatrix& matrix,
                               const TColorTransform& transform, const TMovieModel& movie) {
    impl_->Draw(key, geometry, matrix, transform, movie);
}

void TShapeRenderer::DrawMorph(const TMorphShapeDef& morph, uint16_t ratio, const TMatrix& matrix,
                               const TColorTransform& transform, const TMovieModel& movie) {
    // One cached blended geometry per morph definition, rebuilt whenever the ratio changes.
    TImpl::TMorphCache& cache = impl_->morphs[&morph];
    if (!cache.Built || cache.Ratio != ratio) {
        // Ratio 0 is the start shape, 65535 the end, and 32768 about halfway.
        const double t = ratio / 65535.0;
        TShapeGeometry& g = cache.Geometry;
        g = morph.Start;
        // Styles and paths are paired by index. Start entries without a partner stay as they are,
        // and extra end entries are ignored.
        for (size_t f = 0; f < g.Fills.size() && f < morph.End.Fills.size(); ++f) {
            TFillStyle& fill = g.Fills[f];
            const TFillStyle& end = morph.End.Fills[f];
            fill.Color = Lerp(fill.Color, end.Color, t);
            fill.Matrix = Lerp(fill.Matrix, end.Matrix, t);
            for (size_t s = 0; s < fill.Stops.size() && s < end.Stops.size(); ++s) {
                // Stop ratios are rounded back to bytes.
                fill.Stops[s].Ratio = uint8_t(std::lround(Lerp(double(fill.Stops[s].Ratio), double(end.Stops[s].Ratio), t)));
                fill.Stops[s].Color = Lerp(fill.Stops[s].Color, end.Stops[s].Color, t);
            }
        }
        for (size_t l = 0; l < g.Lines.size() && l < morph.End.Lines.size(); ++l) {
            g.Lines[l].Width = uint16_t(std::lround(Lerp(double(g.Lines[l].Width), double(morph.End.Lines[l].Width), t)));
            g.Lines[l].Color = Lerp(g.Lines[l].Color, morph.End.Lines[l].Color, t);
        }
        // Points, control points included, are paired by index; the control flags and styles stay
        // those of Start.
        for (size_t p = 0; p < g.Paths.size() && p < morph.End.Paths.size(); ++p) {
            auto& points = g.Paths[p].Points;
            const auto& endPoints = morph.End.Paths[p].Points;
            for (size_t i = 0; i < points.size() && i < endPoints.size(); ++i)
                points[i] = TPoint{Lerp(points[i].X, endPoints[i].X, t), Lerp(points[i].Y, endPoints[i].Y, t)};
        }
        cache.Ratio = ratio;
        cache.Built = true;
        // The cached geometry keeps the same address for every ratio, so its flattened runs are
        // erased to stop PathsFor from reusing old points.
        impl_->paths.erase(&cache.Geometry);
    }
    impl_->Draw(&cache.Geometry, cache.Geometry, matrix, transform, movie);
}

void TShapeRenderer::DrawText(const TTextDef& text, const TMatrix& matrix, const TColorTransform& transform,
                              const TMovieModel& movie) {
    // The text's own matrix is applied under the placement matrix.
    const TMatrix base = matrix * text.Matrix;
    for (const TTextRun& run : text.Runs) {
        const auto* font = dynamic_cast<const TFontDef*>(movie.Character(run.FontId));
        if (font == nullptr) continue;
        // Converts glyph units to the run's height: a height of 240 over an em of 1024 gives
        // 0.234.
        const double scale = run.Height / font->EmSize;
        double x = run.X;
        for (const TGlyphEntry& glyph : run.Glyphs) {
            // Each glyph is scaled, then moved to the pen position (x, Y), then placed by `base`.
            impl_->DrawGlyph(*font, glyph.Index, base * TMatrix{scale, 0, 0, scale, x, double(run.Y)}, transform,
                             run.Color, movie);
            x += glyph.Advance;
        }
    }
}

void TShapeRenderer::DrawEditText(const TEditTextDef& edit, const std::string& text, const TMatrix& matrix,
                                  const TColorTransform& transform, const TMovieModel& movie) {
    const auto* font = dynamic_cast<const TFontDef*>(movie.Character(edit.FontId));
    // Nothing is drawn without a font that has glyphs, or with empty bounds.
    if (font == nullptr || font->Glyphs.empty() || edit.Bounds.Empty()) return;
    constexpr double kGutter = 40;  // twips between the field's edge and its text
    const double scale = edit.Height / font->EmSize;
    // A missing glyph (-1) is zero wide. With layout, the font's advance is scaled. Otherwise the
    // advance is the glyph's right extent plus 1/16 em: with em 1024 and height 240, an XMax of
    // 500 gives 564 * 0.234 = 132. An outline-less glyph counts a third of the height.
    auto advance = [&](int32_t glyph) {
        if (glyph < 0) return 0.0;
        if (font->HasLayout && size_t(glyph) < font->Advances.size()) return font->Advances[size_t(glyph)] * scale;
        TTwipsRect box;
        for (const TShapePath& path : font->Glyphs[size_t(glyph)].Paths)
            for (const TPoint& p : path.Points) box.Add(p);
        return box.Empty() ? edit.Height / 3.0 : (box.XMax + font->EmSize / 16) * scale;
    };
    // The indent is added to every line's left edge here, not only the first.
    const double left = edit.Bounds.XMin + kGutter + edit.LeftMargin + edit.Indent;
    const double right = edit.Bounds.XMax - kGutter - edit.RightMargin;
    // Without layout data, the ascent is 0.8 of the height and the line height 1.15 of it, before
    // Leading.
    const double ascent = font->HasLayout ? font->Ascent * scale : edit.Height * 0.8;
    const double lineHeight =
        (font->HasLayout ? (font->Ascent + font->Descent) * scale : edit.Height * 1.15) + edit.Leading;

    // Lines of glyphs, wrapped at spaces when the field wraps.
    std::vector<std::vector<int32_t>> lines;
    for (const std::u16string& line : EditTextLines(text, edit.Html, movie.Version)) {
        lines.emplace_back();
        double width = 0;
        size_t lastSpace = std::u16string::npos;
        for (char16_t c : line) {
            const char16_t shown = edit.Password ? u'*' : c;
            const int32_t glyph = font->GlyphForCode(shown);
            const double w = advance(glyph);
            // A line wraps when the next glyph would overflow it, but never while it is empty, so
            // a glyph wider than the field still gets a line.
            if (edit.WordWrap && width + w > right - left && !lines.back().empty()) {
                std::vector<int32_t> carried;
                // The glyphs after the last space move to the new line, and the space itself is
                // cut off. With no space on the line, the break falls before this glyph.
                if (lastSpace != std::u16string::npos && lastSpace + 1 < lines.back().size()) {
                    carried.assign(lines.back().begin() + std::ptrdiff_t(lastSpace) + 1, lines.back().end());
                    lines.back().resize(lastSpace);
                }
                lines.push_back(std::move(carried));
                width = 0;
                for (int32_t g : lines.back()) width += advance(g);
                lastSpace = std::u16string::npos;
                // A space that causes a break is dropped rather than starting the new line.
                if (c == u' ') continue;
            }
            // Records where the space's glyph will sit in the line.
            if (c == u' ') lastSpace = lines.back().size();
            lines.back().push_back(glyph);
            width += w;
        }
    }
    const uint32_t color = edit.Color;
    // The first baseline sits one ascent below the gutter at the top.
    double baseline = edit.Bounds.YMin + kGutter + ascent;
    for (const auto& line : lines) {
        // Stops once a line's top is below the field; a line that starts inside is drawn even if
        // it runs past the bottom.
        if (baseline - ascent > edit.Bounds.YMax) break;
        double width = 0;
        for (int32_t g : line) width += advance(g);
        double x = left;
        // Align 1 puts the line against the right edge, 2 centres it, and any other value keeps it
        // at the left.
        if (edit.Align == 1) x = right - width;
        if (edit.Align == 2) x = left + (right - left - width) / 2;
        for (int32_t g : line) {
            // A code without a glyph is skipped and takes no space.
            if (g >= 0)
                impl_->DrawGlyph(*font, uint32_t(g), matrix * TMatrix{scale, 0, 0, scale, x, baseline}, transform, color,
                                 movie);
            x += advance(g);
        }
        baseline += lineHeight;
    }
}

void TShapeRenderer::BeginMask() {
    TImpl& s = *impl_;
    s.drawingMask = true;
    // The scratch buffer starts transparent, so after drawing its alpha is the mask's coverage.
    s.maskScratch.assign(size_t(s.width) * size_t(s.height), 0);
}

// Turns the scratch alpha into coverage, multiplied by the enclosing mask so nested masks
// intersect: 128 inside 128 gives (16384 + 127) / 255 = 64. It expects a preceding BeginMask so
// that the scratch buffer matches the frame size.
void TShapeRenderer::EndMask() {
    TImpl& s = *impl_;
    s.drawingMask = false;
    std::vector<uint8_t> mask(s.maskScratch.size());
    const std::vector<uint8_t>* outer = s.masks.empty() ? nullptr : &s.masks.back();
    for (size_t i = 0; i < mask.size(); ++i) {
        const unsigned coverage = s.maskScratch[i] >> 24;
        mask[i] = outer ? uint8_t((coverage * (*outer)[i] + 127) / 255) : uint8_t(coverage);
    }
    // The new mask becomes the innermost, and Draw uses it until PopMask.
    s.masks.push_back(std::move(mask));
}

void TShapeRenderer::PopMask() {
    // Popping with no masks does nothing.
    if (!impl_->masks.empty()) impl_->masks.pop_back();
}

size_t TShapeRenderer::MaskDepth() const { return impl_->masks.size(); }
bool TShapeRenderer::DrawingMask() const { return impl_->drawingMask; }

}  // namespace flashrt
