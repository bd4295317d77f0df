// The main timeline: which frame shows, whether the clock moves it, and what
// happens when a frame is entered (its actions run, its event sounds start).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/MovieModel.h"

namespace flashrt {

struct TActionEffect;

class TTimelineEvents {
public:
    virtual ~TTimelineEvents() = default;
    virtual void FrameEntered(int32_t frame) = 0;
    virtual void FSCommand(const std::string& command, const std::string& args) = 0;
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
    // Enters `frame` (clamped to the movie) and runs what it carries.
    void GoTo(int32_t frame);
    // Runs the actions of `frame` where the timeline stands, without going there.
    void CallFrame(int32_t frame);

private:
    void Enter(int32_t frame);
    // Carries out what actions asked for; a jump is returned rather than taken.
    std::optional<int32_t> Apply(const std::vector<TActionEffect>& effects);
    int32_t Clamp(int32_t frame) const;

    TTimelineEvents& events_;
    const TMovieModel* movie_ = nullptr;
    int32_t current_ = 0;
    bool playing_ = true;
    bool loop_ = true;
};

}  // namespace flashrt
