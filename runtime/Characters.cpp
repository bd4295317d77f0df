/*
 * Finds a character code's glyph index by linear search of Codes, giving -1 when the code is
 * absent or has no outline at its position.
 */
#include "runtime/Characters.h"

#include <algorithm>

namespace flashrt {

int32_t TFontDef::GlyphForCode(uint16_t code) const {
    const auto found = std::find(Codes.begin(), Codes.end(), code);
    if (found == Codes.end() || size_t(found - Codes.begin()) >= Glyphs.size()) return -1;
    return int32_t(found - Codes.begin());
}

}  // namespace flashrt
