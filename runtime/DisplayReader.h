// Reads the display side of a movie's tags: character definitions into the
// dictionary and the placement tags of a frame.
#pragma once

#include <cstdint>

#include "runtime/MovieModel.h"
#include "swf/core/D_Storages.h"

namespace flashrt {

// What the reader keeps between tags: the shared JPEG tables of DefineBits.
struct TDisplayReadState {
    std::vector<uint8_t> JpegTables;
};

// Handles tag `code` with `body` when it defines a character or places one;
// false for other tags. Damaged bodies are skipped.
bool ReadDisplayTag(uint16_t code, swf::tSWFStream& body, TMovieModel& movie, TFrame& frame,
                    TDisplayReadState& state);

}  // namespace flashrt
