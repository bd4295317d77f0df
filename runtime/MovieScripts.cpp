#include "runtime/MovieScripts.h"

namespace flashrt {
namespace {

// Frames whose scripts keep sending the timeline to frames with scripts would
// never give control back; after this many scripts in one go the rest are dropped.
constexpr size_t kMaxScriptsPerTurn = 10000;

}  // namespace

TMovieScripts::TMovieScripts(const TMovieModel& movie, TTimeline& timeline, TMovieScriptsEvents& events)
    : movie_(movie), timeline_(timeline), events_(events), engine_(*this, movie.Version) {
    root_ = engine_.NewClip(*this);
    engine_.SetRoot(root_);
    display_[cpXScale] = display_[cpYScale] = display_[cpAlpha] = 100;
    display_[cpVisible] = 1;
    display_[cpWidth] = (movie.XMax - movie.XMin) / 20.0;
    display_[cpHeight] = (movie.YMax - movie.YMin) / 20.0;
}

TMovieScripts::~TMovieScripts() = default;

void TMovieScripts::FrameEntered(const TFrame& frame) {
    if (initialized_.insert(&frame).second)
        queue_.insert(queue_.end(), frame.InitScripts.begin(), frame.InitScripts.end());
    queue_.insert(queue_.end(), frame.Scripts.begin(), frame.Scripts.end());
    if (!running_) RunQueue();
}

void TMovieScripts::RunQueue() {
    running_ = true;
    size_t run = 0;
    while (!queue_.empty()) {
        if (++run > kMaxScriptsPerTurn) {
            events_.ScriptLog("scripts keep going to frames with scripts; " + std::to_string(queue_.size()) +
                              " queued scripts dropped");
            queue_.clear();
            break;
        }
        const TScriptProgramRef program = queue_.front();
        queue_.pop_front();
        engine_.Run(program, root_);
    }
    running_ = false;
}

void TMovieScripts::CallFrame(int32_t frame) {
    for (const TScriptProgramRef& program : FrameScripts(frame)) queue_.push_back(program);
    if (!running_) RunQueue();
}

std::vector<TScriptProgramRef> TMovieScripts::FrameScripts(int32_t frame) const {
    if (frame < 0 || frame >= movie_.TotalFrames()) return {};
    return movie_.Frames[static_cast<size_t>(frame)].Scripts;
}

void TMovieScripts::GetURL(const std::string& url, const std::string& target, uint8_t) {
    std::string command;
    if (ParseFSCommandURL(url, command)) events_.FSCommand(command, target);
    // Other URLs have no browser to go to.
}

double TMovieScripts::Timer() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

bool TMovieScripts::GetDisplay(TClipProperty property, double& value) const {
    value = display_[property];
    return true;
}

void TMovieScripts::SetDisplay(TClipProperty property, double value) { display_[property] = value; }

}  // namespace flashrt
