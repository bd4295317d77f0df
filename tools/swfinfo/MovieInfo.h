// What swfinfo reports about one movie, as a JSON object (the --json output), and
// its plain-text rendering.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "swf/core/D_Storages.h"

namespace swftools {

struct InfoOptions {
    bool log = false;  // keep the message-log lines that reading produced
};

using Report = nlohmann::ordered_json;

// Reads the movie held in `stream` (a whole file, at position 0) through the library.
Report DescribeMovie(const std::string& file, swf::tSWFStream& stream, const InfoOptions& options);

std::string FormatText(const Report& report);
std::string FormatJson(const Report& report);

}  // namespace swftools
