/*
 * Moves the clips through their frames. Load builds the root TClip from the movie and enters frame
 * 0, Step advances the root and then each sprite that was on stage at the start of the tick, and
 * GoTo jumps to a frame. Entering a frame goes through Enter, which updates the display list, then
 * Arrive. Arrive reports the frame to TTimelineEvents (root only), starts its sounds, queues its
 * scripts and recursively arrives at the clips the frame placed. Finish purges removed clips, so
 * clip pointers collected during a tick stay valid until it runs.
 */
#include "runtime/Timeline.h"

#include <algorithm>

namespace flashrt {
namespace {

// Keeps frame within 0 to TotalFrames-1. With 10 frames, 15 gives 9 and -3 gives 0; a clip with no
// frames always gives 0.
int32_t Clamp(const TClip& clip, int32_t frame) { return std::clamp(frame, 0, std::max(clip.TotalFrames() - 1, 0)); }

}  // namespace

// Fails as soon as any clip on the path up is no longer what its owner holds at its depth in the
// parent's display list. A removed or replaced sprite is therefore off stage, and so is everything
// inside it.
bool IsOnStage(const TClip& clip) {
    for (const TClip* c = &clip; !c->IsRoot(); c = c->Parent())
        if (c->Parent()->DisplayList().At(c->Owner()->Depth) != c->Owner() || c->Owner()->Clip.get() != c) return false;
    return true;
}

void TTimeline::Load(const TMovieModel* movie) {
    // Read before the reset so the new root keeps the old root's playing state, or playing_ when
    // nothing was loaded.
    const bool playing = Playing();
    root_.reset();
    movie_ = movie;
    if (movie == nullptr) return;
    root_ = std::make_unique<TClip>(*movie, *movie, nullptr, nullptr);
    root_->SetPlaying(playing);
    if (TotalFrames() > 0) Enter(*root_, 0);
    Finish();
}

void TTimeline::SetPlaying(bool playing) {
    playing_ = playing;
    if (root_) root_->SetPlaying(playing);
}

bool TTimeline::Animating() const {
    if (!root_) return false;
    bool animating = false;
    ForEachClip(*root_, [&](TClip& clip) {
        animating = animating || (clip.Playing() && (clip.IsRoot() ? clip.TotalFrames() > 0 : clip.TotalFrames() > 1));
    });
    return animating;
}

void TTimeline::Step() {
    if (!root_ || TotalFrames() == 0) return;
    // The sprites are listed before the root moves, so clips placed by the root's new frame are
    // not advanced in the same tick. They got their first frame from StartNewClips.
    std::vector<TClip*> sprites;
    ForEachClip(*root_, [&](TClip& clip) {
        if (!clip.IsRoot()) sprites.push_back(&clip);
    });
    if (root_->Playing()) {
        if (root_->CurrentFrame() + 1 < TotalFrames()) {
            Enter(*root_, root_->CurrentFrame() + 1);
        } else if (!loop_) {
            root_->SetPlaying(false);
        } else if (TotalFrames() > 1) {
            Enter(*root_, 0);
        }
    }
    // Removed clips stay allocated until Finish, so the list stays valid.
    for (TClip* sprite : sprites)
        if (sprite->Playing() && IsOnStage(*sprite)) Advance(*sprite);
    Finish();
}

void TTimeline::Advance(TClip& clip) {
    // A sprite with a single frame is never re-entered.
    if (clip.TotalFrames() > 1) Enter(clip, clip.NextFrame());
}

void TTimeline::GoTo(int32_t frame) {
    if (TotalFrames() == 0) return;
    Enter(*root_, Clamp(*root_, frame));
    Finish();
}

void TTimeline::GoTo(TClip& clip, int32_t frame) {
    // Unlike the main-timeline GoTo, this does not call Finish. Clips it removes stay allocated
    // until the next Step, GoTo or Load.
    if (clip.TotalFrames() == 0) return;
    Enter(clip, Clamp(clip, frame));
}

void TTimeline::Enter(TClip& clip, int32_t frame) {
    clip.ShowFrame(frame);
    Arrive(clip, frame);
}

void TTimeline::Arrive(TClip& clip, int32_t frame) {
    if (clip.IsRoot()) events_.FrameEntered(frame);
    const TFrame& entered = clip.Timeline().Frames[static_cast<size_t>(frame)];
    for (uint16_t id : entered.SoundStarts) {
        const auto sound = movie_->Sounds.find(id);
        // Sound ids with no entry in the movie are skipped.
        if (sound != movie_->Sounds.end()) events_.StartSound(sound->second);
    }
    events_.FrameScripts(clip, entered);
    StartNewClips(clip);
}

void TTimeline::StartNewClips(TClip& clip) {
    for (TClip* placed : clip.TakeNewClips()) {
        // Clips already removed again, or with no frames, get no arrival. Arrive calls back here,
        // so sprites placed inside new sprites are started too.
        if (!IsOnStage(*placed) || placed->TotalFrames() == 0) continue;
        Arrive(*placed, placed->CurrentFrame());
    }
}

void TTimeline::Finish() {
    if (root_) root_->Purge();
}

}  // namespace flashrt
