// The renderer on small movies made with the SWF library: what lands on chosen
// pixels of the stage (100 x 100 pixels, white background unless said).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Snapshot.h"
#include "tests/runtime/MovieBuilder.h"
#include "tests/runtime/StageBuilder.h"

namespace flashrt {
namespace {

using testing::DefineBitmap;
using testing::DefineMorphRect;
using testing::DefineSprite;
using testing::Place;
using testing::TMovieBuilder;
using testing::TPlace;
using testing::TShapeBuilder;

constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kGreen = 0x00FF00FF;  // RGBA

TMovieBuilder Stage() {
    TMovieBuilder movie(12, 8, 100 * testing::kTwips, 100 * testing::kTwips);
    movie.Background(255, 255, 255);
    return movie;
}

TSnapshot Render(const TMovieBuilder& movie, int32_t frames = 1) {
    TSnapshot snapshot;
    std::string error;
    EXPECT_TRUE(PlayAndSnapshot(movie.Bytes(), frames, 1.0, snapshot, error)) << error;
    return snapshot;
}

std::string Hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
    return text;
}

// Each channel within `tolerance` of `rgb` (0xRRGGBB).
::testing::AssertionResult PixelIs(const TSnapshot& snapshot, int x, int y, uint32_t rgb, int tolerance = 2) {
    if (snapshot.Pixels.empty()) return ::testing::AssertionFailure() << "no picture";
    const uint32_t actual = snapshot.Pixels[size_t(y) * size_t(snapshot.Width) + size_t(x)];
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << Hex(actual) << ", not " << Hex(rgb);
    }
    return ::testing::AssertionSuccess();
}

struct TProbe {
    int X, Y;
    uint32_t Rgb;
};

void ExpectPixels(const TSnapshot& snapshot, std::initializer_list<TProbe> probes, int tolerance = 2) {
    for (const TProbe& probe : probes) EXPECT_TRUE(PixelIs(snapshot, probe.X, probe.Y, probe.Rgb, tolerance));
}

TEST(Renderer, SquareFillsWholePixelsAndItsHairlineOutlineIsOnePixel) {
    TMovieBuilder movie = Stage();
    TShapeBuilder(1).Solid(kRed).Rect(20, 20, 60, 60, 1).AddTo(movie);
    TShapeBuilder(2).Line(0, 0x000000FF).Rect(70, 70, 90, 90, 0, 1).AddTo(movie);
    Place(movie, {.Depth = 1, .CharacterId = 1});
    Place(movie, {.Depth = 2, .CharacterId = 2});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{40, 40, 0xFF0000}, {20, 20, 0xFF0000}, {59, 59, 0xFF0000}, {19, 40, 0xFFFFFF},
                                 {60, 40, 0xFFFFFF}, {80, 80, 0xFFFFFF}, {10, 10, 0xFFFFFF}});
    // The hairline straddles x = 70: it darkens the pixels on both sides.
    const TSnapshot picture = Render(movie);
    EXPECT_LT(picture.Pixels[80 * 100 + 70] & 0xFF, 0xC0u);
    EXPECT_TRUE(PixelIs(picture, 72, 80, 0xFFFFFF));
}

TEST(Renderer, CurvedEdgesBulgeTowardsTheirControlPoint) {
    TMovieBuilder movie = Stage();
    // From (20,60) to (80,60) straight, back along a curve through (50,30).
    TShapeBuilder(1).Solid(kRed).MoveTo(20, 60, 1, 0).LineTo(80, 60).CurveTo(50, 0, 20, 60).AddTo(movie);
    Place(movie, {.Depth = 1, .CharacterId = 1});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{50, 35, 0xFF0000}, {50, 25, 0xFFFFFF}, {30, 50, 0xFF0000}, {30, 38, 0xFFFFFF},
                                 {50, 65, 0xFFFFFF}});
}

TEST(Renderer, LinearGradientRunsAcrossItsSquareAndPadsBeyond) {
    TMovieBuilder movie = Stage();
    TShapeBuilder shape(1);
    auto& fill = static_cast<swf::tFillGradientItem&>(shape.AddFill(swf::ftLinearGradient).Fill());
    // The gradient square (32768 twips) scaled onto x = 25..75 pixels.
    fill.GradientMatrix().SetScaleX(1000.0f / 32768);
    fill.GradientMatrix().SetScaleY(1000.0f / 32768);
    fill.GradientMatrix().SetTranslateX(50 * testing::kTwips);
    for (auto [ratio, color] : {std::pair{0, kRed}, std::pair{255, kBlue}}) {
        swf::tGradRecordItem& stop = *fill.Gradient().Record(fill.Gradient().AddNew());
        stop.SetRatio(uint8_t(ratio));
        testing::SetColor(stop.Color(), color);
    }
    shape.Rect(0, 0, 100, 100, 1).AddTo(movie);
    Place(movie, {.Depth = 1, .CharacterId = 1});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{10, 50, 0xFF0000}, {90, 50, 0x0000FF}, {50, 50, 0x800080}, {37, 10, 0xC0003F}},
                 4);
}

TEST(Renderer, BitmapFillsClipToTheirEdgesOrRepeat) {
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiled" : "clipped");
        TMovieBuilder movie = Stage();
        DefineBitmap(movie, 5, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
        TShapeBuilder shape(1);
        auto& fill = static_cast<swf::tFillBitMapItem&>(shape.AddFill(tiled ? swf::ftTiledBitmap : swf::ftClippedBitmap).Fill());
        fill.SetBitmapId(5);
        fill.BitmapMatrix().SetScaleX(20 * testing::kTwips);  // one bitmap pixel: 20 x 20 stage pixels
        fill.BitmapMatrix().SetScaleY(20 * testing::kTwips);
        shape.Rect(0, 0, 100, 100, 1).AddTo(movie);
        Place(movie, {.Depth = 1, .CharacterId = 1});
        movie.ShowFrame();
        const TSnapshot picture = Render(movie);
        // Smoothing blends in a little of the neighbours half a stage pixel off a bitmap pixel's centre.
        constexpr int kSmoothing = 16;
        ExpectPixels(picture, {{10, 10, 0xFF0000}, {30, 10, 0x00FF00}, {10, 30, 0x0000FF}, {30, 30, 0xFFFFFF}},
                     kSmoothing);
        // Beyond the bitmap: its first row and column again when tiled, its edges stretched when clipped.
        EXPECT_TRUE(PixelIs(picture, 50, 10, tiled ? 0xFF0000 : 0x00FF00, kSmoothing));
        EXPECT_TRUE(PixelIs(picture, 10, 90, tiled ? 0xFF0000 : 0x0000FF, kSmoothing));
    }
}

TEST(Renderer, MaskShowsTheDepthsItClipsOnlyInsideItself) {
    TMovieBuilder movie = Stage();
    TShapeBuilder(1).Solid(kGreen).Rect(0, 0, 50, 100, 1).AddTo(movie);  // the mask: left half
    TShapeBuilder(2).Solid(kRed).Rect(0, 0, 100, 50, 1).AddTo(movie);    // clipped: top half
    TShapeBuilder(3).Solid(kBlue).Rect(0, 50, 100, 100, 1).AddTo(movie); // above the mask's range
    Place(movie, {.Depth = 1, .CharacterId = 1, .ClipDepth = 2});
    Place(movie, {.Depth = 2, .CharacterId = 2});
    Place(movie, {.Depth = 3, .CharacterId = 3});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{25, 25, 0xFF0000}, {75, 25, 0xFFFFFF}, {25, 75, 0x0000FF}, {75, 75, 0x0000FF}});
}

TEST(Renderer, ColourTransformsMultiplyAndAddAlphaIncluded) {
    TMovieBuilder movie = Stage();
    TShapeBuilder(1).Solid(kRed).Rect(0, 0, 50, 100, 1).AddTo(movie);
    // Half the alpha over white; blue raised by 255 at the right.
    Place(movie, {.Depth = 1, .CharacterId = 1, .Mult = {256, 256, 256, 128}});
    Place(movie, {.Depth = 2, .CharacterId = 1, .X = 50, .Add = {-255, 0, 255, 0}});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{25, 50, 0xFF7F7F}, {75, 50, 0x0000FF}});
}

TEST(Renderer, MorphShapeAtHalfRatioIsHalfwayInPlaceAndColour) {
    TMovieBuilder movie = Stage();
    DefineMorphRect(movie, 1, {0, 0, 20, 20}, {40, 0, 60, 20}, kRed, kBlue);
    Place(movie, {.Depth = 1, .CharacterId = 1, .Ratio = 32768});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{30, 10, 0x80007F}, {10, 10, 0xFFFFFF}, {50, 10, 0xFFFFFF}});
}

TEST(Renderer, SpritesPlayTheirOwnTimelineUnderTheirMatrix) {
    TMovieBuilder movie = Stage();
    TShapeBuilder(1).Solid(kRed).Rect(0, 0, 10, 10, 1).AddTo(movie);
    DefineSprite(movie, 2, 2, {{{.Depth = 1, .CharacterId = 1}}, {{.Depth = 1, .Move = true, .X = 20}}});
    // The main timeline has one frame; the sprite still animates, moved and doubled by its placement.
    Place(movie, {.Depth = 1, .CharacterId = 2, .X = 40, .Y = 40, .Scale = 2});
    movie.ShowFrame();
    ExpectPixels(Render(movie, 1), {{50, 50, 0xFF0000}, {90, 50, 0xFFFFFF}});
    ExpectPixels(Render(movie, 2), {{50, 50, 0xFFFFFF}, {90, 50, 0xFF0000}});
    ExpectPixels(Render(movie, 3), {{50, 50, 0xFF0000}, {90, 50, 0xFFFFFF}});
}

TEST(Renderer, DamagedOrHostileDefinitionsDrawNothingAndDoNotCrash) {
    TMovieBuilder movie = Stage();
    // A bitmap announcing 65535 x 65535 pixels with a few bytes of data, filled into a shape.
    swf::tSWFStream huge;
    huge.WriteU16(5);
    huge.WriteU8(5);
    huge.WriteU16(65535);
    huge.WriteU16(65535);
    huge.WriteBytes("\x78\x9c\x03\x00", 4);
    movie.Tag(36, huge);
    TShapeBuilder shape(1);
    static_cast<swf::tFillBitMapItem&>(shape.AddFill(swf::ftClippedBitmap).Fill()).SetBitmapId(5);
    shape.Rect(0, 0, 50, 50, 1).AddTo(movie);
    // A sprite that places itself, and a fill number past the styles.
    DefineSprite(movie, 2, 1, {{{.Depth = 1, .CharacterId = 2}}});
    TShapeBuilder(3).Solid(kRed).Rect(50, 50, 100, 100, 9).AddTo(movie);
    Place(movie, {.Depth = 1, .CharacterId = 1});
    Place(movie, {.Depth = 2, .CharacterId = 2});
    Place(movie, {.Depth = 3, .CharacterId = 3});
    movie.ShowFrame();
    ExpectPixels(Render(movie), {{25, 25, 0xFFFFFF}, {75, 75, 0xFFFFFF}});
}

}  // namespace
}  // namespace flashrt
