// Paces the timeline at the movie's frame rate from a millisecond clock. Frames
// are counted from the start time rather than per timer tick, so late ticks do not
// slow the movie down; a clock far behind (a stalled window) drops its backlog.
#pragma once

#include <cstdint>

namespace flashrt {

class TFrameClock {
public:
    void Start(uint64_t nowMs, double framesPerSecond);
    void Stop() { running_ = false; }
    bool Running() const { return running_; }
    // Frames due since the last call.
    uint32_t Take(uint64_t nowMs);
    // The timer period that keeps up with the rate (at least 1 ms).
    static uint32_t IntervalMs(double framesPerSecond);

private:
    bool running_ = false;
    uint64_t startMs_ = 0;
    uint64_t framesTaken_ = 0;
    double framesPerSecond_ = 12;
};

}  // namespace flashrt
