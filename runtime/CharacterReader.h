// Character definition tags read into the dictionary's forms.
#pragma once

#include <cstdint>

#include "runtime/DisplayReader.h"
#include "runtime/MovieModel.h"
#include "swf/core/D_Storages.h"

namespace flashrt {

bool ReadMatrix(swf::tSWFStream& body, TMatrix& matrix);
bool ReadColorTransform(swf::tSWFStream& body, bool withAlpha, TColorTransform& transform);

// Handles `code` when it defines a shape, morph shape, bitmap, font, text or
// button (sprites are read with the timelines); false for other tags.
bool ReadCharacterTag(uint16_t code, swf::tSWFStream& body, TMovieModel& movie, TDisplayReadState& state);

}  // namespace flashrt
