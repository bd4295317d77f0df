// The window position a projector remembers in the current user's registry (one key per
// projector file, see player/core/SavedPositionKey.h).
#pragma once

#include <string>

#include "player/core/SavedPositionKey.h"

namespace player {

struct TSavedPosition {
    int Left = kNoSavedPosition;
    int Top = kNoSavedPosition;
};

// Each value is kNoSavedPosition when the key or the value is missing or is not a 32-bit number.
TSavedPosition LoadSavedPosition(const std::string& exePath);
// Creates the key when missing; a key that cannot be made is skipped silently.
void SaveSavedPosition(const std::string& exePath, int left, int top);

}  // namespace player
