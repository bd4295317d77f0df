// What swfinfo reports about one movie, as a JSON object (the --json output), and
// its plain-text rendering. Tags are described one at a time as they are read and
// not kept, so that a large movie is never held whole as objects.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "swf/core/D_Storages.h"

namespace swftools {

struct InfoOptions {
    bool log = false;      // keep the message-log lines that reading produced
    bool actions = false;  // list the actions of every tag that holds some
    bool stats = false;    // add the statistics table's counts
};

using Report = nlohmann::ordered_json;

// printf into a string, for the short lines and field values of a report.
std::string Printed(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Reads the movie held in `stream` (a whole file, at position 0) through the library
// and writes its report to `out`, as JSON or as text. True when the movie read.
bool WriteMovieReport(const std::string& file, swf::tSWFStream& stream, const InfoOptions& options, bool json,
                      std::FILE* out);

}  // namespace swftools
