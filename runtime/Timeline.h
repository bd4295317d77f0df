// The movie's timelines on the clock: the main timeline and every sprite on the
// stage. A frame entered has its display-list changes applied, its event sounds
// started and its scripts queued (for the clip they belong to).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayList.h"
#include "runtime/MovieModel.h"

namespace flashrt {

class TTimelineEvents {
public:
    virtual ~TTimelineEvents() = default;
    // The main timeline entered `frame`.
    virtual void FrameEntered(int32_t frame) = 0;
    virtual void StartSound(const TSoundClip& clip) = 0;
    // The scripts of `frame`, just entered by `clip`, are due: they run once the
    // running script (if any) is done.
    virtual void FrameScripts(TClip& clip, const TFrame& frame) = 0;
};

class TTimeline {
public:
    explicit TTimeline(TTimelineEvents& events) : events_(events) {}

    // Shows frame 0 of `movie` (nullptr: no movie); `movie` must outlive its use here.
    void Load(const TMovieModel* movie);

    // The main timeline.
    int32_t TotalFrames() const { return root_ ? root_->TotalFrames() : 0; }
    int32_t Current() const { return root_ ? std::max(root_->CurrentFrame(), 0) : 0; }
    bool Playing() const { return root_ ? root_->Playing() : playing_; }
    void SetPlaying(bool playing);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // True while a tick would change something: the main timeline plays, or a
    // sprite with more than one frame does.
    bool Animating() const;

    // One tick of the frame clock. The main timeline, when playing, goes to the
    // next frame (at the end to frame 0 when looping, else it stops); then every
    // playing sprite that was on the stage before the tick does the same (sprites
    // always loop).
    void Step();
    // Enters `frame` (clamped to the movie) and starts what it carries.
    void GoTo(int32_t frame);
    // The same for a sprite's clip.
    void GoTo(TClip& clip, int32_t frame);

    TClip* Root() { return root_.get(); }
    const TClip* Root() const { return root_.get(); }

private:
    void Advance(TClip& clip);
    void Enter(TClip& clip, int32_t frame);
    // What follows the display list reaching `frame` of `clip`: event sounds,
    // frame scripts, then the first frames of the sprites it placed.
    void Arrive(TClip& clip, int32_t frame);
    void StartNewClips(TClip& clip);
    void Finish();

    TTimelineEvents& events_;
    const TMovieModel* movie_ = nullptr;
    std::unique_ptr<TClip> root_;
    bool playing_ = true;
    bool loop_ = true;
};

// True while `clip` and every clip above it stand on the stage.
bool IsOnStage(const TClip& clip);

}  // namespace flashrt
