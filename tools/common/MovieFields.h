// Movie header fields that the tools report alike, so that swfinfo and mkprojector
// print a movie's rectangle and signature the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "swf/core/I_Records.h"

namespace swftools {

// A rectangle as an object of its four edges in twips.
nlohmann::ordered_json RectFields(const swf::tRectItem& rect);

// The signature bytes as they stand at the start of the file; bytes that are not
// printable show as '?'.
std::string SignatureText(const uint8_t* bytes, size_t size);

}  // namespace swftools
