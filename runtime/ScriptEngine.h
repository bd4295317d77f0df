// The script interpreter: a stack machine over compiled action lists, with the
// scripting language's values, scopes, functions, objects and built-ins. It
// drives movie clips through TClipControl and reaches the player through
// TScriptHost. Hostile scripts are contained: every run is bounded in actions
// and call depth, and an action it cannot carry out ends the script with a
// logged reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ScriptObject.h"
#include "runtime/ScriptProgram.h"

namespace flashrt {

class TClipObject;

// What scripts ask of the player around them.
class TScriptHost {
public:
    virtual ~TScriptHost() = default;
    virtual void Trace(const std::string& text) = 0;
    virtual void Log(const std::string& text) = 0;
    // GetURL and GetURL2, "FSCommand:" URLs included; `method` 0 none, 1 GET, 2 POST.
    virtual void GetURL(const std::string& url, const std::string& target, uint8_t method) = 0;
    // Milliseconds since the movie started.
    virtual double Timer() = 0;
    virtual void StopSounds() {}
};

// Display properties by their GetProperty/SetProperty numbers.
enum TClipProperty : int32_t {
    cpX, cpY, cpXScale, cpYScale, cpCurrentFrame, cpTotalFrames, cpAlpha, cpVisible, cpWidth, cpHeight,
    cpRotation, cpTarget, cpFramesLoaded, cpName, cpDropTarget, cpUrl, cpHighQuality, cpFocusRect,
    cpSoundBufTime, cpQuality, cpXMouse, cpYMouse, kClipPropertyCount
};

// A movie clip's timeline and display state, as the display list keeps them.
class TClipControl {
public:
    virtual ~TClipControl() = default;
    virtual int32_t CurrentFrame() const = 0;  // 0-based
    virtual int32_t TotalFrames() const = 0;
    virtual int32_t FramesLoaded() const { return TotalFrames(); }
    virtual void SetPlaying(bool playing) = 0;
    // Goes to the 0-based `frame` (clamped); its scripts are queued, not run here.
    virtual void GoTo(int32_t frame) = 0;
    virtual int32_t FindLabel(const std::string& label) const = 0;  // -1 when absent
    // The scripts of a frame, for the Call action.
    virtual std::vector<TScriptProgramRef> FrameScripts(int32_t frame) const = 0;
    virtual TClipObject* Parent() const = 0;
    virtual TClipObject* Child(const std::string& name) const = 0;
    virtual std::string InstanceName() const = 0;
    virtual void SetInstanceName(const std::string& name) = 0;
    // Numeric display properties (_x, _alpha, ...); false for the ones it does not keep.
    virtual bool GetDisplay(TClipProperty property, double& value) const = 0;
    virtual void SetDisplay(TClipProperty property, double value) = 0;
    virtual int32_t Depth() const { return 0; }
    // removeMovieClip and duplicateMovieClip; by default clips cannot be changed so.
    virtual bool Remove() { return false; }
    virtual TClipObject* Duplicate(const std::string& name, int32_t depth) {
        (void)name;
        (void)depth;
        return nullptr;
    }
};

// The script object of a movie clip. Its control is cleared when the clip leaves
// the stage; the object may live on in variables.
class TClipObject : public TScriptObject {
public:
    explicit TClipObject(TClipControl* control) : control_(control) {}
    TClipControl* Control() const { return control_; }
    void Detach() { control_ = nullptr; }

    const char* TypeOf() const override { return "movieclip"; }
    bool GetSpecial(TScriptEngine& engine, const std::string& name, TValue& value) override;
    bool SetSpecial(TScriptEngine& engine, const std::string& name, const TValue& value) override;

private:
    TClipControl* control_;
};

// How a run ended.
enum class TCompletion : uint8_t { Normal, Return, Throw, Abort };

class TScriptEngine {
public:
    TScriptEngine(TScriptHost& host, uint8_t version);
    ~TScriptEngine();
    TScriptEngine(const TScriptEngine&) = delete;
    TScriptEngine& operator=(const TScriptEngine&) = delete;

    uint8_t Version() const { return version_; }
    TScriptHost& Host() { return host_; }
    TScriptHeap& Heap() { return *heap_; }
    TScriptObject* Global() const { return global_; }

    // Clips: the object for a clip on stage (kept alive until Release), and the
    // main timeline that "_root" and "/" name.
    TClipObject* NewClip(TClipControl& control);
    void ReleaseClip(TClipObject* clip);
    void SetRoot(TClipObject* root) { root_ = root; }
    TClipObject* Root() const { return root_; }

    // Runs `program` with `clip` as its timeline.
    void Run(const TScriptProgramRef& program, TClipObject* clip);

    // Bounds of one run (counting the actions of every function it calls) and of
    // nested calls.
    void SetLimits(uint64_t actionsPerRun, int32_t maxCallDepth);
    uint64_t ActionsExecuted() const { return actionsTotal_; }
    // Frees objects nothing reaches; only between runs.
    void CollectGarbage();

    // Conversions as the movie's version defines them.
    double ToNumber(const TValue& value);
    std::string ToString(const TValue& value);
    TStringRef ToStringRef(const TValue& value);
    bool ToBoolean(const TValue& value);
    TValue ToPrimitive(const TValue& value, bool preferString = false);
    TScriptObject* ToObject(const TValue& value);
    std::string TypeOf(const TValue& value);

    // Property access through prototypes, accessors and computed properties.
    TValue Get(TScriptObject* object, const std::string& name);
    TValue GetMember(const TValue& base, const std::string& name);
    void Set(TScriptObject* object, const std::string& name, const TValue& value);
    bool HasProperty(TScriptObject* object, const std::string& name);
    // Enumerable names in the order for..in lists them, prototypes included.
    std::vector<std::string> EnumerableNames(TScriptObject* object);

    // Calls; after one, ThrowPending() tells whether it threw.
    TValue Call(const TValue& function, const TValue& self, const std::vector<TValue>& args);
    // A native function throws by calling this and returning.
    void Throw(const TValue& value);
    bool ThrowPending() const { return completion_ == TCompletion::Throw || completion_ == TCompletion::Abort; }
    void Log(const std::string& text) { host_.Log(text); }

    // Built-in objects for the library functions.
    TScriptObject* NewObject();
    TArrayObject* NewArray(std::vector<TValue> elements = {});
    TNativeFunction* NewNative(TNativeCall call, TNativeCall construct = nullptr);
    TScriptObject* ObjectProto() const { return objectProto_; }
    TScriptObject* FunctionProto() const { return functionProto_; }
    TScriptObject* ArrayProto() const { return arrayProto_; }
    void SetPrototypes(TScriptObject* string, TScriptObject* number, TScriptObject* boolean, TScriptObject* clip) {
        stringProto_ = string;
        numberProto_ = number;
        booleanProto_ = boolean;
        clipProto_ = clip;
    }
    // Defines `name` as a native method of `object` (not enumerable).
    TNativeFunction* Method(TScriptObject* object, const std::string& name, TNativeCall call);
    // The clip a target path names, relative to `base` ("/a/b", "_root.a", "../x").
    TClipObject* FindClip(const std::string& path, TScriptObject* base);
    std::string TargetPath(TClipObject* clip, bool slashes);
    // Equality and ordering of two values, as == and < compare them.
    bool LooseEquals(const TValue& a, const TValue& b);
    bool StrictEquals(const TValue& a, const TValue& b);
    // The 0-based frame a goto names: a number (1-based) or a label, in `clip`.
    int32_t FrameOf(TClipObject* clip, const TValue& frame);

private:
    struct TFrame;
    friend struct TFrame;

    // The value stack is shared by all frames; popped slots keep their values
    // until overwritten, so operands held while an action calls out stay
    // reachable for collection.
    void Push(TValue value) {
        if (top_ < stack_.size()) {
            stack_[top_] = std::move(value);
        } else {
            stack_.push_back(std::move(value));
        }
        ++top_;
    }
    TValue Pop(const TFrame& frame);
    TValue& Peek(const TFrame& frame);
    // Pops a count and that many values, the first popped first.
    std::vector<TValue> PopArgs(const TFrame& frame);

    bool LookupIn(TScriptObject* object, const std::string& name, TValue& value);
    // `holder` receives the object the name was found on.
    bool LookupVariable(TFrame& frame, const std::string& name, TValue& value, TScriptObject** holder = nullptr);
    TValue GetVariable(TFrame& frame, const std::string& name);
    void SetVariable(TFrame& frame, const std::string& name, const TValue& value);
    void DefineLocal(TFrame& frame, const std::string& name, const TValue& value);
    bool DeleteVariable(TFrame& frame, const std::string& name);
    // Splits "path:name" or "a.b.name"; false for a plain name.
    bool ResolveQualified(TFrame& frame, const std::string& name, TScriptObject*& base, std::string& last);
    TClipObject* TargetClip(TFrame& frame, const TValue& target);
    // Hands a pending exception to the innermost handler of `frame`; false when
    // none takes it.
    bool Unwind(TFrame& frame);
    bool ReturnThroughFinally(TFrame& frame, const TValue& value);
    bool LeaveBlocks(TFrame& frame);
    void RunFrameOf(TFrame& frame, const TValue& where);
    void DefineFunction(TFrame& frame, const TInstruction& op);
    bool ExecuteOne(TFrame& frame, const TInstruction& op);

    TCompletion Execute(TFrame& frame);
    TValue CallScript(TScriptFunction& function, const TValue& self, const TValue* args, size_t count);
    TValue CallNative(TNativeFunction& function, const TValue& self, const TValue* args, size_t count, bool construct);
    TValue CallWithArgs(const TValue& function, const TValue& self, const TValue* args, size_t count);
    TValue ConstructWithArgs(const TValue& constructor, const TValue* args, size_t count);
    void MarkConstructed(TScriptObject* object, const TValue& constructor);
    void MarkRoots();
    bool Abort(const std::string& reason);

    TScriptHost& host_;
    uint8_t version_;
    std::unique_ptr<TScriptHeap> heap_;
    TScriptObject* global_ = nullptr;
    TScriptObject* objectProto_ = nullptr;
    TScriptObject* functionProto_ = nullptr;
    TScriptObject* arrayProto_ = nullptr;
    TScriptObject* stringProto_ = nullptr;
    TScriptObject* numberProto_ = nullptr;
    TScriptObject* booleanProto_ = nullptr;
    TScriptObject* clipProto_ = nullptr;
    TClipObject* root_ = nullptr;
    std::vector<TClipObject*> clips_;

    std::vector<TValue> stack_;
    size_t top_ = 0;
    std::vector<TFrame*> frames_;
    TCompletion completion_ = TCompletion::Normal;
    TValue thrown_;
    uint64_t actionLimit_ = 5'000'000;
    int32_t depthLimit_ = 256;
    uint64_t actionsThisRun_ = 0;
    uint64_t actionsTotal_ = 0;
    int32_t nativeDepth_ = 0;
    size_t allocatedAtLastCollect_ = 0;
};

// True for a URL that carries a host command ("FSCommand:<command>", any case);
// `command` receives the part after the colon.
bool ParseFSCommandURL(const std::string& url, std::string& command);
// The UTF-8 bytes of a character code.
std::string Utf8Encode(uint32_t code);

// Installs the standard objects and global functions into `engine`.
void InstallBuiltins(TScriptEngine& engine);

}  // namespace flashrt
