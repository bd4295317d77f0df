// Turns a movie's bytes (an "FWS" or "CWS" file) into the runtime's movie model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/MovieModel.h"

namespace flashrt {

// Bytes needed before the header can tell the movie's full length (signature,
// version, file length).
constexpr size_t kMovieSignatureSize = 8;

// The uncompressed length the header announces, or 0 when `data` does not start
// like a movie or is shorter than kMovieSignatureSize.
uint32_t AnnouncedMovieLength(const uint8_t* data, size_t size);

// Reads the whole movie. On failure `movie` is left empty and `error` says why;
// damaged tag data after the header only ends the frame list early.
bool ReadMovie(const uint8_t* data, size_t size, TMovieModel& movie, std::string& error);

}  // namespace flashrt
