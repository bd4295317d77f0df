/*
 * Rectangles grow by taking the per-axis minimum and maximum of what is added, and matrices
 * compose, invert and transform rectangles by their four corners. The script-facing scale and
 * rotation values are read from the lengths and angles of the matrix columns (A, B) and (C, D).
 * Colour transforms compose into one multiply-and-add per channel and clamp only when a colour is
 * finally applied.
 */
#include "runtime/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flashrt {

// An empty rectangle takes the point as both corners, so the first point gives a zero-sized
// rectangle rather than growing from the default 1..0 bounds.
void TTwipsRect::Add(const TPoint& p) {
    if (Empty()) {
        XMin = XMax = p.X;
        YMin = YMax = p.Y;
        return;
    }
    XMin = std::min(XMin, p.X);
    XMax = std::max(XMax, p.X);
    YMin = std::min(YMin, p.Y);
    YMax = std::max(YMax, p.Y);
}

// Two opposite corners are enough because Add keeps per-axis extremes; an empty `r` would
// otherwise add its inverted default bounds.
void TTwipsRect::Add(const TTwipsRect& r) {
    if (r.Empty()) return;
    Add(TPoint{r.XMin, r.YMin});
    Add(TPoint{r.XMax, r.YMax});
}

TMatrix TMatrix::operator*(const TMatrix& in) const {
    return TMatrix{A * in.A + C * in.B,  B * in.A + D * in.B,  A * in.C + C * in.D,
                   B * in.C + D * in.D,  A * in.Tx + C * in.Ty + Tx, B * in.Tx + D * in.Ty + Ty};
}

// A NaN or infinite determinant also counts as singular, so callers never get non-finite entries
// back.
TMatrix TMatrix::Inverted() const {
    const double det = A * D - B * C;
    if (det == 0 || !std::isfinite(det)) return TMatrix{};
    const double ia = D / det, ib = -B / det, ic = -C / det, id = A / det;
    return TMatrix{ia, ib, ic, id, -(ia * Tx + ic * Ty), -(ib * Tx + id * Ty)};
}

// All four corners are mapped because rotation or skew can make any of them extreme; the result is
// their axis-aligned bounds, so a square turned 45 degrees comes back about 1.41 times as wide.
TTwipsRect TMatrix::Apply(const TTwipsRect& r) const {
    TTwipsRect out;
    if (r.Empty()) return out;
    out.Add(Apply(TPoint{r.XMin, r.YMin}));
    out.Add(Apply(TPoint{r.XMax, r.YMin}));
    out.Add(Apply(TPoint{r.XMin, r.YMax}));
    out.Add(Apply(TPoint{r.XMax, r.YMax}));
    return out;
}

double TMatrix::ScaleX() const { return std::hypot(A, B); }
double TMatrix::ScaleY() const { return std::hypot(C, D); }
double TMatrix::RotationDegrees() const { return std::atan2(B, A) * 180 / std::numbers::pi; }

void TMatrix::SetScaleX(double scale) {
    const double angle = std::atan2(B, A);
    A = scale * std::cos(angle);
    B = scale * std::sin(angle);
}

void TMatrix::SetScaleY(double scale) {
    // The y column's angle is measured from +y: the identity (C=0, D=1) gives 0, so only its
    // length changes and skew is kept.
    const double angle = std::atan2(-C, D);
    C = -scale * std::sin(angle);
    D = scale * std::cos(angle);
}

void TMatrix::SetRotationDegrees(double degrees) {
    // Both columns turn by the same amount, which keeps the angle between them (the skew); the
    // scales are taken before A..D are overwritten.
    const double turn = degrees * std::numbers::pi / 180 - std::atan2(B, A);
    const double sx = ScaleX(), sy = ScaleY();
    const double xAngle = std::atan2(B, A) + turn, yAngle = std::atan2(-C, D) + turn;
    A = sx * std::cos(xAngle);
    B = sx * std::sin(xAngle);
    C = -sy * std::sin(yAngle);
    D = sy * std::cos(yAngle);
}

// Composed form of this(inner(v)) = (v*inMult + inAdd)*Mult + Add; no clamp happens between the
// two stages.
TColorTransform TColorTransform::operator*(const TColorTransform& in) const {
    TColorTransform out;
    for (int i = 0; i < 4; ++i) {
        out.Mult[i] = Mult[i] * in.Mult[i];
        out.Add[i] = in.Add[i] * Mult[i] + Add[i];
    }
    return out;
}

uint32_t TColorTransform::Apply(uint32_t argb) const {
    // Channels are put into red, green, blue, alpha order to match Mult and Add; e.g. 200 * 1.5 =
    // 300 clamps to 255, and fractions are truncated by the cast.
    const double in[4] = {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
                          double(argb >> 24)};
    uint32_t out[4];
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint32_t>(std::clamp(in[i] * Mult[i] + Add[i], 0.0, 255.0));
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

bool TColorTransform::IsIdentity() const { return *this == TColorTransform{}; }

// The largest alpha any input can reach: 255 * Mult when Mult is positive, 0 otherwise, plus Add;
// e.g. Mult 1, Add -255 gives 0, so everything is hidden.
bool TColorTransform::HidesEverything() const { return std::max(0.0, 255 * Mult[3]) + Add[3] <= 0; }

}  // namespace flashrt
