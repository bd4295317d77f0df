// Runs a movie's scripts for the player: the interpreter, the main timeline as
// the clip scripts call "_root", and the queue of frame scripts waiting for the
// running one to finish (a goto inside a script only queues the new frame's).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "runtime/MovieModel.h"
#include "runtime/ScriptEngine.h"
#include "runtime/Timeline.h"

namespace flashrt {

class TMovieScriptsEvents {
public:
    virtual ~TMovieScriptsEvents() = default;
    virtual void FSCommand(const std::string& command, const std::string& args) = 0;
    virtual void Trace(const std::string& text) = 0;
    virtual void ScriptLog(const std::string& text) = 0;
};

class TMovieScripts : private TScriptHost, private TClipControl {
public:
    TMovieScripts(const TMovieModel& movie, TTimeline& timeline, TMovieScriptsEvents& events);
    ~TMovieScripts() override;

    // Queues the scripts of a frame just entered (its init scripts the first time)
    // and runs the queue unless a script is running already.
    void FrameEntered(const TFrame& frame);
    // Runs the scripts of `frame` now, where the timeline stands.
    void CallFrame(int32_t frame);

    TScriptEngine& Engine() { return engine_; }

private:
    void RunQueue();

    // TScriptHost
    void Trace(const std::string& text) override { events_.Trace(text); }
    void Log(const std::string& text) override { events_.ScriptLog(text); }
    void GetURL(const std::string& url, const std::string& target, uint8_t method) override;
    double Timer() override;

    // TClipControl, for the main timeline.
    int32_t CurrentFrame() const override { return timeline_.Current(); }
    int32_t TotalFrames() const override { return timeline_.TotalFrames(); }
    bool Playing() const override { return timeline_.Playing(); }
    void SetPlaying(bool playing) override { timeline_.SetPlaying(playing); }
    void GoTo(int32_t frame) override { timeline_.GoTo(frame); }
    int32_t FindLabel(const std::string& label) const override { return movie_.FindLabel(label); }
    std::vector<TScriptProgramRef> FrameScripts(int32_t frame) const override;
    TClipObject* Parent() const override { return nullptr; }
    TClipObject* Child(const std::string&) const override { return nullptr; }
    std::string InstanceName() const override { return name_; }
    void SetInstanceName(const std::string& name) override { name_ = name; }
    bool GetDisplay(TClipProperty property, double& value) const override;
    void SetDisplay(TClipProperty property, double value) override;

    const TMovieModel& movie_;
    TTimeline& timeline_;
    TMovieScriptsEvents& events_;
    TScriptEngine engine_;
    TClipObject* root_ = nullptr;
    std::deque<TScriptProgramRef> queue_;
    std::set<const TFrame*> initialized_;
    bool running_ = false;
    std::string name_;
    double display_[kClipPropertyCount] = {};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace flashrt
