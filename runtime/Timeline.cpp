#include "runtime/Timeline.h"

#include <algorithm>

namespace flashrt {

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

void TTimeline::Enter(int32_t frame) {
    current_ = frame;
    events_.FrameEntered(frame);
    const TFrame& entered = movie_->Frames[static_cast<size_t>(frame)];
    for (uint16_t id : entered.SoundStarts) {
        const auto sound = movie_->Sounds.find(id);
        if (sound != movie_->Sounds.end()) events_.StartSound(sound->second);
    }
    events_.FrameScripts(entered);
}

}  // namespace flashrt
