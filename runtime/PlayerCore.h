// The runtime's behaviour without its COM and window shell: the stored
// properties, the loading states, the timeline, the picture geometry and the
// variables a host may set. The shell calls in, then drains Notifications() and
// turns them into events, sound and repaints; queuing them keeps a host's event
// handler (which may load another movie or close the runtime) out of the
// middle of a timeline step.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/FrameClock.h"
#include "runtime/MovieModel.h"
#include "runtime/MovieScripts.h"
#include "runtime/PictureGeometry.h"
#include "runtime/SoundDecoder.h"
#include "runtime/Timeline.h"

namespace flashrt {

// Ready states as the runtime reports them.
enum : int32_t {
    kReadyLoading = 0,
    kReadyUninitialized = 1,
    kReadyLoaded = 2,
    kReadyInteractive = 3,
    kReadyComplete = 4,
};

// Stored properties, as the automation interface reads and writes them.
struct TRuntimeProperties {
    int32_t Quality = 1;
    int32_t ScaleMode = kScaleShowAll;
    int32_t AlignMode = 0;
    int32_t BackgroundColor = -1;  // 0xRRGGBB; -1: the movie's own
    bool Menu = true;
    bool DeviceFont = false;
    bool EmbedMovie = false;
    std::u16string Movie;
    std::u16string WMode = u"Window";
    std::u16string SAlign;
    std::u16string Base;
    std::u16string Scale = u"ShowAll";
    std::u16string BGColor;
    std::u16string Quality2 = u"High";
    std::u16string SWRemote;
    std::u16string Stacking = u"below";
    std::u16string FlashVars;
    std::u16string AllowScriptAccess;
    std::u16string MovieData;
};

struct TNotification {
    // Trace: Command holds what a trace action printed.
    enum class TKind : uint8_t { ReadyState, Progress, FSCommand, Sound, Repaint, Trace };
    TKind Kind = TKind::Repaint;
    int32_t Value = 0;
    std::u16string Command;
    std::u16string Args;
    std::shared_ptr<const TPcmSound> Sound;
};

class TPlayerCore : private TTimelineEvents, private TMovieScriptsEvents {
public:
    TPlayerCore();
    ~TPlayerCore() override;

    TRuntimeProperties& Properties() { return properties_; }
    const TRuntimeProperties& Properties() const { return properties_; }
    void SetScaleMode(int32_t mode);
    void SetAlignMode(int32_t mode);
    void SetBackgroundColor(int32_t color);

    // Loading: BeginLoad when a movie is asked for, then BindingStarted, any number
    // of DataArrived, and FinishLoad with the bytes (or FailLoad).
    void BeginLoad(const std::u16string& movie);
    void BindingStarted();
    void DataArrived(uint64_t received, uint64_t expected);
    void FinishLoad(const std::vector<uint8_t>& bytes);
    void FailLoad();
    int32_t ReadyState() const { return readyState_; }
    int32_t PercentLoaded() const;
    bool FrameLoaded(int32_t frame) const;
    const TMovieModel* Movie() const { return movie_.get(); }
    const std::string& LoadError() const { return loadError_; }

    // Timeline.
    int32_t TotalFrames() const { return timeline_.TotalFrames(); }
    int32_t CurrentFrame() const { return timeline_.Current(); }
    bool IsPlaying() const { return timeline_.Playing(); }
    void SetPlaying(bool playing);
    bool Loop() const { return timeline_.Loop(); }
    void SetLoop(bool loop) { timeline_.SetLoop(loop); }
    void GotoFrame(int32_t frame);
    void Play() { SetPlaying(true); }
    void Stop() { SetPlaying(false); }
    void Rewind();
    void Back();
    void Forward();
    bool GotoLabel(const std::string& label);
    std::u16string CurrentLabel() const;
    // Runs a frame's actions without going there.
    void CallFrame(int32_t frame);
    bool CallLabel(const std::string& label);
    // Advances by the frames due at `nowMs` while anything animates (the main
    // timeline or a sprite); the first tick after that starts only starts the clock.
    void Tick(uint64_t nowMs);
    uint32_t TimerIntervalMs() const;
    // The stage: the main timeline's clip and the display-list tree under it
    // (nullptr without a movie).
    TClip* Stage() { return timeline_.Root(); }
    const TClip* Stage() const { return timeline_.Root(); }
    TTimeline& Timeline() { return timeline_; }

    // Variables and properties of timelines, as far as there is only the main one.
    void SetVariable(const std::u16string& name, const std::u16string& value) { variables_[name] = value; }
    std::u16string GetVariable(const std::u16string& name) const;
    void SetTimelineProperty(const std::u16string& target, int32_t property, const std::u16string& value);
    std::u16string GetTimelineProperty(const std::u16string& target, int32_t property) const;
    // True for the targets meaning the main timeline ("", "/", "_level0", "_root").
    static bool IsMainTimeline(const std::u16string& target);

    // Picture.
    TPictureGeometry& Geometry() { return geometry_; }
    const TPictureGeometry& Geometry() const { return geometry_; }
    uint32_t EffectiveBackgroundColor() const;  // 0xRRGGBB

    std::vector<TNotification> TakeNotifications() { return std::move(notifications_); }

    // Where the reasons scripts were stopped go (by default nowhere).
    void SetScriptLogSink(std::function<void(const std::string&)> sink) { scriptLogSink_ = std::move(sink); }
    // The running movie's interpreter, or null without a movie.
    TScriptEngine* ScriptEngine() { return scripts_ ? &scripts_->Engine() : nullptr; }

private:
    void FrameEntered(int32_t frame) override;
    void FrameScripts(TClip& clip, const TFrame& frame) override;
    void StartSound(const TSoundClip& clip) override;
    void FSCommand(const std::string& command, const std::string& args) override;
    void Trace(const std::string& text) override;
    void ScriptLog(const std::string& text) override;

    void SetReadyState(int32_t state);
    void Notify(TNotification::TKind kind, int32_t value = 0);
    std::u16string MovieText(const std::string& text) const;

    TRuntimeProperties properties_;
    std::unique_ptr<TMovieModel> movie_;
    TTimeline timeline_;
    std::unique_ptr<TMovieScripts> scripts_;
    std::function<void(const std::string&)> scriptLogSink_;
    TFrameClock clock_;
    TPictureGeometry geometry_;
    int32_t readyState_ = kReadyComplete;
    int32_t percentLoaded_ = 0;
    std::string loadError_;
    std::map<std::u16string, std::u16string> variables_;
    std::map<std::pair<std::u16string, int32_t>, std::u16string> timelineProperties_;
    std::map<const TSoundClip*, std::shared_ptr<const TPcmSound>> decodedSounds_;
    std::vector<TNotification> notifications_;
};

// Text conversions between the movie's 8-bit strings and the host's wide strings.
std::u16string Utf8ToUtf16(const std::string& text);
std::u16string Latin1ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace flashrt
