#include "player/WindowPosition.h"

namespace player {

// Nothing is stored yet, so every value reads as not saved.
TSavedPosition LoadSavedPosition() { return {}; }

}  // namespace player
