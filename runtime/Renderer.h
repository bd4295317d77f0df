// Draws the runtime's picture onto a render target. The target is the seam to the
// platform (GDI in the Windows shell, a pixel buffer in tests and tools); what is
// drawn is decided here: the background colour over the whole picture, then the
// stage's display list under the picture geometry's transform.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/PictureGeometry.h"

namespace flashrt {

class TClip;

class TRenderTarget {
public:
    virtual ~TRenderTarget() = default;
    virtual void FillRect(const TRect& rect, uint32_t rgb) = 0;  // rgb: 0xRRGGBB
    // A rendered picture covering `rect`: Width() x Height() opaque pixels
    // 0xFFRRGGBB, top row first.
    virtual void DrawPixels(const TRect& rect, const uint32_t* pixels) = 0;
};

struct TPictureScene {
    TRect Bounds;                 // the whole picture, target pixels
    uint32_t Background = 0xFFFFFF;
    TPictureTransform Transform;  // movie twips to target pixels
    TRect FrameArea;              // the movie frame under Transform
    bool Antialias = true;        // edges smoothed (any quality but low)
};

class TMovieRenderer {
public:
    TMovieRenderer();
    ~TMovieRenderer();
    TMovieRenderer(const TMovieRenderer&) = delete;
    TMovieRenderer& operator=(const TMovieRenderer&) = delete;

    // The background alone when `stage` is nullptr, else the stage drawn over it.
    void Render(TRenderTarget& target, const TPictureScene& scene, const TClip* stage = nullptr);
    // The same picture as pixels (0xFFRRGGBB, Bounds' size, top row first).
    const std::vector<uint32_t>& RenderPixels(const TPictureScene& scene, const TClip* stage);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// Whether a quality setting (the runtime's Quality property) smooths edges.
bool QualityAntialiases(int32_t quality);

// The scene for a picture of `width` x `height` pixels at (left, top) of `geometry`'s
// movie; the geometry's own client size is not used.
TPictureScene MakeScene(const TPictureGeometry& geometry, int32_t left, int32_t top, int32_t width, int32_t height,
                        uint32_t background);

}  // namespace flashrt
