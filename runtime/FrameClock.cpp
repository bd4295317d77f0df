/*
 * Converts elapsed milliseconds into how many frames are due at the movie's rate, clamped to
 * between 1/256 and 1000 frames per second, with a non-finite rate treated as the slowest. Start
 * must be called before Take returns anything.
 */
#include "runtime/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace flashrt {
namespace {

constexpr uint64_t kMaxBacklogFrames = 5;
// A movie with rate 0 still advances, as slowly as a rate field allows.
constexpr double kMinFramesPerSecond = 1.0 / 256.0;
constexpr double kMaxFramesPerSecond = 1000.0;

double UsableRate(double framesPerSecond) {
    return std::isfinite(framesPerSecond) ? std::clamp(framesPerSecond, kMinFramesPerSecond, kMaxFramesPerSecond)
                                          : kMinFramesPerSecond;
}

}  // namespace

void TFrameClock::Start(uint64_t nowMs, double framesPerSecond) {
    running_ = true;
    startMs_ = nowMs;
    framesTaken_ = 0;
    framesPerSecond_ = UsableRate(framesPerSecond);
}

uint32_t TFrameClock::Take(uint64_t nowMs) {
    if (!running_ || nowMs < startMs_) return 0;
    // Counting from the start rather than per call keeps truncation from accumulating: at 24 fps,
    // 1000 ms always gives 24 frames.
    const auto framesSinceStart = static_cast<uint64_t>(static_cast<double>(nowMs - startMs_) * framesPerSecond_ / 1000.0);
    const uint64_t due = framesSinceStart - std::min(framesSinceStart, framesTaken_);
    // More than five frames behind, the clock restarts at now and yields a single frame instead of
    // catching up.
    if (due > kMaxBacklogFrames) {
        Start(nowMs, framesPerSecond_);
        return 1;
    }
    framesTaken_ += due;
    return static_cast<uint32_t>(due);
}

uint32_t TFrameClock::IntervalMs(double framesPerSecond) {
    // Half the frame period, at least 1 ms: 24 fps gives 1000 / 24 / 2, truncated to 20.
    return std::max<uint32_t>(1, static_cast<uint32_t>(1000.0 / UsableRate(framesPerSecond) / 2));
}

}  // namespace flashrt
