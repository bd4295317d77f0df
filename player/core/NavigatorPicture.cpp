/*
 * Paints the navigator's overlay directly into an opaque picture. First, every thumbnail pixel
 * outside the selection is blended toward the shade colour. Then the selection's outline is
 * written over whatever lies under it. Both passes clip their rectangles to the picture first, so
 * a rectangle partly or wholly outside it is accepted.
 */
#include "player/core/NavigatorPicture.h"

#include <algorithm>

namespace player {

namespace {

// Integer blend with rounding. For example, a channel of 0 under 255 at opacity 192 gives (48960 +
// 127) / 255 = 192.
uint32_t BlendChannel(uint32_t below, uint32_t above, uint32_t opacity) {
    return (below * (255 - opacity) + above * opacity + 127) / 255;
}

uint32_t Shade(uint32_t pixel) {
    // Only the three colour bytes are blended; the result's alpha byte is forced to opaque.
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= BlendChannel((pixel >> shift) & 0xFF, (kNavigatorShade >> shift) & 0xFF, kNavigatorShadeOpacity)
                  << shift;
    return result;
}

bool Inside(const TIntRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

TIntRect Clip(const TIntRect& r, const TPicture& picture) {
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, picture.width),
            std::min(r.Bottom, picture.height)};
}

}  // namespace

void DrawNavigatorLayers(TPicture& picture, const TThumbnailRect& thumbnail, const TIntRect& selection) {
    const TIntRect shaded = Clip({thumbnail.L, thumbnail.T, thumbnail.L + thumbnail.W, thumbnail.T + thumbnail.H}, picture);
    for (int y = shaded.Top; y < shaded.Bottom; ++y)
        for (int x = shaded.Left; x < shaded.Right; ++x)
            if (!Inside(selection, x, y)) picture.At(x, y) = Shade(picture.At(x, y));
    // The edge tests use the unclipped selection, so an edge lying outside the picture draws no
    // line at the picture's border.
    const TIntRect frame = Clip(selection, picture);
    for (int y = frame.Top; y < frame.Bottom; ++y)
        for (int x = frame.Left; x < frame.Right; ++x)
            if (x == selection.Left || x == selection.Right - 1 || y == selection.Top || y == selection.Bottom - 1)
                picture.At(x, y) = 0xFF000000u | kSelectionFrame;
}

}  // namespace player
