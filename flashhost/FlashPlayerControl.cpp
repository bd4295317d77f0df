/*
 * Hosts a runtime object as an OLE control inside the framework's window, and forwards properties,
 * methods and events through the runtime's automation interface by function-table slot. The
 * constructor creates the object from the current code provider and gives it empty initial state.
 * CreateHandle later connects the site and the event sinks, activates the object in place and
 * adopts the runtime's own window as this control's handle. Each property keeps a cache; a read
 * returns the cache whenever the runtime cannot answer, and a write always updates the cache
 * first. Methods throw EAutomationError on failure but do nothing when there is no runtime.
 */
#include "flashhost/FlashPlayerControl.h"

#include <windowsx.h>
#include <olectl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "app/win32/MessageBoxes.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "flashhost/FlashPlayerControlEventDispatch.h"
#include "flashhost/FlashPlayerControlSite.h"
#include "flashhost/FlashRuntimeInterface.h"

namespace {

using flashrt::layout::tFlashRuntime5Slots;
using flashrt::layout::tFlashRuntimeSlots;

// Slot numbers of the automation interface, taken from the checked layouts.
#define V8_SLOT(name) int(offsetof(tFlashRuntimeSlots, name) / sizeof(void*))
// Both macros turn a field's byte offset into a table index. For example, with 8-byte pointers a
// field at offset 96 is slot 12.
#define V5_SLOT(name) int(offsetof(tFlashRuntime5Slots, name) / sizeof(void*))

constexpr int kNoSlot = -1;
// RuntimeMajorVersion clamps any newer major to this value, so the version checks only need bits 0
// to 8.
constexpr int kHighestForwardedMajor = 8;

// A set of runtime major versions: bit n stands for version n.
using TVersionSet = uint16_t;

// For example, Versions({4, 5}) is 0x10 | 0x20 = 0x30. The 16-bit set can hold majors 0 to 15.
constexpr TVersionSet Versions(std::initializer_list<int> majors) {
    TVersionSet set = 0;
    for (int major : majors) set |= TVersionSet(1u << major);
    return set;
}

constexpr TVersionSet kEveryForwardedVersion = Versions({3, 4, 5, 6, 7, 8});

// Versions 4 and 5 lay out the slots after 72 differently from all others.
bool HasVersion5Layout(int major) { return major == 4 || major == 5; }

// Calls slot `slot` of an interface with the arguments after its `this`.
template <class... TArgs>
HRESULT CallSlot(IUnknown* object, int slot, TArgs... args) {
    using TSlot = HRESULT(STDMETHODCALLTYPE*)(void*, TArgs...);
    // The object's first word points to its function table. The chosen entry is called with the
    // object as its first argument. Nothing checks the argument types, so they must match the slot
    // exactly.
    void** table = *reinterpret_cast<void***>(object);
    return reinterpret_cast<TSlot>(table[slot])(object, args...);
}

// A BSTR owned for the length of a call.
class TBstr {
public:
    TBstr() = default;
    // Copies the text together with its length, so embedded nulls survive. An allocation failure
    // throws instead of passing nil to the runtime.
    explicit TBstr(const std::wstring& text) : value_(SysAllocStringLen(text.data(), UINT(text.size()))) {
        if (value_ == nullptr) throw std::bad_alloc();
    }
    ~TBstr() { SysFreeString(value_); }
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    BSTR Get() const { return value_; }
    // Frees any current string and hands out the empty field for an out parameter. The string the
    // callee returns is then owned here and freed by the destructor.
    BSTR* Receive() {
        SysFreeString(std::exchange(value_, nullptr));
        return &value_;
    }
    // Uses the stored length rather than a terminator. A nil BSTR reads as an empty string.
    std::wstring Text() const { return value_ ? std::wstring(value_, SysStringLen(value_)) : std::wstring(); }

private:
    BSTR value_ = nullptr;
};

// How a property value crosses the automation interface.
template <class TValue>
struct TWire;

template <>
struct TWire<long> {
    using TSlotValue = long;
    static long In(long value) { return value; }
    static long Out(long value) { return value; }
};

// VARIANT_TRUE is -1, not 1, so bools are converted in both directions instead of being cast. Any
// nonzero value read back counts as true.
template <>
struct TWire<bool> {
    using TSlotValue = VARIANT_BOOL;
    static VARIANT_BOOL In(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
    static bool Out(VARIANT_BOOL value) { return value != VARIANT_FALSE; }
};

// The Win32 API declares key and button codes as 16-bit; a long argument may carry them too.
LONG ArgumentAsLong(const VARIANT& argument) {
    // Converts whatever the runtime sent, such as a short, an int, a string or a by-reference
    // value, to a 32-bit long. A value that cannot be converted reads as 0.
    VARIANT converted;
    VariantInit(&converted);
    LONG value = 0;
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&argument), 0, VT_I4))) value = converted.lVal;
    VariantClear(&converted);
    return value;
}

// An argument that cannot be converted, or a nil string, gives an empty string.
std::wstring ArgumentAsText(const VARIANT& argument) {
    VARIANT converted;
    VariantInit(&converted);
    std::wstring text;
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&argument), 0, VT_BSTR)) && converted.bstrVal)
        text.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
    VariantClear(&converted);
    return text;
}

// Writes a value back into an argument the runtime passed by reference.
void WriteBack(VARIANT& argument, LONG value) {
    // Only integer by-reference arguments are written. A by-value argument or any other type is
    // left unchanged. The value is narrowed to the argument's width; for example, 0x10041 written
    // into a VT_I2 argument becomes 0x41.
    switch (argument.vt) {
    case VT_I2 | VT_BYREF: *argument.piVal = SHORT(value); break;
    case VT_UI2 | VT_BYREF: *argument.puiVal = USHORT(value); break;
    case VT_I4 | VT_BYREF: *argument.plVal = value; break;
    case VT_INT | VT_BYREF: *argument.pintVal = INT(value); break;
    default: break;
    }
}

// Shift bits of the standard events: 1 Shift, 2 Ctrl, 4 Alt.
ui::TShiftState ShiftFromEvent(LONG bits) {
    ui::TShiftState shift = 0;
    if (bits & 1) shift |= ui::ssShift;
    if (bits & 2) shift |= ui::ssCtrl;
    if (bits & 4) shift |= ui::ssAlt;
    return shift;
}

// Button bits of the standard events: 1 left, 2 right, 4 middle; left wins, then right.
ui::TMouseButton ButtonFromEvent(LONG bits, ui::TShiftState& shift) {
    if (bits & 1) shift |= ui::ssLeft;
    if (bits & 2) shift |= ui::ssRight;
    if (bits & 4) shift |= ui::ssMiddle;
    // When several buttons are pressed, all of their flags are added to the shift state, but only
    // one button is returned. For example, bits 3 give ssLeft | ssRight and mbLeft. No bits at all
    // also give mbLeft.
    if (bits & 1) return ui::TMouseButton::mbLeft;
    if (bits & 2) return ui::TMouseButton::mbRight;
    if (bits & 4) return ui::TMouseButton::mbMiddle;
    return ui::TMouseButton::mbLeft;
}

// The range runs from mouse move to middle double-click. Wheel messages lie above it and go to the
// framework's handler.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }
bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Reflected key messages (kReflectedBase + WM_KEYDOWN ... WM_SYSDEADCHAR) first go to the
// runtime's accelerators; every reflected message reaches the runtime in the OLE range instead.
constexpr UINT kReflectedKeyFirst = ui::kReflectedBase + WM_KEYFIRST;  // 0xBD00
constexpr UINT kReflectedKeyLast = kReflectedKeyFirst + 9;              // the ten key messages
constexpr UINT kOleReflectionBase = OCM__BASE;  // 0x2000
// Name of the window property, set on the top-level form, that points to the control currently
// recorded as active. Each form holds at most one.
constexpr char kActiveOleControlProperty[] = "TFlashPlayerControl.ActiveOleControl";

}  // namespace

// Where a runtime property lives: the versions it is forwarded to and its slots in the layout
// of versions 4 and 5 and in that of all other versions.
struct TPropertySlots {
    // Bit n is set when the property exists in major version n.
    TVersionSet Forwarded;
    // Getter and setter slots in the layout of versions 4 and 5 and in the common layout. kNoSlot
    // means that accessor does not exist in that layout.
    int Get5, Put5, Get8, Put8;

    int GetSlot(int major) const { return Slot(major, Get5, Get8); }
    int PutSlot(int major) const { return Slot(major, Put5, Put8); }

private:
    // For example, kFlashVars with major 5 is not in the set and gives kNoSlot, so the cache is
    // used; with major 8 it gives Get8. A major of -1 (no runtime) also gives kNoSlot.
    int Slot(int major, int slot5, int slot8) const {
        if (major < 0 || major > kHighestForwardedMajor || !(Forwarded & (1u << major))) return kNoSlot;
        return HasVersion5Layout(major) ? slot5 : slot8;
    }
};

namespace {

#define COMMON_PROPERTY(name) \
    TPropertySlots { kEveryForwardedVersion, V8_SLOT(get_##name), V8_SLOT(put_##name), V8_SLOT(get_##name), V8_SLOT(put_##name) }

// Read-only in both layouts: there is no put slot, so a write only changes the cache.
const TPropertySlots kReadyState{kEveryForwardedVersion, V8_SLOT(get_ReadyState), kNoSlot, V8_SLOT(get_ReadyState), kNoSlot};
const TPropertySlots kTotalFrames{kEveryForwardedVersion, V8_SLOT(get_TotalFrames), kNoSlot, V8_SLOT(get_TotalFrames),
                                  kNoSlot};
const TPropertySlots kPlaying = COMMON_PROPERTY(Playing);
const TPropertySlots kQuality = COMMON_PROPERTY(Quality);
const TPropertySlots kScaleMode = COMMON_PROPERTY(ScaleMode);
const TPropertySlots kAlignMode = COMMON_PROPERTY(AlignMode);
const TPropertySlots kBackgroundColor = COMMON_PROPERTY(BackgroundColor);
const TPropertySlots kLoop = COMMON_PROPERTY(Loop);
const TPropertySlots kMovie = COMMON_PROPERTY(Movie);
const TPropertySlots kFrameNum = COMMON_PROPERTY(FrameNum);
const TPropertySlots kWMode = COMMON_PROPERTY(WMode);
const TPropertySlots kSAlign = COMMON_PROPERTY(SAlign);
const TPropertySlots kMenu = COMMON_PROPERTY(Menu);
const TPropertySlots kBase = COMMON_PROPERTY(Base);
const TPropertySlots kScale = COMMON_PROPERTY(Scale);
const TPropertySlots kDeviceFont = COMMON_PROPERTY(DeviceFont);
const TPropertySlots kEmbedMovie = COMMON_PROPERTY(EmbedMovie);
const TPropertySlots kBGColor = COMMON_PROPERTY(BGColor);
const TPropertySlots kQuality2 = COMMON_PROPERTY(Quality2);
// Versions 4 and 5 use their own slot numbers for SWRemote and versions 7 and 8 use the common
// ones. Versions 3 and 6 do not forward it.
const TPropertySlots kSWRemote{Versions({4, 5, 7, 8}), V5_SLOT(get_SWRemote), V5_SLOT(put_SWRemote),
                               V8_SLOT(get_SWRemote), V8_SLOT(put_SWRemote)};
// Only version 5 has Stacking, and only in its own layout.
const TPropertySlots kStacking{Versions({5}), V5_SLOT(get_Stacking), V5_SLOT(put_Stacking), kNoSlot, kNoSlot};
const TPropertySlots kFlashVars{Versions({7, 8}), kNoSlot, kNoSlot, V8_SLOT(get_FlashVars), V8_SLOT(put_FlashVars)};
const TPropertySlots kAllowScriptAccess{Versions({7, 8}), kNoSlot, kNoSlot, V8_SLOT(get_AllowScriptAccess),
                                        V8_SLOT(put_AllowScriptAccess)};
// MovieData is forwarded to version 7 only. Version 8 returns the cached value.
const TPropertySlots kMovieData{Versions({7}), kNoSlot, kNoSlot, V8_SLOT(get_MovieData), V8_SLOT(put_MovieData)};

#undef COMMON_PROPERTY

}  // namespace

namespace {

// For example, E_FAIL is formatted as "HRESULT 0x80004005". The whole message fits in 64 bytes.
std::string FailedCallText(HRESULT result) {
    char text[64];
    std::snprintf(text, sizeof text, "the Flash runtime failed a call (HRESULT 0x%08lX)", static_cast<unsigned long>(result));
    return text;
}

}  // namespace

// Keeps the HRESULT as well as the formatted message.
EAutomationError::EAutomationError(HRESULT result) : std::runtime_error(FailedCallText(result)), result_(result) {}

// --- construction and destruction -------------------------------------------------------------

TFlashPlayerControl::TFlashPlayerControl()
    : site_(std::make_unique<TFlashPlayerControlSite>(*this)),
      frame_(std::make_unique<TFlashPlayerControlFrame>(*this)),
      eventSink_(std::make_unique<TFlashPlayerControlEventDispatch>(*this)) {
    // The window color and a 100 by 100 box apply until a runtime reports its own extent.
    SetColor(GetSysColor(COLOR_WINDOW));
    TWindow::SetBounds(0, 0, 100, 100);
    // A failed result and a success with a nil object both count as no runtime. The control
    // remains usable on its cached values.
    if (FAILED(CodeProvider().CreateRuntimeInstance(IID_IOleObject, runtimeObject_.PutVoid())) || !runtimeObject_) {
        runtimeObject_.Reset();
        return;  // no runtime: the control works on its cached values
    }
    runtimePersist_ = runtimeObject_.As<IPersistStreamInit>(IID_IPersistStreamInit);
    // A runtime object that cannot be initialised is treated as an error, not as a missing
    // runtime, and the exception leaves the constructor.
    if (!runtimePersist_) throw EAutomationError(E_NOINTERFACE);
    // A runtime must be given its initial state before it is used; it starts empty.
    runtimePersist_->InitNew();
    // Replaces the 100 by 100 default with the runtime's own size. A failure here also throws out
    // of the constructor.
    ApplyRuntimeExtent();
}

// Teardown order: release the adopted window, close the object, unadvise both sinks while the
// connection points can still be reached, then detach the site before the last references are
// dropped. Any exception is reported and never leaves the destructor.
TFlashPlayerControl::~TFlashPlayerControl() {
    try {
        ContentManager().ForgetControl(*this);
        ClearActiveOleControl();
        if (runtimeObject_) {
            ReleaseAdoptedHandle();
            runtimeObject_->Close(OLECLOSE_NOSAVE);
            DisconnectRuntime();
            runtimePersist_.Reset();
            runtimeObject_->SetClientSite(nullptr);
            inPlaceActiveObject_.Reset();
            inPlaceObject_.Reset();
            runtimeObject_.Reset();
        }
    } catch (...) {
        ui::HandleException();
    }
}

// Takes bits 16 to 23 of the value FlashVersion returns and caps them at 8; for example,
// 0x00090000 gives 9, which is capped to 8. Without a runtime the result is -1. With a runtime, a
// failed version call throws EAutomationError, which ReadProperty and WriteProperty catch.
int TFlashPlayerControl::RuntimeMajorVersion() {
    if (!runtimeObject_) return -1;
    return std::min(int((FlashVersion() >> 16) & 0xFF), kHighestForwardedMajor);
}

IDispatch* TFlashPlayerControl::EventSink() const { return eventSink_.get(); }

// Asks for the runtime's own automation interface by its identifier, not plain IDispatch, because
// the slot tables describe that interface.
ComPtr<IDispatch> TFlashPlayerControl::RuntimeAutomation() const {
    return runtimeObject_.As<IDispatch>(flashrt::kIidFlashRuntime);
}

// --- property forwarding --------------------------------------------------------------------

template <class TValue>
TValue TFlashPlayerControl::ReadProperty(const TPropertySlots& slots, const TValue& cached) {
    // Each of these returns the cache unchanged: no runtime, a version without the property, a
    // missing interface, a failed call or a failed version query. A successful read does not
    // update the cache.
    if (!runtimeObject_) return cached;
    try {
        const int slot = slots.GetSlot(RuntimeMajorVersion());
        if (slot == kNoSlot) return cached;
        const ComPtr<IDispatch> automation = RuntimeAutomation();
        if (!automation) return cached;
        if constexpr (std::is_same_v<TValue, std::wstring>) {
            TBstr value;
            // Strings come back through an out BSTR, which TBstr frees.
            return SUCCEEDED(CallSlot(automation.Get(), slot, value.Receive())) ? value.Text() : cached;
        } else {
            typename TWire<TValue>::TSlotValue value{};
            return SUCCEEDED(CallSlot(automation.Get(), slot, &value)) ? TWire<TValue>::Out(value) : cached;
        }
    } catch (const EAutomationError&) {
        return cached;  // the runtime could not say its version
    }
}

template <class TValue>
void TFlashPlayerControl::WriteProperty(const TPropertySlots& slots, TValue& cache, const TValue& value) {
    // The cache is updated before any check, so a value set while no runtime exists, or while the
    // version lacks the property, is kept only here.
    cache = value;
    if (!runtimeObject_) return;
    try {
        const int slot = slots.PutSlot(RuntimeMajorVersion());
        if (slot == kNoSlot) return;
        const ComPtr<IDispatch> automation = RuntimeAutomation();
        if (!automation) return;
        // A refused value leaves the runtime as it was; the cache keeps what was asked for.
        if constexpr (std::is_same_v<TValue, std::wstring>)
            CallSlot(automation.Get(), slot, TBstr(value).Get());
        else
            CallSlot(automation.Get(), slot, TWire<TValue>::In(value));
    } catch (const EAutomationError&) {
    }
}

// ReadyState and TotalFrames have no setters, and Movie's setter is named PutMovie, so these are
// written by hand instead of with the macro below.
long TFlashPlayerControl::ReadyState() { return ReadProperty(kReadyState, readyState_); }
long TFlashPlayerControl::TotalFrames() { return ReadProperty(kTotalFrames, totalFrames_); }
std::wstring TFlashPlayerControl::Movie() { return ReadProperty(kMovie, movie_); }
void TFlashPlayerControl::PutMovie(const std::wstring& value) { WriteProperty(kMovie, movie_, value); }

// Each use defines a getter Name() and a setter SetName(value) over the table entry kName and the
// given cache. Strings are taken by const reference; other types are taken by value.
#define FORWARDED_PROPERTY(Name, Type, cache)                                                           \
    Type TFlashPlayerControl::Name() { return ReadProperty(k##Name, cache); }                           \
    void TFlashPlayerControl::Set##Name(std::conditional_t<std::is_same_v<Type, std::wstring>, const Type&, Type> value) { \
        WriteProperty(k##Name, cache, Type(value));                                                     \
    }

FORWARDED_PROPERTY(FrameNum, long, frameNum_)
FORWARDED_PROPERTY(Playing, bool, playing_)
FORWARDED_PROPERTY(Quality, long, quality_)
FORWARDED_PROPERTY(ScaleMode, long, scaleMode_)
FORWARDED_PROPERTY(AlignMode, long, alignMode_)
FORWARDED_PROPERTY(BackgroundColor, long, backgroundColor_)
FORWARDED_PROPERTY(Loop, bool, loop_)
FORWARDED_PROPERTY(WMode, std::wstring, wMode_)
FORWARDED_PROPERTY(SAlign, std::wstring, sAlign_)
FORWARDED_PROPERTY(Menu, bool, menu_)
FORWARDED_PROPERTY(Base, std::wstring, base_)
FORWARDED_PROPERTY(Scale, std::wstring, scale_)
FORWARDED_PROPERTY(DeviceFont, bool, deviceFont_)
FORWARDED_PROPERTY(EmbedMovie, bool, embedMovie_)
FORWARDED_PROPERTY(BGColor, std::wstring, bgColor_)
FORWARDED_PROPERTY(Quality2, std::wstring, quality2_)
FORWARDED_PROPERTY(SWRemote, std::wstring, swRemote_)
FORWARDED_PROPERTY(Stacking, std::wstring, stacking_)
FORWARDED_PROPERTY(FlashVars, std::wstring, flashVars_)
FORWARDED_PROPERTY(AllowScriptAccess, std::wstring, allowScriptAccess_)
FORWARDED_PROPERTY(MovieData, std::wstring, movieData_)

#undef FORWARDED_PROPERTY

// --- method wrappers ------------------------------------------------------------------------

template <class... TArgs>
bool TFlashPlayerControl::CallMethod(int slot, TArgs... args) {
    // Without a runtime it returns false and leaves out arguments untouched, so callers return
    // their zero defaults. With a runtime, any failure throws, including a missing automation
    // interface. Method slots come from the common layout for every version.
    if (!runtimeObject_) return false;
    const ComPtr<IDispatch> automation = RuntimeAutomation();
    if (!automation) throw EAutomationError(E_NOINTERFACE);
    const HRESULT result = CallSlot(automation.Get(), slot, args...);
    if (FAILED(result)) throw EAutomationError(result);
    return true;
}

void TFlashPlayerControl::SetZoomRect(long left, long top, long right, long bottom) {
    CallMethod(V8_SLOT(SetZoomRect), left, top, right, bottom);
}
void TFlashPlayerControl::Zoom(int factor) { CallMethod(V8_SLOT(Zoom), factor); }
void TFlashPlayerControl::Pan(long x, long y, int mode) { CallMethod(V8_SLOT(Pan), x, y, mode); }
void TFlashPlayerControl::Play() { CallMethod(V8_SLOT(Play)); }
void TFlashPlayerControl::Stop() { CallMethod(V8_SLOT(Stop)); }
void TFlashPlayerControl::Back() { CallMethod(V8_SLOT(Back)); }
void TFlashPlayerControl::Forward() { CallMethod(V8_SLOT(Forward)); }
void TFlashPlayerControl::Rewind() { CallMethod(V8_SLOT(Rewind)); }
void TFlashPlayerControl::StopPlay() { CallMethod(V8_SLOT(StopPlay)); }
void TFlashPlayerControl::GotoFrame(long frame) { CallMethod(V8_SLOT(GotoFrame), frame); }

long TFlashPlayerControl::CurrentFrame() {
    long frame = 0;
    CallMethod(V8_SLOT(CurrentFrame), &frame);
    return frame;
}

bool TFlashPlayerControl::IsPlaying() {
    VARIANT_BOOL playing = VARIANT_FALSE;
    CallMethod(V8_SLOT(IsPlaying), &playing);
    return playing != VARIANT_FALSE;
}

long TFlashPlayerControl::PercentLoaded() {
    long percent = 0;
    CallMethod(V8_SLOT(PercentLoaded), &percent);
    return percent;
}

bool TFlashPlayerControl::FrameLoaded(long frame) {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CallMethod(V8_SLOT(FrameLoaded), frame, &loaded);
    return loaded != VARIANT_FALSE;
}

long TFlashPlayerControl::FlashVersion() {
    long version = 0;
    CallMethod(V8_SLOT(FlashVersion), &version);
    return version;
}

void TFlashPlayerControl::LoadMovie(int layer, const std::wstring& url) {
    // The temporary BSTR lives until the end of the full expression, so it outlasts the call.
    CallMethod(V8_SLOT(LoadMovie), layer, TBstr(url).Get());
}

void TFlashPlayerControl::TGotoFrame(const std::wstring& target, long frame) {
    CallMethod(V8_SLOT(TGotoFrame), TBstr(target).Get(), frame);
}

void TFlashPlayerControl::TGotoLabel(const std::wstring& target, const std::wstring& label) {
    CallMethod(V8_SLOT(TGotoLabel), TBstr(target).Get(), TBstr(label).Get());
}

long TFlashPlayerControl::TCurrentFrame(const std::wstring& target) {
    long frame = 0;
    CallMethod(V8_SLOT(TCurrentFrame), TBstr(target).Get(), &frame);
    return frame;
}

std::wstring TFlashPlayerControl::TCurrentLabel(const std::wstring& target) {
    TBstr label;
    // The label is received into a TBstr that frees it. If the call throws, nothing is returned.
    CallMethod(V8_SLOT(TCurrentLabel), TBstr(target).Get(), label.Receive());
    return label.Text();
}

void TFlashPlayerControl::TPlay(const std::wstring& target) { CallMethod(V8_SLOT(TPlay), TBstr(target).Get()); }
void TFlashPlayerControl::TStopPlay(const std::wstring& target) { CallMethod(V8_SLOT(TStopPlay), TBstr(target).Get()); }

void TFlashPlayerControl::SetVariable(const std::wstring& name, const std::wstring& value) {
    CallMethod(V8_SLOT(SetVariable), TBstr(name).Get(), TBstr(value).Get());
}

std::wstring TFlashPlayerControl::GetVariable(const std::wstring& name) {
    TBstr value;
    CallMethod(V8_SLOT(GetVariable), TBstr(name).Get(), value.Receive());
    return value.Text();
}

void TFlashPlayerControl::TSetProperty(const std::wstring& target, int property, const std::wstring& value) {
    CallMethod(V8_SLOT(TSetProperty), TBstr(target).Get(), property, TBstr(value).Get());
}

std::wstring TFlashPlayerControl::TGetProperty(const std::wstring& target, int property) {
    TBstr value;
    CallMethod(V8_SLOT(TGetProperty), TBstr(target).Get(), property, value.Receive());
    return value.Text();
}

void TFlashPlayerControl::TCallFrame(const std::wstring& target, int frame) {
    CallMethod(V8_SLOT(TCallFrame), TBstr(target).Get(), frame);
}

void TFlashPlayerControl::TCallLabel(const std::wstring& target, const std::wstring& label) {
    CallMethod(V8_SLOT(TCallLabel), TBstr(target).Get(), TBstr(label).Get());
}

void TFlashPlayerControl::TSetPropertyNum(const std::wstring& target, int property, double value) {
    CallMethod(V8_SLOT(TSetPropertyNum), TBstr(target).Get(), property, value);
}

double TFlashPlayerControl::TGetPropertyNum(const std::wstring& target, int property) {
    double value = 0.0;
    CallMethod(V8_SLOT(TGetPropertyNum), TBstr(target).Get(), property, &value);
    return value;
}

double TFlashPlayerControl::TGetPropertyAsNumber(const std::wstring& target, int property) {
    double value = 0.0;
    // The call is only made on version 7. Every other version, and no runtime, gives 0.0 without a
    // call. The version query itself can throw.
    if (RuntimeMajorVersion() == 7) CallMethod(V8_SLOT(TGetPropertyAsNumber), TBstr(target).Get(), property, &value);
    return value;
}

// --- events -----------------------------------------------------------------------------------

void TFlashPlayerControl::DispatchRuntimeEvent(DISPID id, DISPPARAMS& parameters) {
    // DISPPARAMS holds the arguments last first.
    const auto argument = [&](UINT index) -> const VARIANT& { return parameters.rgvarg[parameters.cArgs - 1 - index]; };
    // Every handler runs inside a catch-all, so no exception returns into the runtime's event
    // call. Argument counts are checked before any argument is read; for example, with cArgs 2,
    // argument(0) is rgvarg[1].
    try {
        switch (id) {
        case flashrt::kDispidReadyStateChange:
            if (onReadyStateChange_ && parameters.cArgs >= 1) onReadyStateChange_(*this, ArgumentAsLong(argument(0)));
            break;
        case flashrt::kDispidProgress:
            if (onProgress_ && parameters.cArgs >= 1) onProgress_(*this, ArgumentAsLong(argument(0)));
            break;
        case flashrt::kDispidFSCommand:
            if (onFSCommand_ && parameters.cArgs >= 2)
                onFSCommand_(*this, ArgumentAsText(argument(0)), ArgumentAsText(argument(1)));
            break;
        default: break;
        }
    } catch (...) {
        ui::HandleException();
    }
}

// Turns the standard OLE control events into the framework's notifications. Key values are written
// back into by-reference arguments after the handler has run.
void TFlashPlayerControl::DispatchStandardEvent(DISPID id, DISPPARAMS& parameters) {
    const UINT count = parameters.cArgs;
    const auto argument = [&](UINT index) -> VARIANT& { return parameters.rgvarg[count - 1 - index]; };
    try {
        switch (id) {
        case DISPID_CLICK: Click(); break;
        case DISPID_DBLCLICK: DblClick(); break;
        case DISPID_KEYDOWN:
        case DISPID_KEYUP: {
            if (count < 2) break;
            // Only the low 16 bits of the key code are kept, and the key is written back after
            // KeyDown or KeyUp has received it.
            WORD key = WORD(ArgumentAsLong(argument(0)));
            // Masking with 7 keeps just the Shift, Ctrl and Alt bits.
            const ui::TShiftState shift = ShiftFromEvent(ArgumentAsLong(argument(1)) & 7);
            if (id == DISPID_KEYDOWN)
                KeyDown(key, shift);
            else
                KeyUp(key, shift);
            WriteBack(argument(0), key);
            break;
        }
        case DISPID_KEYPRESS: {
            if (count < 1) break;
            // The character is narrowed to wchar_t and written back after KeyPress.
            wchar_t character = wchar_t(ArgumentAsLong(argument(0)));
            KeyPress(character);
            WriteBack(argument(0), character);
            break;
        }
        case DISPID_MOUSEDOWN:
        case DISPID_MOUSEMOVE:
        case DISPID_MOUSEUP: {
            if (count < 4) break;
            // The shift state is read first because ButtonFromEvent adds the button flags to it.
            // The arguments arrive as button, shift, x and y.
            ui::TShiftState shift = ShiftFromEvent(ArgumentAsLong(argument(1)) & 7);
            const ui::TMouseButton button = ButtonFromEvent(ArgumentAsLong(argument(0)) & 7, shift);
            const int x = int(ArgumentAsLong(argument(2))), y = int(ArgumentAsLong(argument(3)));
            if (id == DISPID_MOUSEDOWN)
                MouseDown(button, shift, x, y);
            else if (id == DISPID_MOUSEUP)
                MouseUp(button, shift, x, y);
            else
                MouseMove(shift, x, y);
            break;
        }
        default: break;
        }
    } catch (...) {
        ui::HandleException();
    }
}

// --- window ---------------------------------------------------------------------------------

void TFlashPlayerControl::CreateHandle() {
    // Without a runtime, the framework creates an ordinary window. With one, the runtime's own
    // window becomes the handle: connect, activate in place, then adopt. An object that is
    // invisible at run time is connected but gets no window.
    if (HandleAllocated()) return;
    if (!runtimeObject_) {
        TWindow::CreateHandle();
        return;
    }
    ConnectRuntime();
    if (miscStatus_ & OLEMISC_INVISIBLEATRUNTIME) return;
    ActivateInPlace(OLEIVERB_INPLACEACTIVATE);
    // Activation must have produced an in-place object, or there is no window to adopt.
    if (!inPlaceObject_) throw EOleControlError("OLE control activation failed");
    AdoptRuntimeWindow();
    // The runtime's window can already be visible after activation, so a control that should be
    // hidden is hidden again.
    if (!Visible() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

// Only an adopted runtime window is handled here. It is released from the control and the object
// is closed; the framework's own destroy is not called for it.
void TFlashPlayerControl::DestroyHandle() {
    if (!runtimeObject_ || !HandleAdopted()) {
        TWindow::DestroyHandle();
        return;
    }
    ReleaseAdoptedHandle();
    runtimeObject_->Close(OLECLOSE_NOSAVE);
}

// Reattaches the site if the runtime reports none or a different one. It then has the runtime
// re-read every ambient property, because the new parent can change them.
void TFlashPlayerControl::SetParentHandle(HWND parent) {
    TWindow::SetParentHandle(parent);
    if (!runtimeObject_ || parent == nullptr) return;
    ComPtr<IOleClientSite> current;
    if (FAILED(runtimeObject_->GetClientSite(current.Receive())) ||
        current.Get() != static_cast<IOleClientSite*>(site_.get()))
        runtimeObject_->SetClientSite(site_.get());
    RefreshAmbientProperty(DISPID_UNKNOWN);
}

void TFlashPlayerControl::SetBounds(int left, int top, int width, int height) {
    // Only a change to an existing nonzero size is sent to the runtime. If the runtime refuses the
    // extent, the old size is kept but the position still moves. For example, 96 px at 96 dpi
    // becomes 2540 HIMETRIC units.
    const bool resized = (width != Width() && Width() > 0) || (height != Height() && Height() > 0);
    if (runtimeObject_ && resized) {
        SIZEL extent{PixelsToHimetric(width, ScreenPixelsPerInch(true)), PixelsToHimetric(height, ScreenPixelsPerInch(false))};
        if (FAILED(runtimeObject_->SetExtent(DVASPECT_CONTENT, &extent))) {
            width = Width();
            height = Height();
        }
    }
    TWindow::SetBounds(left, top, width, height);
}

// Does nothing once runtimeControl_ is set. It attaches the site only when none is present and
// requires IOleControl and IDispatch. Property browsing and both connection points are optional,
// and a missing connection point only means no notifications arrive. Any failure undoes what was
// connected and rethrows.
void TFlashPlayerControl::ConnectRuntime() {
    if (runtimeControl_) return;
    try {
        ComPtr<IOleClientSite> current;
        if (FAILED(runtimeObject_->GetClientSite(current.Receive())) || !current) {
            const HRESULT result = runtimeObject_->SetClientSite(site_.get());
            if (FAILED(result)) throw EAutomationError(result);
        }
        runtimeControl_ = runtimeObject_.As<IOleControl>(IID_IOleControl);
        runtimeDispatch_ = runtimeObject_.As<IDispatch>(IID_IDispatch);
        if (!runtimeControl_ || !runtimeDispatch_) throw EAutomationError(E_NOINTERFACE);
        runtimeBrowsing_ = runtimeObject_.As<IPerPropertyBrowsing>(IID_IPerPropertyBrowsing);
        if (const auto points = runtimeObject_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
            ComPtr<IConnectionPoint> point;
            if (SUCCEEDED(points->FindConnectionPoint(IID_IPropertyNotifySink, point.Receive())) && point)
                point->Advise(static_cast<IPropertyNotifySink*>(site_.get()), &propertySinkCookie_);
            if (SUCCEEDED(points->FindConnectionPoint(flashrt::kIidFlashRuntimeEvents, point.Receive())) && point)
                point->Advise(eventSink_.get(), &eventSinkCookie_);
        }
        // With the site attached, the runtime reads all ambient properties, and then the control
        // takes on the size the runtime chose.
        runtimeControl_->OnAmbientPropertyChange(DISPID_UNKNOWN);
        ApplyRuntimeExtent();
    } catch (...) {
        DisconnectRuntime();
        throw;
    }
}

// Can be called at any stage. A cookie of 0 is skipped, each cookie is reset to 0, and the
// interface pointers are dropped whether or not they were set.
void TFlashPlayerControl::DisconnectRuntime() {
    if (const auto points = runtimeObject_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
        const auto unadvise = [&](REFIID iid, DWORD& cookie) {
            ComPtr<IConnectionPoint> point;
            if (cookie != 0 && SUCCEEDED(points->FindConnectionPoint(iid, point.Receive())) && point)
                point->Unadvise(cookie);
            cookie = 0;
        };
        unadvise(IID_IPropertyNotifySink, propertySinkCookie_);
        unadvise(flashrt::kIidFlashRuntimeEvents, eventSinkCookie_);
    }
    runtimeControl_.Reset();
    runtimeDispatch_.Reset();
    runtimeBrowsing_.Reset();
}

// The control's bounds become the in-place rectangle, with the parent window passed as the window
// for the verb.
void TFlashPlayerControl::ActivateInPlace(LONG verb) {
    RECT position = Bounds();
    runtimeObject_->DoVerb(verb, nullptr, site_.get(), 0, ParentHandle(), &position);
}

// Does nothing if a handle already exists. Without an in-place object, or without a window from
// it, the adoption throws instead of leaving the control without a handle.
void TFlashPlayerControl::AdoptRuntimeWindow() {
    if (HandleAllocated()) return;
    HWND window = nullptr;
    if (!inPlaceObject_ || FAILED(inPlaceObject_->GetWindow(&window)) || window == nullptr)
        throw EOleControlError("Could not obtain OLE control window handle");
    AdoptHandle(window);
    Perform(WM_NULL);
}

// Reads the runtime's extent in HIMETRIC and converts each axis with its own screen DPI; for
// example, 2540 at 96 dpi gives 96 px. An invisible-at-runtime object that is not yet connected is
// capped at 32 by 32. The position is kept.
void TFlashPlayerControl::ApplyRuntimeExtent() {
    SIZEL extent{};
    const HRESULT result = runtimeObject_->GetExtent(DVASPECT_CONTENT, &extent);
    if (FAILED(result)) throw EAutomationError(result);
    int width = HimetricToPixels(extent.cx, ScreenPixelsPerInch(true));
    int height = HimetricToPixels(extent.cy, ScreenPixelsPerInch(false));
    if ((miscStatus_ & OLEMISC_INVISIBLEATRUNTIME) && !runtimeControl_) {
        width = std::min(width, 32);
        height = std::min(height, 32);
    }
    TWindow::SetBounds(Left(), Top(), width, height);
}

void TFlashPlayerControl::RefreshAmbientProperty(DISPID id) {
    if (runtimeControl_) runtimeControl_->OnAmbientPropertyChange(id);
}

HWND TFlashPlayerControl::TopLevelParent() const {
    const HWND parent = ParentHandle();
    return parent ? GetAncestor(parent, GA_ROOT) : nullptr;
}

void TFlashPlayerControl::MakeActiveOleControl() {
    if (const HWND form = TopLevelParent()) SetPropA(form, kActiveOleControlProperty, this);
}

// Only the control recorded on the form clears the record, and it restores the form's menu before
// removing the property.
void TFlashPlayerControl::ClearActiveOleControl() {
    if (!IsActiveOleControl()) return;
    frame_->RestoreFormMenu();
    RemovePropA(TopLevelParent(), kActiveOleControlProperty);
}

bool TFlashPlayerControl::IsActiveOleControl() const {
    const HWND form = TopLevelParent();
    return form && GetPropA(form, kActiveOleControlProperty) == this;
}

// A right press while a popup menu is set shows that menu at the press point in screen
// coordinates, and the message goes no further.
LRESULT TFlashPlayerControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONDOWN && PopupMenu()) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(Handle(), &point);
        ShowPopupMenu(point);
        return 0;
    }
    // Reflected key messages get a chance at the runtime's accelerators with the reflection offset
    // removed; for example, kReflectedBase + WM_KEYDOWN becomes WM_KEYDOWN. A handled accelerator
    // returns 1 and ends processing.
    if (message >= kReflectedKeyFirst && message <= kReflectedKeyLast && inPlaceActiveObject_) {
        MSG keyMessage{Handle(), message - ui::kReflectedBase, wParam, lParam, DWORD(GetMessageTime()), {}};
        if (inPlaceActiveObject_->TranslateAccelerator(&keyMessage) == S_OK) return 1;
    }
    // When the control follows the parent's font or color, a change in the parent is passed on as
    // the matching ambient property. Processing then continues normally.
    if (message == ui::kParentFontChanged && parentFont_) {
        RefreshAmbientProperty(DISPID_AMBIENT_FONT);
        RefreshAmbientProperty(DISPID_AMBIENT_FORECOLOR);
    } else if (message == ui::kParentColorChanged && parentColor_) {
        RefreshAmbientProperty(DISPID_AMBIENT_BACKCOLOR);
    }
    return TWindow::WindowProc(message, wParam, lParam);
}

bool TFlashPlayerControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const bool runtimeInPlace = runtimeObject_ && HandleAdopted();
    // The runtime paints, also into a DC it is handed, and keeps the context menu to itself.
    if (runtimeInPlace && (message == WM_PAINT || message == WM_ERASEBKGND || message == WM_PRINTCLIENT)) return false;
    if (message == WM_CONTEXTMENU) return false;
    // Receiving focus makes the runtime UI-active unless this control is already the form's active
    // control.
    if (message == WM_SETFOCUS && runtimeInPlace && !IsActiveOleControl()) ActivateInPlace(OLEIVERB_UIACTIVATE);
    // Key notifications come from the runtime's own events, not from the messages.
    if (IsKeyMessage(message)) return false;
    if (IsMouseMessage(message)) return HandleMouse(message, wParam, lParam, result);
    return TWindow::HandleMessage(message, wParam, lParam, result);
}

// Each case raises the framework's notification and passes the message to DefaultHandler, in an
// order that differs per case. A left press is not passed on while ignoreMouse_ is set. A right
// press reaches the runtime only when standartMenu_ is set, and before the notification. A left
// double-click captures the mouse and raises DblClick and then a press with ssDouble.
bool TFlashPlayerControl::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const ui::TShiftState shift = ui::MouseShiftState(wParam);
    const auto base = [&] { result = DefaultHandler(message, wParam, lParam); };
    using ui::TMouseButton;
    switch (message) {
    case WM_LBUTTONDOWN:
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        if (!ignoreMouse_) base();
        return true;
    case WM_RBUTTONDOWN:
        if (standartMenu_) base();
        MouseDown(TMouseButton::mbRight, shift, x, y);
        return true;
    case WM_MBUTTONDOWN:
        MouseDown(TMouseButton::mbMiddle, shift, x, y);
        base();
        return true;
    case WM_LBUTTONDBLCLK:
        base();
        SetCapture(Handle());
        DblClick();
        MouseDown(TMouseButton::mbLeft, shift | ui::ssDouble, x, y);
        return true;
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        base();
        MouseDown(message == WM_RBUTTONDBLCLK ? TMouseButton::mbRight : TMouseButton::mbMiddle, shift | ui::ssDouble, x, y);
        return true;
    case WM_MOUSEMOVE:
        base();
        MouseMove(shift, x, y);
        return true;
    // The left release frees the capture and raises Click only when the point lies inside the
    // client area, before MouseUp.
    case WM_LBUTTONUP: {
        base();
        ReleaseCapture();
        const RECT client = ClientRect();
        if (PtInRect(&client, POINT{x, y})) Click();
        MouseUp(TMouseButton::mbLeft, shift, x, y);
        return true;
    }
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        base();
        MouseUp(message == WM_RBUTTONUP ? TMouseButton::mbRight : TMouseButton::mbMiddle, shift, x, y);
        return true;
    default: return false;
    }
}

// With an adopted runtime window, WM_SIZE repeats in-place activation with the current bounds
// instead of the default sizing. Framework-reflected messages are moved into the OLE reflection
// range; for example, kReflectedBase + WM_COMMAND becomes 0x2000 + 0x111 = 0x2111. Any exception
// gives a result of 0.
LRESULT TFlashPlayerControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!runtimeObject_ || !HandleAdopted()) return TWindow::DefaultHandler(message, wParam, lParam);
    try {
        if (message == WM_SIZE) {
            ActivateInPlace(OLEIVERB_INPLACEACTIVATE);
            return 0;
        }
        if (message >= ui::kReflectedBase && message <= ui::kReflectedLast)
            message = message - ui::kReflectedBase + kOleReflectionBase;
        return TWindow::DefaultHandler(message, wParam, lParam);  // the runtime's own window procedure
    } catch (...) {
        return 0;
    }
}

// Shows a message box over the control and returns 0 for the message.
LRESULT TFlashPlayerControl::WindowProcFailed(UINT, WPARAM, LPARAM) {
    app::ShowMessageBox(Handle(), "oops", "", MB_OK);
    return 0;
}

// Fills only the given area with the system window color. The brush comes from GetSysColorBrush
// and is not freed.
void TFlashPlayerControl::Paint(HDC dc, const RECT& area) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
}
