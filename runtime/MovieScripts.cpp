/*
 * TMovieScripts is the interpreter's host: it creates a script object for each clip on first use
 * and queues frame scripts paired with the object they run on. FrameEntered and CallFrame only
 * append to the queue while RunQueue is draining it, so a goto inside a script runs the new
 * frame's scripts after the current one ends. TClipScript adapts one clip to the engine, mapping
 * script properties onto the owning display object's matrix, colour transform and visibility; the
 * main timeline has no display object, so its values stay in a local array. The shared alive flag
 * lets links that outlive the host skip releasing their object.
 */
#include "runtime/MovieScripts.h"

#include <algorithm>
#include <cmath>

namespace flashrt {
namespace {

// Frames whose scripts keep sending the timeline to frames with scripts would
// never give control back; after this many scripts in one go the rest are dropped.
constexpr size_t kMaxScriptsPerTurn = 10000;
// Depths in the file start at this value; scripts count from 0 above it.
constexpr int32_t kDepthOffset = 16384;

}  // namespace

// The link between a clip on the stage and its script object. A sprite's link
// lives in its display object, the main timeline's in TMovieScripts; when the
// clip goes, the script object is detached from it.
class TClipScript : public TDisplayScript, public TClipControl {
public:
    TClipScript(TMovieScripts& scripts, TClip& clip)
        : scripts_(scripts), alive_(scripts.alive_), clip_(clip), object_(scripts.engine_.NewClip(*this)) {
        // These defaults are only seen by the main timeline, since clips with a display object
        // read their real transform instead.
        display_[cpXScale] = display_[cpYScale] = display_[cpAlpha] = 100;
        display_[cpVisible] = 1;
    }
    ~TClipScript() override {
        // When the host has been destroyed, its engine is gone too, so the object is not released.
        if (*alive_) scripts_.engine_.ReleaseClip(object_);
    }

    TClip& Clip() const { return clip_; }
    TClipObject* Object() const { return object_; }

    // A negative current frame is reported as 0.
    int32_t CurrentFrame() const override { return std::max(clip_.CurrentFrame(), 0); }
    int32_t TotalFrames() const override { return clip_.TotalFrames(); }
    // The main timeline's playing state lives in the timeline, a sprite's in the clip itself.
    void SetPlaying(bool playing) override {
        if (clip_.IsRoot()) {
            scripts_.timeline_.SetPlaying(playing);
        } else {
            clip_.SetPlaying(playing);
        }
    }
    void GoTo(int32_t frame) override { scripts_.timeline_.GoTo(clip_, frame); }
    int32_t FindLabel(const std::string& label) const override { return clip_.Timeline().FindLabel(label); }
    std::vector<TScriptProgramRef> FrameScripts(int32_t frame) const override {
        // Lets scripts read another frame's scripts without entering it; an out-of-range frame
        // yields none.
        if (frame < 0 || frame >= clip_.TotalFrames()) return {};
        return clip_.Timeline().Frames[static_cast<size_t>(frame)].Scripts;
    }
    TClipObject* Parent() const override { return clip_.Parent() != nullptr ? scripts_.ObjectFor(*clip_.Parent()) : nullptr; }
    TClipObject* Child(const std::string& name) const override {
        // The lookup is told whether the movie's version is below 7.
        TDisplayObject* object = clip_.DisplayList().FindByName(name, scripts_.movie_.Version < 7);
        // A display object with no clip, such as a shape, gives no script object.
        return object != nullptr && object->Clip ? scripts_.ObjectFor(*object->Clip) : nullptr;
    }
    std::string InstanceName() const override { return clip_.Owner() != nullptr ? clip_.Owner()->Name : ""; }
    void SetInstanceName(const std::string& name) override {
        if (clip_.Owner() != nullptr) clip_.Owner()->Name = name;
    }
    bool GetDisplay(TClipProperty property, double& value) const override;
    void SetDisplay(TClipProperty property, double value) override;
    // Script depths count from kDepthOffset: file depth 16389 reads as 5, and the main timeline
    // reports -16384.
    int32_t Depth() const override { return clip_.Owner() != nullptr ? clip_.Owner()->Depth - kDepthOffset : -kDepthOffset; }
    // Only clips at the depths scripts place clips at can be removed by scripts.
    bool Remove() override {
        TDisplayObject* owner = clip_.Owner();
        // Clips at file depths below kDepthOffset were placed by the timeline and are refused, as
        // is the main timeline.
        if (owner == nullptr || clip_.Parent() == nullptr || owner->Depth < kDepthOffset) return false;
        return clip_.Parent()->DisplayList().Remove(owner->Depth);
    }

private:
    TMovieScripts& scripts_;
    std::shared_ptr<bool> alive_;
    TClip& clip_;
    TClipObject* object_;
    double display_[kClipPropertyCount] = {};  // the main timeline's, which has no display object
};

bool TClipScript::GetDisplay(TClipProperty property, double& value) const {
    const TDisplayObject* owner = clip_.Owner();
    if (owner == nullptr) {
        value = display_[property];
        return true;
    }
    const TMatrix& m = owner->Matrix;
    switch (property) {
    // Matrix translation is in twips, scripts use pixels: Tx 200 reads as 10.
    case cpX: value = m.Tx / 20.0; return true;
    case cpY: value = m.Ty / 20.0; return true;
    // Scales are reported as percentages: a column length of 1.5 reads as 150.
    case cpXScale: value = m.ScaleX() * 100; return true;
    case cpYScale: value = m.ScaleY() * 100; return true;
    case cpRotation: value = m.RotationDegrees(); return true;
    // Alpha comes from the multiplier only; the alpha offset is not included.
    case cpAlpha: value = owner->ColorTransform.Mult[3] * 100; return true;
    case cpVisible: value = owner->Visible ? 1 : 0; return true;
    default: return false;
    }
}

void TClipScript::SetDisplay(TClipProperty property, double value) {
    TDisplayObject* owner = clip_.Owner();
    if (owner == nullptr) {
        display_[property] = value;
        return;
    }
    TMatrix& m = owner->Matrix;
    switch (property) {
    case cpX: m.Tx = value * 20; break;
    case cpY: m.Ty = value * 20; break;
    case cpXScale: m.SetScaleX(value / 100); break;
    case cpYScale: m.SetScaleY(value / 100); break;
    case cpRotation: m.SetRotationDegrees(value); break;
    case cpAlpha: owner->ColorTransform.Mult[3] = value / 100; break;
    // Visibility returns early, so only position, scale, rotation and alpha set ScriptTransformed.
    case cpVisible: owner->Visible = value != 0; return;
    default: return;
    }
    owner->ScriptTransformed = true;
}

TMovieScripts::TMovieScripts(const TMovieModel& movie, TTimeline& timeline, TMovieScriptsEvents& events)
    : movie_(movie), timeline_(timeline), events_(events), engine_(*this, movie.Version) {}

// Links still held by display objects see this and skip ReleaseClip.
TMovieScripts::~TMovieScripts() {
    *alive_ = false;
}

TClipObject* TMovieScripts::ObjectFor(TClip& clip) {
    if (clip.IsRoot()) {
        // A different root clip gets a new link, and the engine's root is switched to its object.
        if (!rootScript_ || &rootScript_->Clip() != &clip) {
            rootScript_ = std::make_shared<TClipScript>(*this, clip);
            engine_.SetRoot(rootScript_->Object());
        }
        return rootScript_->Object();
    }
    // Any clip that is not the root is expected to have an owner, which is dereferenced unchecked;
    // its link lives in the owner's Script slot and is reused when it is a TClipScript.
    TDisplayObject* owner = clip.Owner();
    auto* link = dynamic_cast<TClipScript*>(owner->Script.get());
    if (link == nullptr) {
        auto made = std::make_shared<TClipScript>(*this, clip);
        link = made.get();
        owner->Script = std::move(made);
    }
    return link->Object();
}

void TMovieScripts::FrameEntered(TClip& clip, const TFrame& frame) {
    TClipObject* object = ObjectFor(clip);
    // Keyed by the frame definition's address, so init scripts run once per frame even when
    // several clips share the timeline; they are queued before the frame's own scripts.
    if (initialized_.insert(&frame).second)
        for (const TScriptProgramRef& program : frame.InitScripts) queue_.emplace_back(program, object);
    for (const TScriptProgramRef& program : frame.Scripts) queue_.emplace_back(program, object);
    // Calls made from inside a running script only queue.
    if (!running_) RunQueue();
}

void TMovieScripts::RunQueue() {
    running_ = true;
    size_t run = 0;
    while (!queue_.empty()) {
        // The cap counts every script run in this drain; when it is hit the rest are logged and
        // discarded.
        if (++run > kMaxScriptsPerTurn) {
            events_.ScriptLog("scripts keep going to frames with scripts; " + std::to_string(queue_.size()) +
                              " queued scripts dropped");
            queue_.clear();
            break;
        }
        // The pair is copied before pop_front destroys the entry.
        const auto [program, clip] = queue_.front();
        queue_.pop_front();
        // A clip removed while its scripts waited runs none of them.
        const auto* link = dynamic_cast<const TClipScript*>(clip->Control());
        if (link != nullptr && IsOnStage(link->Clip())) engine_.Run(program, clip);
    }
    running_ = false;
}

// Queues the main timeline's scripts for `frame` without changing the current frame; inside a
// running script they run after it finishes.
void TMovieScripts::CallFrame(int32_t frame) {
    TClip* root = timeline_.Root();
    if (root == nullptr) return;
    TClipObject* object = ObjectFor(*root);
    for (const TScriptProgramRef& program : object->Control()->FrameScripts(frame)) queue_.emplace_back(program, object);
    if (!running_) RunQueue();
}

void TMovieScripts::GetURL(const std::string& url, const std::string& target, uint8_t) {
    std::string command;
    // Only URLs ParseFSCommandURL accepts reach the events, with the target passed as the
    // command's arguments.
    if (ParseFSCommandURL(url, command)) events_.FSCommand(command, target);
    // Other URLs have no browser to go to.
}

double TMovieScripts::Timer() {
    // Milliseconds since this host was constructed.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace flashrt
