// The navigator's two layers over its thumbnail: a shading over the thumbnail with a clear
// hole where the selection is, and the selection's 1-pixel white frame.
#pragma once

#include <cstdint>

#include "player/core/NavigatorGeometry.h"
#include "player/core/SkinPicture.h"

namespace player {

constexpr uint32_t kNavigatorShade = 0x91836F;  // 0xRRGGBB
constexpr uint32_t kNavigatorShadeOpacity = 192;
constexpr uint32_t kSelectionFrame = 0xFFFFFF;

// `picture` holds opaque pixels; `thumbnail` and `selection` are in its coordinates and are
// clipped to it.
void DrawNavigatorLayers(TPicture& picture, const TThumbnailRect& thumbnail, const TIntRect& selection);

}  // namespace player
