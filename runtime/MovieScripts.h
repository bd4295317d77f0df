// Runs a movie's scripts for the player: the interpreter, a script object for
// every clip on the stage, and the queue of frame scripts waiting for the
// running one to finish (a goto inside a script only queues the new frame's).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "runtime/DisplayList.h"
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

class TClipScript;

class TMovieScripts : private TScriptHost {
public:
    TMovieScripts(const TMovieModel& movie, TTimeline& timeline, TMovieScriptsEvents& events);
    ~TMovieScripts() override;

    // Queues the scripts of a frame `clip` just entered (its init scripts the
    // first time) and runs the queue unless a script is running already.
    void FrameEntered(TClip& clip, const TFrame& frame);
    // Runs the scripts of the main timeline's `frame` now, where it stands.
    void CallFrame(int32_t frame);

    TScriptEngine& Engine() { return engine_; }
    // The script object of a clip on the stage, made on first use.
    TClipObject* ObjectFor(TClip& clip);
    TTimeline& Timeline() { return timeline_; }

private:
    friend class TClipScript;
    void RunQueue();

    void Trace(const std::string& text) override { events_.Trace(text); }
    void Log(const std::string& text) override { events_.ScriptLog(text); }
    void GetURL(const std::string& url, const std::string& target, uint8_t method) override;
    double Timer() override;

    const TMovieModel& movie_;
    TTimeline& timeline_;
    TMovieScriptsEvents& events_;
    TScriptEngine engine_;
    std::shared_ptr<TClipScript> rootScript_;
    // Tells the clips' links whether the engine they were made by still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::deque<std::pair<TScriptProgramRef, TClipObject*>> queue_;
    std::set<const TFrame*> initialized_;
    bool running_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace flashrt
