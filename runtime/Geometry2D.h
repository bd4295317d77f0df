// Plane geometry of the display list: points, rectangles and affine matrices in
// twips, and the colour transform placed objects carry.
#pragma once

#include <cstdint>

namespace flashrt {

struct TPoint {
    double X = 0, Y = 0;
};

// Empty when Min > Max; Add grows it.
struct TTwipsRect {
    double XMin = 1, YMin = 1, XMax = 0, YMax = 0;
    bool Empty() const { return XMin > XMax || YMin > YMax; }
    void Add(const TPoint& p);
    void Add(const TTwipsRect& r);
};

// x' = A x + C y + Tx, y' = B x + D y + Ty (the file's ScaleX, RotateSkew0,
// RotateSkew1, ScaleY, TranslateX, TranslateY).
struct TMatrix {
    double A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

    TPoint Apply(const TPoint& p) const { return {A * p.X + C * p.Y + Tx, B * p.X + D * p.Y + Ty}; }
    // The matrix that applies `inner` first, then this one.
    TMatrix operator*(const TMatrix& inner) const;
    // Identity when the matrix is singular.
    TMatrix Inverted() const;
    TTwipsRect Apply(const TTwipsRect& r) const;
    // Movie-clip properties as scripts see them: scales as factors, rotation in
    // degrees; setters keep the other two.
    double ScaleX() const;
    double ScaleY() const;
    double RotationDegrees() const;
    void SetScaleX(double scale);
    void SetScaleY(double scale);
    void SetRotationDegrees(double degrees);
    bool operator==(const TMatrix&) const = default;
};

// Per channel (red, green, blue, alpha): value * Mult + Add, clamped to 0..255.
struct TColorTransform {
    double Mult[4] = {1, 1, 1, 1};
    double Add[4] = {0, 0, 0, 0};

    // The transform that applies `inner` first, then this one.
    TColorTransform operator*(const TColorTransform& inner) const;
    // `argb` straight (not premultiplied) 0xAARRGGBB.
    uint32_t Apply(uint32_t argb) const;
    bool IsIdentity() const;
    // True when everything it touches ends fully transparent.
    bool HidesEverything() const;
    bool operator==(const TColorTransform&) const = default;
};

}  // namespace flashrt
