#include "runtime/Timeline.h"

#include <algorithm>

#include "runtime/ActionInterpreter.h"

namespace flashrt {
namespace {

// Frames that jump on entry to a frame that jumps again would never let the clock
// run; after this many hops within one entry the last frame reached just shows.
constexpr int kMaxJumpsPerEntry = 64;

}  // namespace

void TTimeline::Load(const TMovieModel* movie) {
    movie_ = movie;
    current_ = 0;
    if (TotalFrames() > 0) Enter(0);
}

void TTimeline::Step() {
    if (!playing_ || TotalFrames() == 0) return;
    if (current_ + 1 < TotalFrames()) {
        Enter(current_ + 1);
    } else if (!loop_) {
        playing_ = false;
    } else if (TotalFrames() > 1) {
        Enter(0);
    }
}

void TTimeline::GoTo(int32_t frame) {
    if (TotalFrames() == 0) return;
    Enter(Clamp(frame));
}

int32_t TTimeline::Clamp(int32_t frame) const { return std::clamp(frame, 0, std::max(TotalFrames() - 1, 0)); }

void TTimeline::CallFrame(int32_t frame) {
    if (frame < 0 || frame >= TotalFrames()) return;
    const auto jump = Apply(RunFrameActions(movie_->Frames[static_cast<size_t>(frame)].Actions, *movie_, current_));
    if (jump) Enter(*jump);
}

void TTimeline::Enter(int32_t frame) {
    for (int hop = 0; hop < kMaxJumpsPerEntry; ++hop) {
        current_ = frame;
        events_.FrameEntered(frame);
        const TFrame& entered = movie_->Frames[static_cast<size_t>(frame)];
        for (uint16_t id : entered.SoundStarts) {
            const auto sound = movie_->Sounds.find(id);
            if (sound != movie_->Sounds.end()) events_.StartSound(sound->second);
        }
        const auto jump = Apply(RunFrameActions(entered.Actions, *movie_, frame));
        if (!jump) return;
        frame = *jump;
    }
}

std::optional<int32_t> TTimeline::Apply(const std::vector<TActionEffect>& effects) {
    std::optional<int32_t> jump;
    for (const TActionEffect& effect : effects) {
        switch (effect.Kind) {
        case TActionEffect::TKind::SetPlaying: playing_ = effect.Playing; break;
        case TActionEffect::TKind::GoTo: jump = Clamp(effect.Frame); break;
        case TActionEffect::TKind::FSCommand: events_.FSCommand(effect.Command, effect.Args); break;
        case TActionEffect::TKind::GetURL: break;  // no browser to hand it to
        }
    }
    return jump;
}

}  // namespace flashrt
