/*
 * Builds the per-projector key by turning the path's backslashes into underscores and appending it
 * to the root.
 */
#include "player/core/SavedPositionKey.h"

#include <algorithm>

namespace player {

std::string SavedPositionKey(const std::string& exePath) {
    std::string name = exePath;
    std::replace(name.begin(), name.end(), '\\', '_');
    return kSavedPositionRoot + name;
}

}  // namespace player
