#include "runtime/Renderer.h"

namespace flashrt {

void TMovieRenderer::Render(TRenderTarget& target, const TPictureScene& scene) const {
    if (scene.Bounds.Width() <= 0 || scene.Bounds.Height() <= 0) return;
    target.FillRect(scene.Bounds, scene.Background);
}

TPictureScene MakeScene(const TPictureGeometry& geometry, int32_t left, int32_t top, int32_t width, int32_t height,
                        uint32_t background) {
    TPictureGeometry sized = geometry;
    sized.SetClientSize(width, height);
    TPictureScene scene;
    scene.Bounds = TRect{left, top, left + width, top + height};
    scene.Background = background;
    scene.Transform = sized.Layout();
    scene.Transform.OffsetX += left;
    scene.Transform.OffsetY += top;
    scene.FrameArea = scene.Transform.Map(geometry.MovieFrame());
    return scene;
}

}  // namespace flashrt
