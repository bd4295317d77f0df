// File access shared by the command-line tools: whole movies in and out of a stream.
#pragma once

#include <string>

#include "swf/core/D_Storages.h"

namespace swftools {

// Loads the whole file into `stream` (position 0). On failure `error` says why.
bool LoadFile(const std::string& path, swf::tSWFStream& stream, std::string& error);

// Writes the stream's bytes to a temporary file beside `path` and renames it over
// `path`, so that `path` is either left alone or complete. On failure `error` says why.
bool SaveFileReplacing(const std::string& path, const swf::tSWFStream& stream, std::string& error);

}  // namespace swftools
