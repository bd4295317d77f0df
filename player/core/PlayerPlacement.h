// Where the player window goes and what frame it gets: the size and position modes
// of the settings record, the border and caption styles, and snapping to the
// screen's edges. Pure arithmetic; the window applies the results.
#pragma once

#include <cstdint>

namespace player {

struct TBox {
    int32_t left = 0, top = 0, width = 0, height = 0;
    int64_t Right() const { return int64_t{left} + width; }
    int64_t Bottom() const { return int64_t{top} + height; }
    bool operator==(const TBox&) const = default;
};

constexpr int32_t kNoSavedValue = -1;

struct TPlacementInput {
    uint8_t sizeMode = 0;
    uint8_t positionMode = 0;
    int32_t customLeft = 0, customTop = 0;
    int32_t sizeWidth = 0, sizeHeight = 0;  // the record's window width and height
    bool rememberPosition = false;
    int32_t savedLeft = kNoSavedValue, savedTop = kNoSavedValue;
    bool controlPanelVisible = false;
    int32_t screenWidth = 0, screenHeight = 0;
    int32_t taskbarHeight = 0;
    TBox window;  // the window as designed: outer size and current position
};

struct TPlacement {
    TBox window;
    bool maximised = false;        // size mode 2: no border, maximised
    bool removeMinWidths = false;  // size mode 3 without the control panel
    bool operator==(const TPlacement&) const = default;
};

TPlacement PlaceWindow(const TPlacementInput& input);

// Window style bits for the border settings.
constexpr uint32_t kStyleSizingBorder = 0x00040000;
constexpr uint32_t kStyleCaption = 0x00C00000;
uint32_t ApplyBorderStyle(uint32_t style, bool resizable, uint8_t captionStyle);

// Moves a window whose edge comes within `distance` pixels of an edge of `area` onto
// that edge (left and top win when both edges of an axis are near).
TBox SnapToArea(const TBox& window, const TBox& area, int32_t distance);

}  // namespace player
