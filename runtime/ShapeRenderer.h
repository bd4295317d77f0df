// Rasterizes characters into the frame with Anti-Grain Geometry: shapes by their
// edges' two fill styles (the compound rasterizer resolves which style covers each
// pixel), strokes over them, glyphs of text, and masks as coverage buffers that
// later drawing is multiplied with. Paths are built once per character and kept
// until a different movie is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/MovieModel.h"

namespace flashrt {

class TShapeRenderer {
public:
    TShapeRenderer();
    ~TShapeRenderer();

    // A frame of `width` x `height` filled with `background` (0xAARRGGBB); the
    // caches are dropped when `movieSerial` differs from the last frame's.
    void BeginFrame(int32_t width, int32_t height, uint32_t background, bool antialias, uint64_t movieSerial);
    // The frame's pixels: 0xAARRGGBB premultiplied (opaque over an opaque
    // background), top row first.
    const std::vector<uint32_t>& Pixels() const;

    // `key` identifies `geometry` for the path cache (the character it belongs to).
    void DrawShape(const void* key, const TShapeGeometry& geometry, const TMatrix& matrix,
                   const TColorTransform& transform, const TMovieModel& movie);
    void DrawMorph(const TMorphShapeDef& morph, uint16_t ratio, const TMatrix& matrix,
                   const TColorTransform& transform, const TMovieModel& movie);
    void DrawText(const TTextDef& text, const TMatrix& matrix, const TColorTransform& transform,
                  const TMovieModel& movie);
    void DrawEditText(const TEditTextDef& edit, const std::string& text, const TMatrix& matrix,
                      const TColorTransform& transform, const TMovieModel& movie);

    // Masks: what is drawn between BeginMask and EndMask becomes a mask over
    // everything drawn until its PopMask (intersected with the masks already in
    // force). A mask is not begun while another is drawn.
    void BeginMask();
    void EndMask();
    void PopMask();
    size_t MaskDepth() const;
    bool DrawingMask() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// Text of an edit field as lines of character codes: HTML tags dropped (line
// breaks kept) when `html`, UTF-8 decoded for movies of version 6 on.
std::vector<std::u16string> EditTextLines(const std::string& text, bool html, uint8_t version);

}  // namespace flashrt
