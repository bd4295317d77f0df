// Draws the runtime's picture onto a render target. The target is the seam to the
// platform (GDI in the Windows shell, a pixel buffer in tests); what is drawn is
// decided here: the background colour over the whole picture, with the movie's
// frame area placed by the picture geometry for the display list to draw into.
#pragma once

#include <cstdint>

#include "runtime/PictureGeometry.h"

namespace flashrt {

class TRenderTarget {
public:
    virtual ~TRenderTarget() = default;
    virtual void FillRect(const TRect& rect, uint32_t rgb) = 0;  // rgb: 0xRRGGBB
};

struct TPictureScene {
    TRect Bounds;                 // the whole picture, target pixels
    uint32_t Background = 0xFFFFFF;
    TPictureTransform Transform;  // movie twips to target pixels
    TRect FrameArea;              // the movie frame under Transform
};

class TMovieRenderer {
public:
    void Render(TRenderTarget& target, const TPictureScene& scene) const;
};

// The scene for a picture of `width` x `height` pixels at (left, top) of `geometry`'s
// movie; the geometry's own client size is not used.
TPictureScene MakeScene(const TPictureGeometry& geometry, int32_t left, int32_t top, int32_t width, int32_t height,
                        uint32_t background);

}  // namespace flashrt
