// Reads the movie region of a projector file on disk through its trailer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The movie bytes of the projector at `path`; false (and `movie` empty) when the file
// cannot be read or carries no movie trailer.
bool ReadMovieOfFile(const std::string& path, std::vector<uint8_t>& movie);

}  // namespace app
