// The lines of the about box, from the settings record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/PlayerSettings.h"

namespace player {

constexpr char kDefaultAboutApplicationLine[] = "Orvella Flash Player created by Tarlen RIV Azirazi";

// The settings title when set, else the designed line.
std::string AboutApplicationLine(const app::TPlayerSettings& settings);
// "first / second" when either part is set (at most 63 characters), else empty.
std::string AboutCompanyLine(const std::string& first, const std::string& second);
// "v. 1.0.0.0".
std::string AboutVersionLine(const std::array<int32_t, 4>& version);

}  // namespace player
