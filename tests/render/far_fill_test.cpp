// Fill matrices from a movie can put a pixel astronomically far into a gradient
// or bitmap; such pixels take the colour at the far end, never a wrapped-around one.
#include <gtest/gtest.h>

#include "runtime/ShapeRenderer.h"

namespace flashrt {
namespace {

TShapeGeometry SquareFilledWith(const TFillStyle& fill) {
    TShapeGeometry geometry;
    geometry.Fills = {fill};
    TShapePath path;
    path.Fill0 = 1;
    path.Points = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}};
    path.IsControl.assign(path.Points.size(), false);
    geometry.Paths = {path};
    return geometry;
}

TEST(FarFills, AGradientFarBehindTheShapeShowsItsLastColour) {
    TFillStyle gradient;
    gradient.Type = TFillStyle::TType::LinearGradient;
    gradient.Stops = {{0, 0xFFFF0000}, {255, 0xFF0000FF}};
    // A gradient square 33 twips wide, a billion twips to the left (both within
    // what a movie's matrix fields hold).
    gradient.Matrix = TMatrix{1e-3, 0, 0, 1e-3, -1e9, 0};
    const TShapeGeometry square = SquareFilledWith(gradient);
    TMovieModel movie;
    TShapeRenderer renderer;
    renderer.BeginFrame(100, 100, 0xFFFFFFFF, true, 1);
    renderer.DrawShape(&square, square, TMatrix{0.05, 0, 0, 0.05, 0, 0}, TColorTransform{}, movie);
    EXPECT_EQ(renderer.Pixels()[50 * 100 + 50], 0xFF0000FFu);
}

}  // namespace
}  // namespace flashrt
