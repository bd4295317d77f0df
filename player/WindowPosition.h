// The window position remembered for this projector.
#pragma once

#include <cstdint>

#include "player/core/PlayerPlacement.h"

namespace player {

struct TSavedPosition {
    int32_t left = kNoSavedValue;
    int32_t top = kNoSavedValue;
};

// The saved left and top; kNoSavedValue (-1) for a value that was never saved.
TSavedPosition LoadSavedPosition();

}  // namespace player
