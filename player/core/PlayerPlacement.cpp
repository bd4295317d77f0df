/*
 * PlaceWindow works out the window's box from the settings record in three steps: the saved
 * position, then the size mode, then the position mode when no saved position is in use. Size
 * modes 1 and 2 return early, so their boxes never reach the position grid. ApplyBorderStyle and
 * SnapToArea are separate helpers that work on style bits and boxes. Every sum that can leave 32
 * bits is done in 64 bits and saturated.
 */
#include "player/core/PlayerPlacement.h"

#include <cstdlib>

namespace player {

namespace {

// Positions are computed in 64 bits: record fields are arbitrary 32-bit values.
int32_t Clamp32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Example: a screen of 1024 and a window of 1100 give (1024 - 1100) / 2 = -38.
int32_t Half(int64_t value) { return Clamp32(value / 2); }  // truncates toward zero

void ApplyPositionMode(const TPlacementInput& in, TBox& box) {
    const int64_t sw = in.screenWidth, sh = in.screenHeight, w = box.width, h = box.height;
    const int32_t middleX = Half(sw - w), middleY = Half(sh - h);
    // Only the bottom row leaves room for the taskbar; the middle row centres on the whole screen
    // height.
    const int32_t right = Clamp32(sw - w), bottom = Clamp32(sh - h - in.taskbarHeight);
    // Modes 0 to 8 form a three by three grid, with the column given by mode / 3 and the row by
    // mode % 3. Mode 9 uses the record's custom point, and any other value keeps the box.
    switch (in.positionMode) {
    case 0: box.left = 0; box.top = 0; break;
    case 1: box.left = 0; box.top = middleY; break;
    case 2: box.left = 0; box.top = bottom; break;
    case 3: box.left = middleX; box.top = 0; break;
    case 4: box.left = middleX; box.top = middleY; break;
    case 5: box.left = middleX; box.top = bottom; break;
    case 6: box.left = right; box.top = 0; break;
    case 7: box.left = right; box.top = middleY; break;
    case 8: box.left = right; box.top = bottom; break;
    case 9: box.left = in.customLeft; box.top = in.customTop; break;
    default: break;
    }
}

}  // namespace

TPlacement PlaceWindow(const TPlacementInput& in) {
    TPlacement result;
    TBox& box = result.window;
    box = in.window;
    if (in.rememberPosition) {
        // kNoSavedValue means nothing was saved, so each coordinate is restored independently.
        if (in.savedLeft != kNoSavedValue) box.left = in.savedLeft;
        if (in.savedTop != kNoSavedValue) box.top = in.savedTop;
    }
    switch (in.sizeMode) {
    case 0: break;
    case 1:
        box = {0, 0, in.screenWidth, Clamp32(int64_t{in.screenHeight} - in.taskbarHeight)};
        return result;
    case 2: result.maximised = true; return result;
    case 3:
        // With the panel the window keeps its designed width (and so its minimum);
        // without it the record's width applies and the minimum goes.
        if (!in.controlPanelVisible) {
            result.removeMinWidths = true;
            box.width = in.sizeWidth;
        }
        box.height = in.sizeHeight;
        break;
    // An unknown size mode keeps the box as it is and skips the position mode.
    default: return result;
    }
    if (!in.rememberPosition) ApplyPositionMode(in, box);
    return result;
}

uint32_t ApplyBorderStyle(uint32_t style, bool resizable, uint8_t captionStyle) {
    // Caption style 2 clears the sizing border even when resizable asks for it; caption styles
    // other than 1 and 2 change nothing.
    style = resizable ? style | kStyleSizingBorder : style & ~kStyleSizingBorder;
    if (captionStyle == 1) style &= ~kStyleCaption;
    if (captionStyle == 2) style &= ~(kStyleCaption | kStyleSizingBorder);
    return style;
}

TBox SnapToArea(const TBox& window, const TBox& area, int32_t distance) {
    TBox snapped = window;
    auto near = [distance](int64_t a, int64_t b) { return std::llabs(a - b) <= distance; };
    // Left is tried before right, so a window near both edges snaps left. Example: left 1075 and
    // width 200 in an area from 0 to 1280 at distance 10: the right edge 1275 is within 5, so left
    // becomes 1080.
    if (near(window.left, area.left))
        snapped.left = area.left;
    else if (near(window.Right(), area.Right()))
        snapped.left = Clamp32(area.Right() - window.width);
    if (near(window.top, area.top))
        snapped.top = area.top;
    else if (near(window.Bottom(), area.Bottom()))
        snapped.top = Clamp32(area.Bottom() - window.height);
    return snapped;
}

}  // namespace player
