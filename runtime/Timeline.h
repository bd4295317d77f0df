// The main timeline: which frame shows, whether the clock moves it, and what
// happens when a frame is entered (its scripts are queued, its event sounds start).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/MovieModel.h"

namespace flashrt {

class TTimelineEvents {
public:
    virtual ~TTimelineEvents() = default;
    virtual void FrameEntered(int32_t frame) = 0;
    // The scripts of the frame just entered, to run once the current script is done.
    virtual void FrameScripts(const TFrame& frame) = 0;
    virtual void StartSound(const TSoundClip& clip) = 0;
};

class TTimeline {
public:
    explicit TTimeline(TTimelineEvents& events) : events_(events) {}

    // Shows frame 0 of `movie` (nullptr: no movie); `movie` must outlive its use here.
    void Load(const TMovieModel* movie);

    int32_t TotalFrames() const { return movie_ ? movie_->TotalFrames() : 0; }
    int32_t Current() const { return current_; }
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // One tick of the frame clock: the next frame, or at the end frame 0 when
    // looping and a stop otherwise.
    void Step();
    // Enters `frame` (clamped to the movie) and starts what it carries.
    void GoTo(int32_t frame);
    int32_t Clamp(int32_t frame) const;

private:
    void Enter(int32_t frame);

    TTimelineEvents& events_;
    const TMovieModel* movie_ = nullptr;
    int32_t current_ = 0;
    bool playing_ = true;
    bool loop_ = true;
};

}  // namespace flashrt
