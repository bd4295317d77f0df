/*
 * Runs compiled script programs against movie clips and provides the value model they need: the
 * garbage-collected heap with its core prototypes, type conversions whose rules change with the
 * player version, property lookup and assignment along prototype chains, clip target paths and
 * frame numbers, and calls into script or native functions. Clip objects add underscore display
 * properties and child instances on top of ordinary properties by way of GetSpecial and
 * SetSpecial. Every active script call pushes a pointer to its TFrame onto frames_ so that
 * MarkRoots can reach its scope, registers and pending values. Collection happens only from Run,
 * between outermost scripts, and never while a native call is on the stack. Abort and Throw record
 * their state in completion_, which only the outermost Run clears.
 */
#include "runtime/ScriptEngine.h"

#include "runtime/ScriptFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace flashrt {
namespace {

// A chain of prototypes longer than this is taken for a cycle.
constexpr int kMaxProtoDepth = 256;
// Collection runs between scripts once this many objects were made since the last.
constexpr size_t kCollectEvery = 50000;

// Compares at most strlen(prefix) characters at the start of text, so a text shorter than the
// prefix never matches. The match is case-sensitive.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// Returns the number after "_level", or -1 when the prefix is missing, nothing follows it, or any
// trailing character is not a digit. For example, "_level007" gives 7, while "_level" and
// "_level2a" give -1.
int LevelNumber(const std::string& name) {
    if (!StartsWith(name, "_level") || name.size() == 6) return -1;
    int level = 0;
    for (size_t i = 6; i < name.size(); ++i) {
        // The bound is tested before the next multiply, so the value never exceeds 1000009 and the
        // int cannot overflow. Longer digit strings are rejected as -1.
        if (name[i] < '0' || name[i] > '9' || level > 100000) return -1;
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

// ----- clips ---------------------------------------------------------------

namespace {

// Pairs a property's script name with its enum value. Lookup returns the enum value, so the
// table's order does not matter.
struct TClipPropertyName {
    const char* Name;
    TClipProperty Property;
};

constexpr TClipPropertyName kClipProperties[] = {
    {"_x", cpX},
    {"_y", cpY},
    {"_xscale", cpXScale},
    {"_yscale", cpYScale},
    {"_currentframe", cpCurrentFrame},
    {"_totalframes", cpTotalFrames},
    {"_alpha", cpAlpha},
    {"_visible", cpVisible},
    {"_width", cpWidth},
    {"_height", cpHeight},
    {"_rotation", cpRotation},
    {"_target", cpTarget},
    {"_framesloaded", cpFramesLoaded},
    {"_name", cpName},
    {"_droptarget", cpDropTarget},
    {"_url", cpUrl},
    {"_highquality", cpHighQuality},
    {"_focusrect", cpFocusRect},
    {"_soundbuftime", cpSoundBufTime},
    {"_quality", cpQuality},
    {"_xmouse", cpXMouse},
    {"_ymouse", cpYMouse},
};

// Clip property names compare without case in every version.
int ClipPropertyIndex(const std::string& name) {
    // Only names of two or more characters that begin with an underscore can match, so this test
    // skips the scan for ordinary names. The return value is the TClipProperty as an int, or -1
    // when nothing matches.
    if (name.size() < 2 || name[0] != '_') return -1;
    for (const TClipPropertyName& entry : kClipProperties)
        if (SameNameIgnoringCase(name, entry.Name)) return entry.Property;
    return -1;
}

// A clip whose control is gone reads every property as undefined. _currentframe is one-based over
// the control's zero-based frame, so frame index 0 reads as 1. _url, _droptarget, _quality,
// _highquality and _focusrect return fixed values.
TValue ClipPropertyValue(TScriptEngine& engine, TClipObject& clip, TClipProperty property) {
    TClipControl* control = clip.Control();
    if (control == nullptr) return {};
    switch (property) {
    case cpCurrentFrame: return TValue::Number(control->CurrentFrame() + 1);
    case cpTotalFrames: return TValue::Number(control->TotalFrames());
    case cpFramesLoaded: return TValue::Number(control->FramesLoaded());
    case cpName: return TValue::String(control->InstanceName());
    case cpTarget: return TValue::String(engine.TargetPath(&clip, true));
    case cpUrl: return TValue::String("");
    case cpDropTarget: return TValue::String("");
    case cpQuality: return TValue::String("HIGH");
    case cpHighQuality: return TValue::Number(1);
    case cpFocusRect: return TValue::Null();
    // The value starts at 1, so if GetDisplay leaves it untouched the clip reads as visible.
    case cpVisible: {
        double visible = 1;
        control->GetDisplay(cpVisible, visible);
        return TValue::Boolean(visible != 0);
    }
    default: {
        double value = 0;
        // When the control does not report a value for this property, the read gives 0 rather than
        // undefined.
        if (!control->GetDisplay(property, value)) return TValue::Number(0);
        return TValue::Number(value);
    }
    }
}

// Writes to a clip whose control is gone, and writes to the read-only properties listed below, are
// dropped silently.
void SetClipProperty(TScriptEngine& engine, TClipObject& clip, TClipProperty property, const TValue& value) {
    TClipControl* control = clip.Control();
    if (control == nullptr) return;
    switch (property) {
    case cpName: control->SetInstanceName(engine.ToString(value)); return;
    case cpCurrentFrame:
    case cpTotalFrames:
    case cpFramesLoaded:
    case cpTarget:
    case cpUrl:
    case cpDropTarget:
    case cpXMouse:
    case cpYMouse: return;  // read-only
    case cpVisible: control->SetDisplay(cpVisible, engine.ToBoolean(value) ? 1 : 0); return;
    default: {
        // A value that converts to NaN is ignored. For example, assigning "abc" to _x leaves the
        // position unchanged.
        const double number = engine.ToNumber(value);
        if (!std::isnan(number)) control->SetDisplay(property, number);
        return;
    }
    }
}

}  // namespace

// Resolves a name in a fixed order: built-in properties first, then _parent, then _root, then a
// child instance with that name. Get checks this before own properties on each holder, so a child
// clip hides an own property of the same name. Returning false lets the caller go on to ordinary
// properties.
bool TClipObject::GetSpecial(TScriptEngine& engine, const std::string& name, TValue& value) {
    const int property = ClipPropertyIndex(name);
    if (property >= 0) {
        value = ClipPropertyValue(engine, *this, static_cast<TClipProperty>(property));
        return true;
    }
    // Built-in properties are answered above even when the control is gone, reading as undefined.
    // The names below need a live control.
    if (control_ == nullptr) return false;
    if (name == "_parent") {
        value = TValue::Object(control_->Parent());
        // A parent that wraps as null is turned into undefined.
        if (value.IsNull()) value = TValue();
        return true;
    }
    if (name == "_root") {
        value = TValue::Object(engine.Root());
        return true;
    }
    // The child lookup is left to the control, so any case rules for child names are decided
    // there.
    if (TClipObject* child = control_->Child(name)) {
        value = TValue::Object(child);
        return true;
    }
    return false;
}

// Only the built-in properties are handled here. Assigning to _parent, _root or a child's name
// falls through to an ordinary own property.
bool TClipObject::SetSpecial(TScriptEngine& engine, const std::string& name, const TValue& value) {
    const int property = ClipPropertyIndex(name);
    if (property < 0) return false;
    SetClipProperty(engine, *this, static_cast<TClipProperty>(property), value);
    return true;
}

// ----- engine ----------------------------------------------------------------

TScriptEngine::TScriptEngine(TScriptHost& host, uint8_t version)
    : host_(host), version_(version), heap_(std::make_unique<TScriptHeap>(version >= 7)) {
    // The object prototype is created first because the function and array prototypes and the
    // global object all chain to it.
    objectProto_ = heap_->New<TScriptObject>();
    functionProto_ = heap_->New<TScriptObject>();
    functionProto_->SetProto(objectProto_);
    arrayProto_ = heap_->New<TScriptObject>();
    arrayProto_->SetProto(objectProto_);
    global_ = heap_->New<TScriptObject>();
    global_->SetProto(objectProto_);
    InstallBuiltins(*this);
}

TScriptEngine::~TScriptEngine() = default;

// depthLimit_ is checked by CallNative and CallScript against the combined count of script frames
// and active native calls.
void TScriptEngine::SetLimits(uint64_t actionsPerRun, int32_t maxCallDepth) {
    actionLimit_ = actionsPerRun;
    depthLimit_ = maxCallDepth;
}

TClipObject* TScriptEngine::NewClip(TClipControl& control) {
    TClipObject* clip = heap_->New<TClipObject>(&control);
    // Clips made before clipProto_ is set inherit from the object prototype instead.
    clip->SetProto(clipProto_ != nullptr ? clipProto_ : objectProto_);
    // Listing the clip in clips_ makes it a collection root for as long as it stays registered.
    clips_.push_back(clip);
    return clip;
}

// Removes the clip from the root set and detaches it. The object itself lives on while script
// values still reach it, and its clip properties then read as undefined.
void TScriptEngine::ReleaseClip(TClipObject* clip) {
    clip->Detach();
    clips_.erase(std::remove(clips_.begin(), clips_.end(), clip), clips_.end());
    // Clearing root_ stops slash paths and FindClip from resolving to a released clip.
    if (root_ == clip) root_ = nullptr;
}

TScriptObject* TScriptEngine::NewObject() {
    TScriptObject* object = heap_->New<TScriptObject>();
    object->SetProto(objectProto_);
    return object;
}

TArrayObject* TScriptEngine::NewArray(std::vector<TValue> elements) {
    TArrayObject* array = heap_->New<TArrayObject>();
    array->SetProto(arrayProto_);
    array->Elements() = std::move(elements);
    return array;
}

TNativeFunction* TScriptEngine::NewNative(TNativeCall call, TNativeCall construct) {
    TNativeFunction* function = heap_->New<TNativeFunction>(call, construct);
    function->SetProto(functionProto_);
    return function;
}

TNativeFunction* TScriptEngine::Method(TScriptObject* object, const std::string& name, TNativeCall call) {
    TNativeFunction* function = NewNative(call);
    // Defined with kDontEnum, so EnumerableNames leaves built-in methods out.
    object->DefineOwn(name, TValue::Object(function), kDontEnum);
    return function;
}

// Marks everything the engine reaches directly: the global object and prototypes, the root and
// registered clips, the whole operand stack, any pending thrown value, and for each active frame
// its scope chain, targets, this, activation, callee, return value, registers and pending block
// values.
void TScriptEngine::MarkRoots() {
    TScriptHeap& heap = *heap_;
    for (TScriptObject* object : {global_, objectProto_, functionProto_, arrayProto_, stringProto_, numberProto_,
                                  booleanProto_, clipProto_})
        heap.Mark(object);
    heap.Mark(root_);
    for (TClipObject* clip : clips_) heap.Mark(clip);
    for (const TValue& value : stack_) heap.Mark(value);  // stale slots too: harmless
    heap.Mark(thrown_);
    for (TFrame* frame : frames_) {
        for (TScriptObject* object : frame->Scope) heap.Mark(object);
        heap.Mark(frame->Target);
        heap.Mark(frame->OriginalTarget);
        heap.Mark(frame->This);
        heap.Mark(frame->Activation);
        heap.Mark(frame->Callee);
        heap.Mark(frame->ReturnValue);
        for (const TValue& value : frame->Registers) heap.Mark(value);
        for (const TFrame::TBlock& block : frame->Blocks) heap.Mark(block.PendingValue);
    }
}

void TScriptEngine::CollectGarbage() {
    // A native function may hold raw object pointers in C++ locals that the marker cannot see, so
    // collection waits until no native call is running.
    if (nativeDepth_ > 0) return;
    MarkRoots();
    heap_->Sweep();
    // Run compares heap growth against this size to decide when to collect again.
    allocatedAtLastCollect_ = heap_->Size();
}

// Only the first reason is logged. Returning false lets callers write return Abort(...).
bool TScriptEngine::Abort(const std::string& reason) {
    if (completion_ != TCompletion::Abort) host_.Log("script stopped: " + reason);
    completion_ = TCompletion::Abort;
    return false;
}

void TScriptEngine::Throw(const TValue& value) {
    // An abort is never downgraded to a thrown value that a script could catch.
    if (completion_ == TCompletion::Abort) return;
    thrown_ = value;
    completion_ = TCompletion::Throw;
}

// ----- conversions -------------------------------------------------------------

double TScriptEngine::ToNumber(const TValue& value) {
    // Undefined and null give 0 before version 7 and NaN from version 7 on. A clip object gives
    // NaN before version 7 without consulting valueOf.
    switch (value.Type()) {
    case TValueType::Undefined:
    case TValueType::Null: return version_ >= 7 ? NAN : 0;
    case TValueType::Boolean:
    // Booleans carry a numeric payload, so true converts to 1 and false to 0.
    case TValueType::Number: return value.NumberValue();
    case TValueType::String: return ParseNumber(value.StringValue(), version_);
    case TValueType::Object: {
        if (dynamic_cast<TClipObject*>(value.ObjectValue()) != nullptr && version_ < 7) return NAN;
        return ToNumber(ToPrimitive(value));
    }
    }
    return NAN;
}

TStringRef TScriptEngine::ToStringRef(const TValue& value) {
    // A string value returns its existing shared storage. Any other type allocates a new string.
    if (value.IsString()) return value.StringRef();
    return std::make_shared<const std::string>(ToString(value));
}

std::string TScriptEngine::ToString(const TValue& value) {
    switch (value.Type()) {
    // Undefined converts to the empty string before version 7. Objects convert with a string hint,
    // so toString is tried before valueOf.
    case TValueType::Undefined: return version_ >= 7 ? "undefined" : "";
    case TValueType::Null: return "null";
    case TValueType::Boolean: return value.BooleanValue() ? "true" : "false";
    case TValueType::Number: return FormatNumber(value.NumberValue());
    case TValueType::String: return value.StringValue();
    case TValueType::Object: return ToString(ToPrimitive(value, true));
    }
    return {};
}

bool TScriptEngine::ToBoolean(const TValue& value) {
    switch (value.Type()) {
    case TValueType::Undefined:
    case TValueType::Null: return false;
    case TValueType::Boolean: return value.BooleanValue();
    case TValueType::Number: return value.NumberValue() != 0 && !std::isnan(value.NumberValue());
    case TValueType::String: {
        // From version 7 any non-empty string is true. Before that, a string counts as the number
        // it parses to, so it is true only if that number is nonzero and not NaN.
        if (version_ >= 7) return !value.StringValue().empty();
        const double number = ParseNumber(value.StringValue(), version_);
        return number != 0 && !std::isnan(number);
    }
    case TValueType::Object: return true;
    }
    return false;
}

// Values that are not objects pass through unchanged. Objects try valueOf and then toString, in
// the reverse order when preferString is set. A method that is missing, is not a function, or
// returns an object is skipped.
TValue TScriptEngine::ToPrimitive(const TValue& value, bool preferString) {
    TScriptObject* object = value.ObjectValue();
    if (object == nullptr) return value;
    const char* order[2] = {"valueOf", "toString"};
    if (preferString) std::swap(order[0], order[1]);
    // A clip that does not convert by valueOf is its target path; its toString is not asked.
    auto* clip = dynamic_cast<TClipObject*>(object);
    if (clip != nullptr && preferString) return TValue::String(TargetPath(clip, false));
    for (const char* name : order) {
        // A clip asked with a number hint still tries valueOf first. Where toString would come
        // next, it gives its dotted target path instead.
        if (clip != nullptr && std::strcmp(name, "toString") == 0) return TValue::String(TargetPath(clip, false));
        const TValue method = Get(object, name);
        if (!method.IsObject() || !method.ObjectValue()->IsFunction()) continue;
        TValue result = Call(method, value, {});
        // A method that threw makes the conversion give undefined, and the pending throw is left
        // for the caller.
        if (ThrowPending()) return TValue();
        if (!result.IsObject()) return result;
    }
    // Neither method gave a primitive: the object stands for its type.
    return TValue::String(object->IsFunction() ? "[type Function]" : "[type Object]");
}

// Each call wraps a string, number or boolean in a new heap object that uses the matching
// prototype. Undefined and null have no object form and give nullptr.
TScriptObject* TScriptEngine::ToObject(const TValue& value) {
    switch (value.Type()) {
    case TValueType::Object: return value.ObjectValue();
    case TValueType::String:
    case TValueType::Number:
    case TValueType::Boolean: {
        TPrimitiveObject* wrapper = heap_->New<TPrimitiveObject>(value);
        wrapper->SetProto(value.IsString() ? stringProto_ : value.IsNumber() ? numberProto_ : booleanProto_);
        return wrapper;
    }
    default: return nullptr;
    }
}

std::string TScriptEngine::TypeOf(const TValue& value) {
    switch (value.Type()) {
    case TValueType::Undefined: return "undefined";
    case TValueType::Null: return "null";
    case TValueType::Boolean: return "boolean";
    case TValueType::Number: return "number";
    case TValueType::String: return "string";
    case TValueType::Object: return value.ObjectValue()->TypeOf();
    }
    return "undefined";
}

bool TScriptEngine::StrictEquals(const TValue& a, const TValue& b) {
    // Values of different types are never strictly equal. Numbers compare as doubles, so NaN is
    // unequal even to itself.
    if (a.Type() != b.Type()) return false;
    switch (a.Type()) {
    case TValueType::Undefined:
    case TValueType::Null: return true;
    case TValueType::Boolean:
    case TValueType::Number: return a.NumberValue() == b.NumberValue();
    case TValueType::String: return a.StringValue() == b.StringValue();
    case TValueType::Object: return a.ObjectValue() == b.ObjectValue();
    }
    return false;
}

bool TScriptEngine::LooseEquals(const TValue& a, const TValue& b) {
    // Null and undefined equal each other but nothing else. An object is reduced with ToPrimitive
    // and compared again. Since ToPrimitive never returns an object, the recursion ends after one
    // step. Remaining mixed primitives compare as numbers: for example, "5" == 5 becomes 5 == 5.
    if (a.Type() == b.Type()) return StrictEquals(a, b);
    if (a.IsNullish() && b.IsNullish()) return true;
    if (a.IsNullish() || b.IsNullish()) return false;
    if (a.IsObject() || b.IsObject()) {
        return LooseEquals(a.IsObject() ? ToPrimitive(a) : a, b.IsObject() ? ToPrimitive(b) : b);
    }
    return ToNumber(a) == ToNumber(b);
}

// ----- properties ----------------------------------------------------------------

TValue TScriptEngine::Get(TScriptObject* object, const std::string& name) {
    if (object == nullptr) return {};
    // __proto__ is answered directly from the prototype link, so it is never found as a stored
    // property.
    if (name == "__proto__") return object->Proto() != nullptr ? TValue::Object(object->Proto()) : TValue();
    TScriptObject* holder = object;
    // Each holder is checked for special names first and own properties second. The walk stops at
    // kMaxProtoDepth, so a cyclic chain reads as undefined instead of looping.
    for (int depth = 0; holder != nullptr && depth < kMaxProtoDepth; ++depth, holder = holder->Proto()) {
        TValue special;
        if (holder->GetSpecial(*this, name, special)) return special;
        if (TProperty* property = holder->FindOwn(name)) {
            // The getter runs with the object the lookup started from as this, not with the holder
            // where it was found.
            if (property->Getter != nullptr) return Call(TValue::Object(property->Getter), TValue::Object(object), {});
            return property->Value;
        }
    }
    return {};
}

TValue TScriptEngine::GetMember(const TValue& base, const std::string& name) {
    if (base.IsObject()) return Get(base.ObjectValue(), name);
    // String length counts bytes of the stored string. Other members of primitives are read from
    // their prototype without boxing the value.
    if (base.IsString() && name == "length") return TValue::Number(static_cast<double>(base.StringValue().size()));
    TScriptObject* proto = base.IsString() ? stringProto_ : base.IsNumber() ? numberProto_
                                         : base.IsBoolean() ? booleanProto_ : nullptr;
    return proto != nullptr ? Get(proto, name) : TValue();
}

bool TScriptEngine::HasProperty(TScriptObject* object, const std::string& name) {
    TScriptObject* holder = object;
    for (int depth = 0; holder != nullptr && depth < kMaxProtoDepth; ++depth, holder = holder->Proto()) {
        TValue special;
        // Only existence matters here, so testing own properties before special names does not
        // change the result.
        if (holder->FindOwn(name) != nullptr || holder->GetSpecial(*this, name, special)) return true;
    }
    return false;
}

void TScriptEngine::Set(TScriptObject* object, const std::string& name, const TValue& value) {
    if (object == nullptr) return;
    // Assigning __proto__ replaces the prototype link instead of storing a property.
    if (name == "__proto__") {
        object->SetProto(value.ObjectValue());
        return;
    }
    // Special names are checked only on the target object itself, not on its prototypes.
    if (object->SetSpecial(*this, name, value)) return;
    if (TProperty* own = object->FindOwn(name)) {
        if (own->Setter != nullptr) {
            Call(TValue::Object(own->Setter), TValue::Object(object), {value});
        } else if (own->Getter == nullptr && (own->Flags & kReadOnly) == 0) {
            own->Value = value;
        }
        return;
    }
    // An accessor further up the prototype chain takes the assignment.
    TScriptObject* holder = object->Proto();
    for (int depth = 0; holder != nullptr && depth < kMaxProtoDepth; ++depth, holder = holder->Proto()) {
        TProperty* inherited = holder->FindOwn(name);
        if (inherited == nullptr) continue;
        if (inherited->Setter != nullptr) {
            Call(TValue::Object(inherited->Setter), TValue::Object(object), {value});
            return;
        }
        break;
    }
    object->DefineOwn(name, value);
}

// Lists names from the object and then from each prototype in turn. On each holder, special names
// come before own properties without kDontEnum. Each holder's list is reversed before merging.
std::vector<std::string> TScriptEngine::EnumerableNames(TScriptObject* object) {
    std::vector<std::string> names;
    std::vector<std::string> seen;
    TScriptObject* holder = object;
    for (int depth = 0; holder != nullptr && depth < kMaxProtoDepth; ++depth, holder = holder->Proto()) {
        std::vector<std::string> own;
        holder->SpecialNames(own);
        for (const TProperty& property : holder->Properties())
            if ((property.Flags & kDontEnum) == 0) own.push_back(property.Name);
        // Newest first, as players list them.
        for (auto it = own.rbegin(); it != own.rend(); ++it) {
            // A name already listed from a nearer holder is skipped, so a shadowed property
            // appears once. Names are compared with or without case according to the starting
            // object's CaseSensitive setting.
            const bool duplicate = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
                return object->CaseSensitive() ? s == *it : SameNameIgnoringCase(s, *it);
            });
            if (duplicate) continue;
            seen.push_back(*it);
            names.push_back(*it);
        }
    }
    return names;
}

// ----- clips and paths ----------------------------------------------------------

std::string TScriptEngine::TargetPath(TClipObject* clip, bool slashes) {
    // Collects instance names while climbing parent links and stops at the first clip without a
    // parent, whose own name is left out. For example, clip b inside clip a on the root gives
    // "/a/b" with slashes and "_level0.a.b" without. The root alone gives "/" or "_level0".
    std::vector<std::string> names;
    TClipObject* at = clip;
    for (int depth = 0; at != nullptr && at->Control() != nullptr && depth < kMaxProtoDepth; ++depth) {
        TClipObject* parent = at->Control()->Parent();
        if (parent == nullptr) break;
        names.push_back(at->Control()->InstanceName());
        at = parent;
    }
    std::string path = slashes ? "" : "_level0";
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (slashes ? "/" : ".") + *it;
    if (slashes && path.empty()) path = "/";
    return path;
}

// Resolves a slash or dot path relative to base. A path that passes through a missing name, or
// ends on a non-clip object, gives nullptr.
TClipObject* TScriptEngine::FindClip(const std::string& path, TScriptObject* base) {
    TScriptObject* at = base;
    size_t i = 0;
    // An empty path names the base itself, but only when the base is a clip.
    if (path.empty()) return dynamic_cast<TClipObject*>(base);
    // A leading slash makes the path absolute from the root clip.
    if (path[0] == '/') {
        at = root_;
        i = 1;
    }
    while (i < path.size() && at != nullptr) {
        size_t next = path.find_first_of("/.", i);
        if (next == std::string::npos) next = path.size();
        // ".." is the parent in slash paths; a lone "." separates names.
        if (path.compare(i, 2, "..") == 0) {
            auto* clip = dynamic_cast<TClipObject*>(at);
            at = clip != nullptr && clip->Control() != nullptr ? clip->Control()->Parent() : nullptr;
                i += 2;
            if (i < path.size() && (path[i] == '/' || path[i] == '.')) ++i;
            continue;
        }
        const std::string name = path.substr(i, next - i);
        i = next + 1;
        // Empty segments, such as the one between the slashes of "a//b", are skipped.
        if (name.empty()) continue;
        // _root and _level0 both jump to the root clip. Other level names are looked up as
        // ordinary properties.
        if (name == "_root" || LevelNumber(name) == 0) {
            at = root_;
        } else if (name == "this") {
            // stays
        } else if (name == "_parent") {
            auto* clip = dynamic_cast<TClipObject*>(at);
            at = clip != nullptr && clip->Control() != nullptr ? clip->Control()->Parent() : nullptr;
        } else {
            // Any other segment is read with Get, so it can reach a child clip or an ordinary
            // property that holds a clip.
            at = Get(at, name).ObjectValue();
        }
    }
    return dynamic_cast<TClipObject*>(at);
}

// Returns a zero-based frame index, or -1 when the clip has no control or the frame cannot be
// resolved.
int32_t TScriptEngine::FrameOf(TClipObject* clip, const TValue& frame) {
    if (clip == nullptr || clip->Control() == nullptr) return -1;
    // A string that parses as a number is treated as a one-based frame number, so "3" gives index
    // 2. Any other string is looked up as a frame label.
    if (frame.IsString()) {
        const std::string& text = frame.StringValue();
        const double number = ParseNumber(text, version_);
        if (!std::isnan(number)) return static_cast<int32_t>(ToInteger(number)) - 1;
        return clip->Control()->FindLabel(text);
    }
    const double number = ToNumber(frame);
    if (std::isnan(number)) return -1;
    // Clamping to [-1, 1e9] keeps the cast inside int32 range. A frame number of 5 gives index 4,
    // and 0 or anything below gives -1.
    return static_cast<int32_t>(std::clamp(ToInteger(number), -1.0, 1e9)) - 1;
}

// ----- calls ------------------------------------------------------------------

TValue TScriptEngine::Call(const TValue& function, const TValue& self, const std::vector<TValue>& args) {
    // Any value that is not a script or native function makes the call return undefined.
    return CallWithArgs(function, self, args.data(), args.size());
}

TValue TScriptEngine::CallWithArgs(const TValue& function, const TValue& self, const TValue* args, size_t count) {
    TScriptObject* object = function.ObjectValue();
    if (auto* script = dynamic_cast<TScriptFunction*>(object)) return CallScript(*script, self, args, count);
    if (auto* native = dynamic_cast<TNativeFunction*>(object)) return CallNative(*native, self, args, count, false);
    return {};
}

// A native with its own construct hook builds and returns the object itself. Any other function
// gets a new object whose prototype comes from the constructor's "prototype" property. That
// function's return value is discarded, so this path always yields the new object.
TValue TScriptEngine::ConstructWithArgs(const TValue& constructor, const TValue* args, size_t count) {
    TScriptObject* function = constructor.ObjectValue();
    if (function == nullptr || !function->IsFunction()) return {};
    auto* native = dynamic_cast<TNativeFunction*>(function);
    if (native != nullptr && native->Construct() != nullptr) {
        const TValue made = CallNative(*native, TValue(), args, count, true);
        if (made.IsObject()) MarkConstructed(made.ObjectValue(), constructor);
        return made;
    }
    TScriptObject* object = NewObject();
    const TValue prototype = Get(function, "prototype");
    if (prototype.IsObject()) object->SetProto(prototype.ObjectValue());
    MarkConstructed(object, constructor);
    if (native != nullptr) {
        CallNative(*native, TValue::Object(object), args, count, false);
    } else {
        CallScript(*static_cast<TScriptFunction*>(function), TValue::Object(object), args, count);
    }
    return TValue::Object(object);
}

// Objects made by `new` name their constructor: as "constructor" up to
// version 6, as "__constructor__" from version 6.
void TScriptEngine::MarkConstructed(TScriptObject* object, const TValue& constructor) {
    // Both names are defined with kDontEnum, so neither one appears in enumeration.
    if (version_ <= 6) object->DefineOwn("constructor", constructor, kDontEnum);
    if (version_ >= 6) object->DefineOwn("__constructor__", constructor, kDontEnum);
}

TValue TScriptEngine::CallNative(TNativeFunction& function, const TValue& self, const TValue* args, size_t count,
                                 bool construct) {
    // Native calls count toward the same depth limit as script frames. At the limit, the call
    // aborts the whole run and returns undefined.
    if (static_cast<int32_t>(frames_.size()) + nativeDepth_ >= depthLimit_) {
        Abort("calls nested deeper than " + std::to_string(depthLimit_));
        return {};
    }
    TCallArgs callArgs{args, count, &function};
    // While nativeDepth_ is above zero, CollectGarbage does nothing, so objects held only by the
    // native's C++ locals stay alive.
    ++nativeDepth_;
    // A primitive this is boxed through ToObject, while undefined and null reach the native as
    // nullptr.
    TScriptObject* selfObject = self.IsObject() ? self.ObjectValue() : self.IsNullish() ? nullptr : ToObject(self);
    TValue result = (construct ? function.Construct() : function.Call())(*this, selfObject, callArgs);
    --nativeDepth_;
    return result;
}

TValue TScriptEngine::CallScript(TScriptFunction& function, const TValue& self, const TValue* args, size_t count) {
    if (static_cast<int32_t>(frames_.size()) + nativeDepth_ >= depthLimit_) {
        Abort("calls nested deeper than " + std::to_string(depthLimit_) + " (endless recursion?)");
        return {};
    }
    const TFunctionDefinition& definition = function.Definition();
    // A negative End means the body's end lies inside an action, so the call aborts instead of
    // running.
    if (definition.End < 0) {
        Abort("function body ends inside an action");
        return {};
    }
    TFrame frame;
    frame.ProgramRef = function.Program();
    frame.Program = frame.ProgramRef.get();
    frame.Pool = function.Pool();
    frame.Scope = function.Scope();
    frame.Target = frame.OriginalTarget = function.Target();
    // A call with no this uses the clip the function was defined on.
    frame.This = self.IsNullish() ? TValue::Object(function.Target()) : self;
    frame.Callee = &function;
    frame.Pc = definition.Begin;
    // End is clipped to the program's length, so execution cannot run past the code.
    frame.End = std::min<int32_t>(definition.End, static_cast<int32_t>(frame.Program->Code.size()));

    TScriptObject* activation = heap_->New<TScriptObject>();
    frame.Activation = activation;
    // The activation is appended to the frame's copy of the function's captured scope, so locals
    // are looked up before the outer scopes.
    frame.Scope.push_back(activation);
    frames_.push_back(&frame);  // reachable for collection from here on

    TArrayObject* arguments = NewArray(std::vector<TValue>(args, args + count));
    arguments->DefineOwn("callee", TValue::Object(&function), kDontEnum);
    arguments->DefineOwn("caller", TValue(), kDontEnum);
    // super is the prototype of this's prototype. For example, for an instance of B whose
    // B.prototype chains to A.prototype, super is A.prototype and superValue is that prototype's
    // "constructor".
    TScriptObject* super = nullptr;
    if (frame.This.IsObject()) {
        TScriptObject* thisProto = frame.This.ObjectValue()->Proto();
        super = thisProto != nullptr ? thisProto->Proto() : nullptr;
    }
    const TValue superValue = super != nullptr ? Get(super, "constructor") : TValue();
    // "super" stands for the parent class's constructor with its prototype's methods.
    TValue superObject;
    if (super != nullptr) {
        TSuperObject* bound = heap_->New<TSuperObject>(superValue, frame.This);
        bound->SetProto(super);
        superObject = TValue::Object(bound);
    }

    // Unregistered functions get four registers and receive this, arguments, their parameters and,
    // from version 6, super as named locals.
    if (!definition.Registered) {
        frame.Registers.resize(4);
        for (size_t i = 0; i < definition.ParamNames.size(); ++i)
            activation->DefineOwn(*definition.ParamNames[i], i < count ? args[i] : TValue());
        activation->DefineOwn("this", frame.This, kDontEnum);
        activation->DefineOwn("arguments", TValue::Object(arguments), kDontEnum);
        if (version_ >= 6) activation->DefineOwn("super", superObject, kDontEnum);
    } else {
        // Preloading starts at register 1 in a fixed order: this, arguments, super, _root,
        // _parent, _global. A value past the register count is dropped but still uses up a slot.
        // For example, preloading this and _root puts this in register 1 and _root in register 2.
        const auto flag = [&](int f) { return definition.Flags[f] != 0; };
        frame.Registers.resize(std::max<size_t>(definition.RegisterCount, 1));
        uint8_t next = 1;
        auto preload = [&](const TValue& value) {
            if (next < frame.Registers.size()) frame.Registers[next] = value;
            ++next;
        };
        if (flag(ffPreloadThis)) preload(frame.This);
        if (flag(ffPreloadArguments)) preload(TValue::Object(arguments));
        if (flag(ffPreloadSuper)) preload(superObject);
        if (flag(ffPreloadRoot)) preload(TValue::Object(root_));
        if (flag(ffPreloadParent)) {
            auto* clip = dynamic_cast<TClipObject*>(function.Target());
            preload(TValue::Object(clip != nullptr && clip->Control() != nullptr ? clip->Control()->Parent() : nullptr));
        }
        if (definition.PreloadGlobal) preload(TValue::Object(global_));
        // this, arguments and super become named locals only when they are neither suppressed nor
        // preloaded into a register.
        if (!flag(ffSuppressThis) && !flag(ffPreloadThis)) activation->DefineOwn("this", frame.This, kDontEnum);
        if (!flag(ffSuppressArguments) && !flag(ffPreloadArguments))
            activation->DefineOwn("arguments", TValue::Object(arguments), kDontEnum);
        if (!flag(ffSuppressSuper) && !flag(ffPreloadSuper)) activation->DefineOwn("super", superObject, kDontEnum);
        for (size_t i = 0; i < definition.ParamNames.size(); ++i) {
            const TValue value = i < count ? args[i] : TValue();
            const uint8_t reg = definition.ParamRegisters[i];
            // A parameter register of 0, or one past the register count, makes the parameter a
            // named local instead.
            if (reg != 0 && reg < frame.Registers.size()) {
                frame.Registers[reg] = value;
            } else {
                activation->DefineOwn(*definition.ParamNames[i], value);
            }
        }
    }

    // The operand stack is restored afterward, so values the body left behind are discarded. The
    // call yields the return value only on a Return completion and undefined otherwise.
    frame.StackBase = top_;
    const TCompletion completion = Execute(frame);
    top_ = frame.StackBase;
    frames_.pop_back();
    if (completion == TCompletion::Return) return frame.ReturnValue;
    return {};
}

void TScriptEngine::Run(const TScriptProgramRef& program, TClipObject* clip) {
    // A missing or empty program does nothing.
    if (!program || program->Code.empty()) return;
    // Collection happens only between outermost scripts, once the heap has grown by more than
    // kCollectEvery objects since the last sweep. The min keeps the subtraction from underflowing
    // if the heap has shrunk. For example, with 10000 at the last collection and 60001 now, the
    // growth is 50001 and a collection runs.
    if (frames_.empty() && nativeDepth_ == 0 && heap_->Size() - std::min(heap_->Size(), allocatedAtLastCollect_) > kCollectEvery)
        CollectGarbage();
    // Only the outermost run resets the completion and the action count. A nested Run, started
    // from inside a native call, shares both with its caller.
    const bool outermost = frames_.empty() && nativeDepth_ == 0;
    if (outermost) {
        completion_ = TCompletion::Normal;
        actionsThisRun_ = 0;
    }
    TFrame frame;
    frame.ProgramRef = program;
    frame.Program = program.get();
    // Top-level code starts with an empty constant pool and four registers, with both target and
    // this set to the clip.
    frame.Pool = std::make_shared<const std::vector<TStringRef>>();
    frame.Target = frame.OriginalTarget = clip;
    frame.This = TValue::Object(clip);
    frame.Registers.resize(4);
    frame.End = static_cast<int32_t>(program->Code.size());
    frame.StackBase = top_;
    frames_.push_back(&frame);
    const TCompletion completion = Execute(frame);
    frames_.pop_back();
    top_ = frame.StackBase;
    // An uncaught throw is logged at every level of Run, nested runs included.
    if (completion == TCompletion::Throw) host_.Log("uncaught exception: " + ToString(thrown_));
    // Only the outermost run clears completion_ and the thrown value, so an abort or throw inside
    // a nested Run is still visible to the code that started it.
    if (outermost) {
        completion_ = TCompletion::Normal;
        thrown_ = TValue();
    }
}

}  // namespace flashrt
