/*
 * Case-insensitive label comparison, frame-label lookup on a timeline, and character lookup by id.
 */
#include "runtime/MovieModel.h"

#include <algorithm>
#include <cctype>

namespace flashrt {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    // Bytes go through unsigned char because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int32_t TTimelineDef::FindLabel(const std::string& label) const {
    for (size_t i = 0; i < Frames.size(); ++i)
        if (!Frames[i].Label.empty() && SameTextIgnoringCase(Frames[i].Label, label)) return static_cast<int32_t>(i);
    return -1;
}

const TCharacter* TMovieModel::Character(uint16_t id) const {
    const auto found = Characters.find(id);
    // Null for an id that was never defined.
    return found != Characters.end() ? found->second.get() : nullptr;
}

}  // namespace flashrt
