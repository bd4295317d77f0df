/*
 * Builds the about box's application, company and version lines from the settings and the caller's
 * strings.
 */
#include "player/core/AboutTexts.h"

namespace player {

namespace {
constexpr size_t kCompanyLineCapacity = 63;
}

std::string AboutApplicationLine(const app::TPlayerSettings& settings) {
    return settings.title.empty() ? kDefaultAboutApplicationLine : settings.title;
}

std::string AboutCompanyLine(const std::string& first, const std::string& second) {
    if (first.empty() && second.empty()) return {};
    // One empty part still keeps the separator: ("A", "") gives "A / ". The joined text is then
    // cut to 63 characters.
    return (first + " / " + second).substr(0, kCompanyLineCapacity);
}

std::string AboutVersionLine(const std::array<int32_t, 4>& version) {
    std::string line = "v. ";
    for (size_t i = 0; i < version.size(); ++i) {
        if (i > 0) line += '.';
        line += std::to_string(version[i]);
    }
    return line;
}

}  // namespace player
