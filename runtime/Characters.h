// The movie's character dictionary: what the definition tags describe, in the
// form the display list places and the renderer draws. Filled by ReadMovie.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry2D.h"

namespace flashrt {

// Colours of the dictionary are straight (not premultiplied) 0xAARRGGBB.
constexpr uint32_t MakeArgb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

enum class TCharacterKind : uint8_t { Shape, MorphShape, Bitmap, Font, Text, EditText, Button, Sprite };

struct TCharacter {
    explicit TCharacter(TCharacterKind kind) : Kind(kind) {}
    virtual ~TCharacter() = default;
    TCharacter(const TCharacter&) = delete;
    TCharacter& operator=(const TCharacter&) = delete;

    const TCharacterKind Kind;
    uint16_t Id = 0;
    TTwipsRect Bounds;  // in the character's own space
};

// ---- Shapes ---------------------------------------------------------------

struct TGradientStop {
    uint8_t Ratio = 0;
    uint32_t Color = 0;  // ARGB
};

struct TFillStyle {
    enum class TType : uint8_t { Solid, LinearGradient, RadialGradient, FocalGradient, Bitmap };
    TType Type = TType::Solid;
    uint32_t Color = 0;  // Solid
    // Gradients: maps the gradient square (-16384..16384 twips) into shape space.
    // Bitmaps: maps bitmap pixels (twenty to a twip unit) into shape space.
    TMatrix Matrix;
    std::vector<TGradientStop> Stops;  // at least one for gradients
    enum class TSpread : uint8_t { Pad, Reflect, Repeat } Spread = TSpread::Pad;
    bool LinearRgb = false;
    double Focus = 0;  // FocalGradient: -1..1 along the x axis
    uint16_t BitmapId = 0;
    bool Repeat = false;    // tiled rather than clipped (edge pixels extend)
    bool Smoothed = true;   // bilinear rather than nearest pixel
};

struct TLineStyle {
    uint16_t Width = 0;  // twips; 0 is a hairline
    uint32_t Color = 0;  // ARGB
};

// One run of connected edges sharing its styles. Style numbers are 1-based
// indexes into the shape's style arrays, 0 meaning none: fill 0 is the fill on
// the left of the edge direction, fill 1 on the right (in twips, y down).
struct TShapePath {
    uint32_t Fill0 = 0, Fill1 = 0, Line = 0;
    // The first point is where the run starts; then each edge adds its anchor,
    // curves put their control point before the anchor.
    std::vector<TPoint> Points;
    std::vector<bool> IsControl;  // parallel to Points
};

struct TShapeGeometry {
    std::vector<TFillStyle> Fills;
    std::vector<TLineStyle> Lines;
    std::vector<TShapePath> Paths;
};

struct TShapeDef : TCharacter {
    TShapeDef() : TCharacter(TCharacterKind::Shape) {}
    TShapeGeometry Geometry;
};

// Start and end share one edge structure (the format requires it); a morph is
// drawn at a ratio by interpolating points and styles.
struct TMorphShapeDef : TCharacter {
    TMorphShapeDef() : TCharacter(TCharacterKind::MorphShape) {}
    TTwipsRect EndBounds;
    TShapeGeometry Start, End;  // same path, point and style counts
};

// ---- Bitmaps --------------------------------------------------------------

// Decoded pixels: premultiplied BGRA, top row first, Width * Height entries.
struct TBitmapPixels {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0xAARRGGBB premultiplied
};

struct TBitmapDef : TCharacter {
    TBitmapDef() : TCharacter(TCharacterKind::Bitmap) {}
    enum class TFormat : uint8_t { Jpeg, Lossless, Lossless2 };
    TFormat Format = TFormat::Jpeg;
    // Jpeg: the complete JPEG stream (shared tables already spliced in) and, for
    // JPEG3, the zlib-compressed alpha plane. Lossless: the tag's fields.
    std::vector<uint8_t> Data;
    std::vector<uint8_t> AlphaData;
    uint8_t LosslessFormat = 0;  // 3 palette, 4 15-bit, 5 32-bit
    uint16_t LosslessWidth = 0, LosslessHeight = 0;
    uint16_t ColorTableSize = 0;  // entries - 1, palette format only
    // Filled on first use by DecodeBitmap (BitmapDecoder.h); null pixels when
    // the data does not decode.
    mutable std::shared_ptr<const TBitmapPixels> Decoded;
    mutable bool DecodeTried = false;
};

// ---- Fonts and text -------------------------------------------------------

struct TFontDef : TCharacter {
    TFontDef() : TCharacter(TCharacterKind::Font) {}
    // Glyph outlines in font units: an EM square of 1024 (DefineFont, DefineFont2)
    // or 20480 (DefineFont3) units.
    std::vector<TShapeGeometry> Glyphs;
    std::vector<uint16_t> Codes;      // character code of each glyph, when known
    std::vector<int16_t> Advances;    // font units, when the font has layout
    double EmSize = 1024;
    int16_t Ascent = 0, Descent = 0, Leading = 0;
    bool HasLayout = false;
    std::string Name;
    int32_t GlyphForCode(uint16_t code) const;  // -1 when absent
};

struct TGlyphEntry {
    uint32_t Index = 0;
    int32_t Advance = 0;  // twips
};

struct TTextRun {
    uint16_t FontId = 0;
    uint32_t Color = 0xFF000000;  // ARGB
    int32_t X = 0, Y = 0;         // baseline origin, twips
    uint16_t Height = 0;          // twips
    std::vector<TGlyphEntry> Glyphs;
};

struct TTextDef : TCharacter {
    TTextDef() : TCharacter(TCharacterKind::Text) {}
    TMatrix Matrix;
    std::vector<TTextRun> Runs;
};

struct TEditTextDef : TCharacter {
    TEditTextDef() : TCharacter(TCharacterKind::EditText) {}
    bool WordWrap = false, Multiline = false, Password = false, ReadOnly = false;
    bool UseOutlines = false, Border = false, NoSelect = false, Html = false, AutoSize = false;
    uint16_t FontId = 0;
    uint16_t Height = 240;  // twips
    uint32_t Color = 0xFF000000;
    uint16_t MaxLength = 0;
    uint8_t Align = 0;  // 0 left, 1 right, 2 centre, 3 justify
    uint16_t LeftMargin = 0, RightMargin = 0, Indent = 0;
    int16_t Leading = 0;
    std::string VariableName;
    std::string InitialText;
};

// ---- Buttons --------------------------------------------------

struct TButtonRecord {
    enum : uint8_t { kUp = 1, kOver = 2, kDown = 4, kHitTest = 8 };
    uint8_t States = 0;
    uint16_t CharacterId = 0;
    uint16_t Depth = 0;
    TMatrix Matrix;
    TColorTransform ColorTransform;
};

struct TButtonDef : TCharacter {
    TButtonDef() : TCharacter(TCharacterKind::Button) {}
    std::vector<TButtonRecord> Records;
    bool TrackAsMenu = false;
};

// Definitions by character id; a later definition of an id replaces the earlier.
using TCharacterDictionary = std::map<uint16_t, std::shared_ptr<const TCharacter>>;

}  // namespace flashrt
