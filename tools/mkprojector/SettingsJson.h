// The settings record as JSON: one member per field, named like the field. Strings
// are 8-bit in the record; each byte maps to the character of the same number.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/PlayerSettings.h"

namespace mkprojector {

nlohmann::ordered_json SettingsToJson(const app::TPlayerSettings& settings);

// Members left out keep their zero value. Unknown keys, wrong types, numbers out of
// their field's range and strings longer than their field fail with an error naming
// the key.
bool SettingsFromJson(const nlohmann::json& json, app::TPlayerSettings& settings, std::string& error);

}  // namespace mkprojector
