// A movie played without a window: loaded into the player core, run for some
// frames, and its stage rendered at the movie's own size (times a scale).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace flashrt {

// Pictures larger than this (on either side, or in pixels) are refused: the
// frame rectangle comes from the file.
constexpr int32_t kMaxSnapshotSide = 8192;
constexpr int64_t kMaxSnapshotPixels = int64_t{32} << 20;

struct TSnapshot {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;     // 0xFFRRGGBB, top row first
    std::vector<std::string> Traces;  // what the movie's trace actions printed
};

// Runs `frames` frames (at least 1: the first frame is shown on loading) and
// renders the stage as it stands after the last. False with `error` when the
// movie does not read or the picture would be empty or too large.
bool PlayAndSnapshot(const std::vector<uint8_t>& movie, int32_t frames, double scale, TSnapshot& snapshot,
                     std::string& error);

}  // namespace flashrt
