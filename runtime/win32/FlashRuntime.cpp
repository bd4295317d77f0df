/*
 * The control object. TFlashRuntime implements the OLE, persistence, connection-point and view
 * interfaces and an automation interface whose slots forward to a TPlayerCore. Every slot runs
 * through Call, which keeps the object alive, honours the failing-call switch and turns exceptions
 * into HRESULTs. Call then drains the core's notifications into events, sounds and repaints.
 * Loading goes from StartLoading to a TMovieBinding, whose LoadStarted, LoadProgress and
 * LoadFinished callbacks feed the core. The reported version and forced failures come from
 * environment variables read once at construction.
 */
#include "runtime/win32/FlashRuntime.h"

#include <cstdlib>
#include <new>
#include <string>

#include "runtime/win32/Module.h"

namespace flashrt {
namespace {

// 100 x 100 pixels at 96 dots per inch.
constexpr LONG kDefaultExtentHimetric = 2646;

// A null BSTR reads as empty. The length comes from SysStringLen, so embedded null characters are
// kept.
std::u16string Text(BSTR value) {
    return value ? std::u16string(reinterpret_cast<const char16_t*>(value), SysStringLen(value)) : std::u16string();
}

std::string Utf8(BSTR value) { return Utf16ToUtf8(Text(value)); }

// Writes a result through an out pointer with a cast, returning E_POINTER for a null pointer.
template <class T, class U>
HRESULT Out(T* out, U value) {
    if (out == nullptr) return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
}

HRESULT OutBool(VARIANT_BOOL* out, bool value) { return Out(out, value ? VARIANT_TRUE : VARIANT_FALSE); }

// A failed allocation leaves *out null and returns E_OUTOFMEMORY.
HRESULT OutString(BSTR* out, const std::u16string& value) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(value.data()), static_cast<UINT>(value.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Any nonzero value counts as true, not only VARIANT_TRUE.
bool Flag(VARIANT_BOOL value) { return value != VARIANT_FALSE; }

std::string Environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    // A value of 1024 characters or more does not fit. GetEnvironmentVariableA then returns the
    // size it needs, and the variable reads as unset.
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::u16string NumberText(double value) {
    // std::to_string prints six decimals, so 2.5 becomes "2.500000". Each ASCII character widens
    // one to one.
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

TTestSwitches TTestSwitches::FromEnvironment() {
    TTestSwitches switches;
    const std::string version = Environment("FLASHRT_VERSION");
    if (!version.empty()) {
        // Base 0 accepts decimal, 0x hex or leading-zero octal.
        const long value = std::strtol(version.c_str(), nullptr, 0);
        // A plain major number moves into the high word: "7" gives 7 << 16 = 458752. A value of
        // 256 or more, such as 0x70000, is used as given.
        switches.FlashVersion = value > 0 && value < 256 ? value << 16 : value;
    }
    const std::string failing = Environment("FLASHRT_FAIL_CALLS");
    size_t start = 0;
    // Comma-separated names of calls to fail. Empty items are skipped, so "Play,,Stop" gives Play
    // and Stop, and an unset variable gives none.
    while (start <= failing.size()) {
        const size_t comma = failing.find(',', start);
        const std::string name = failing.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) switches.FailingCalls.insert(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return switches;
}

// The connection points take *this as their container, so their AddRef and Release count on this
// object.
TFlashRuntime::TFlashRuntime()
    : switches_(TTestSwitches::FromEnvironment()),
      eventPoint_(*this, kIidFlashRuntimeEvents),
      propertyPoint_(*this, IID_IPropertyNotifySink) {
    // 100 pixels / 96 dpi * 2540 hundredths of a millimetre per inch = 2645.8, rounded to 2646 in
    // both directions.
    extent_.cx = extent_.cy = kDefaultExtentHimetric;
    ObjectCreated();
}

TFlashRuntime::~TFlashRuntime() {
    // The binding was started with *this, so it is abandoned before the object goes away.
    if (binding_) binding_->Abandon();
    DeactivateInPlace();
    ObjectDestroyed();
}

HRESULT TFlashRuntime::Create(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // nothrow new, so a failed allocation comes back as E_OUTOFMEMORY. QueryInterface then adds
    // the caller's reference and Release balances the construction's, as in DllGetClassObject.
    TFlashRuntime* runtime = new (std::nothrow) TFlashRuntime();
    if (runtime == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = runtime->QueryInterface(iid, object);
    runtime->Release();
    return result;
}

// --- IUnknown ---------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Majors 4 and 5, from FLASHRT_VERSION, get the IFlashRuntime5 layout for the automation
    // interface and IDispatch. Every other version gets IFlashRuntime.
    const bool version5Layout = switches_.Major() == 4 || switches_.Major() == 5;
    // IUnknown always resolves to the IOleObject base, so identity comparisons between this
    // object's interfaces hold.
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == kIidFlashRuntime || iid == IID_IDispatch)
        *object = version5Layout ? static_cast<void*>(static_cast<IFlashRuntime5*>(this))
                                 : static_cast<void*>(static_cast<IFlashRuntime*>(this));
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *object = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *object = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IOleControl)
        *object = static_cast<IOleControl*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *object = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IViewObject || iid == IID_IViewObject2)
        *object = static_cast<IViewObject2*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE TFlashRuntime::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE TFlashRuntime::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        // Teardown calls its own guarded methods; their AddRef/Release pairs must
        // not reach zero a second time.
        references_ = 1;
        delete this;
    }
    return static_cast<ULONG>(left);
}

// --- IDispatch --------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetTypeInfoCount(UINT* count) { return Out(count, 0); }

// No type information is offered. Since GetIDsOfNames and Invoke fail too, the automation slots
// are reached only through the interface's own methods.
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

HRESULT STDMETHODCALLTYPE TFlashRuntime::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

// --- calls and events -------------------------------------------------------------

template <class TBody>
HRESULT TFlashRuntime::Call(const char* name, TBody&& body) noexcept {
    AddRef();  // an event handler may drop the host's last reference
    HRESULT result = E_UNEXPECTED;
    try {
        // A name listed in FLASHRT_FAIL_CALLS, such as put_Movie, makes the call return E_FAIL
        // without running its body or delivering notifications.
        if (switches_.FailingCalls.count(name) != 0) {
            result = E_FAIL;
        } else {
            result = body();
            // Notifications raised by the body go out before the call returns, inside the same
            // guard and extra reference.
            DeliverNotifications();
        }
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    } catch (...) {
        result = E_UNEXPECTED;
    }
    Release();
    return result;
}

void TFlashRuntime::DeliverNotifications() {
    // Taken again after each batch until one comes back empty, so notifications queued while a
    // batch is being delivered go out in the same call.
    for (auto batch = core_.TakeNotifications(); !batch.empty(); batch = core_.TakeNotifications()) {
        for (TNotification& notification : batch) {
            switch (notification.Kind) {
            case TNotification::TKind::ReadyState:
            case TNotification::TKind::Progress: {
                VARIANT argument;
                VariantInit(&argument);
                argument.vt = VT_I4;
                // Both kinds carry a single integer: the readiness or progress value.
                argument.lVal = notification.Value;
                FireEvent(notification.Kind == TNotification::TKind::ReadyState ? kDispidReadyStateChange : kDispidProgress,
                          &argument, 1);
                break;
            }
            case TNotification::TKind::FSCommand: {
                // Last argument first: args, then command.
                VARIANT arguments[2];
                for (VARIANT& argument : arguments) VariantInit(&argument);
                arguments[0].vt = VT_BSTR;
                arguments[1].vt = VT_BSTR;
                if (SUCCEEDED(OutString(&arguments[0].bstrVal, notification.Args)) &&
                    SUCCEEDED(OutString(&arguments[1].bstrVal, notification.Command)))
                    FireEvent(kDispidFSCommand, arguments, 2);
                for (VARIANT& argument : arguments) VariantClear(&argument);
                break;
            }
            case TNotification::TKind::Sound: sound_.Play(notification.Sound); break;
            case TNotification::TKind::Repaint: Invalidate(); break;
            case TNotification::TKind::Trace: break;  // a control has nowhere to print
            }
        }
    }
}

void TFlashRuntime::FireEvent(DISPID id, VARIANT* arguments, UINT count) {
    // Positional arguments only; no named arguments are passed.
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    for (const ComPtr<IUnknown>& sink : eventPoint_.Sinks()) {
        // Advise asked each sink for the event dispinterface, which is an IDispatch.
        auto* dispatch = reinterpret_cast<IDispatch*>(sink.Get());
        // Each sink's result is ignored, so one failing handler does not stop the rest. No return
        // value or exception information is requested.
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }
}

// --- loading ----------------------------------------------------------------------

void TFlashRuntime::StartLoading(const std::wstring& location) {
    // Any binding in flight is abandoned before a new load starts, and the old movie's sounds
    // stop.
    if (binding_) binding_->Abandon();
    binding_.Reset();
    sound_.StopAll();
    // wchar_t is 16 bits on Windows, so each unit copies across unchanged.
    core_.BeginLoad(std::u16string(location.begin(), location.end()));
    // An empty location fails the load at once, without starting a binding.
    if (location.empty()) {
        core_.FailLoad();
        return;
    }
    binding_ = TMovieBinding::Start(location, *this);
}

void TFlashRuntime::LoadStarted() { core_.BindingStarted(); }

void TFlashRuntime::LoadProgress(uint64_t received, uint64_t expected) { core_.DataArrived(received, expected); }

void TFlashRuntime::LoadFinished(const std::vector<uint8_t>& bytes, bool ok) {
    if (ok)
        core_.FinishLoad(bytes);
    else
        core_.FailLoad();
    // RestartTimer runs whether or not the load succeeded.
    RestartTimer();
}

// --- automation slots ---------------------------------------------------------------

#define FLASHRT_SLOT(name, params, ...) \
    HRESULT STDMETHODCALLTYPE TFlashRuntime::name params { return Call(#name, [&]() -> HRESULT { __VA_ARGS__ }); }
// FLASHRT_SLOT passes the method's own name to Call, so FLASHRT_FAIL_CALLS uses names such as
// get_WMode. This macro and the next make get_ and put_ pairs that read and write the core's
// property fields directly.
#define FLASHRT_STRING_PROPERTY(field)                                                          \
    FLASHRT_SLOT(get_##field, (BSTR * value), return OutString(value, core_.Properties().field);) \
    FLASHRT_SLOT(put_##field, (BSTR value), core_.Properties().field = Text(value); return S_OK;)
// Stored as bool and reported back as VARIANT_TRUE or VARIANT_FALSE.
#define FLASHRT_BOOL_PROPERTY(field)                                                             \
    FLASHRT_SLOT(get_##field, (VARIANT_BOOL * value), return OutBool(value, core_.Properties().field);) \
    FLASHRT_SLOT(put_##field, (VARIANT_BOOL value), core_.Properties().field = Flag(value); return S_OK;)

// put_Movie, and LoadMovie with layer 0, go to StartLoading. The T-prefixed timeline calls act
// only when IsMainTimeline accepts the target; otherwise they do nothing, TCurrentFrame gives -1
// and TCurrentLabel gives empty text. TGetPropertyNum parses the property text with strtod, so
// non-numeric text gives 0, and TSetPropertyNum writes through NumberText. put_Quality,
// SetZoomRect, Zoom and Pan call Invalidate themselves.
FLASHRT_SLOT(get_ReadyState, (long* state), return Out(state, core_.ReadyState());)
FLASHRT_SLOT(get_TotalFrames, (long* frames), return Out(frames, core_.TotalFrames());)
FLASHRT_SLOT(get_Playing, (VARIANT_BOOL * playing), return OutBool(playing, core_.IsPlaying());)
FLASHRT_SLOT(put_Playing, (VARIANT_BOOL playing), core_.SetPlaying(Flag(playing)); return S_OK;)
FLASHRT_SLOT(get_Quality, (long* quality), return Out(quality, core_.Properties().Quality);)
FLASHRT_SLOT(put_Quality, (long quality), core_.Properties().Quality = quality; Invalidate(); return S_OK;)
FLASHRT_SLOT(get_ScaleMode, (long* mode), return Out(mode, core_.Properties().ScaleMode);)
FLASHRT_SLOT(put_ScaleMode, (long mode), core_.SetScaleMode(mode); return S_OK;)
FLASHRT_SLOT(get_AlignMode, (long* mode), return Out(mode, core_.Properties().AlignMode);)
FLASHRT_SLOT(put_AlignMode, (long mode), core_.SetAlignMode(mode); return S_OK;)
FLASHRT_SLOT(get_BackgroundColor, (long* color), return Out(color, core_.Properties().BackgroundColor);)
FLASHRT_SLOT(put_BackgroundColor, (long color), core_.SetBackgroundColor(color); return S_OK;)
FLASHRT_SLOT(get_Loop, (VARIANT_BOOL * loop), return OutBool(loop, core_.Loop());)
FLASHRT_SLOT(put_Loop, (VARIANT_BOOL loop), core_.SetLoop(Flag(loop)); return S_OK;)
FLASHRT_SLOT(get_Movie, (BSTR * path), return OutString(path, core_.Properties().Movie);)
FLASHRT_SLOT(put_Movie, (BSTR path), StartLoading(path ? std::wstring(path, SysStringLen(path)) : std::wstring()); return S_OK;)
FLASHRT_SLOT(get_FrameNum, (long* frame), return Out(frame, core_.CurrentFrame());)
FLASHRT_SLOT(put_FrameNum, (long frame), core_.GotoFrame(frame); return S_OK;)
FLASHRT_SLOT(SetZoomRect, (long left, long top, long right, long bottom),
             core_.Geometry().SetZoomRect(TRect{left, top, right, bottom}); Invalidate(); return S_OK;)
FLASHRT_SLOT(Zoom, (int factor), core_.Geometry().Zoom(factor); Invalidate(); return S_OK;)
FLASHRT_SLOT(Pan, (long x, long y, int mode), core_.Geometry().Pan(x, y, mode); Invalidate(); return S_OK;)
FLASHRT_SLOT(Play, (), core_.Play(); return S_OK;)
FLASHRT_SLOT(Stop, (), core_.Stop(); return S_OK;)
FLASHRT_SLOT(Back, (), core_.Back(); return S_OK;)
FLASHRT_SLOT(Forward, (), core_.Forward(); return S_OK;)
FLASHRT_SLOT(Rewind, (), core_.Rewind(); return S_OK;)
FLASHRT_SLOT(StopPlay, (), core_.Stop(); return S_OK;)
FLASHRT_SLOT(GotoFrame, (long frame), core_.GotoFrame(frame); return S_OK;)
FLASHRT_SLOT(CurrentFrame, (long* frame), return Out(frame, core_.CurrentFrame());)
FLASHRT_SLOT(IsPlaying, (VARIANT_BOOL * playing), return OutBool(playing, core_.IsPlaying());)
FLASHRT_SLOT(PercentLoaded, (long* percent), return Out(percent, core_.PercentLoaded());)
FLASHRT_SLOT(FrameLoaded, (long frame, VARIANT_BOOL* loaded), return OutBool(loaded, core_.FrameLoaded(frame));)
FLASHRT_SLOT(FlashVersion, (long* version), return Out(version, switches_.FlashVersion);)
FLASHRT_STRING_PROPERTY(WMode)
FLASHRT_STRING_PROPERTY(SAlign)
FLASHRT_BOOL_PROPERTY(Menu)
FLASHRT_STRING_PROPERTY(Base)
FLASHRT_STRING_PROPERTY(Scale)
FLASHRT_BOOL_PROPERTY(DeviceFont)
FLASHRT_BOOL_PROPERTY(EmbedMovie)
FLASHRT_STRING_PROPERTY(BGColor)
FLASHRT_STRING_PROPERTY(Quality2)
// Layers other than the movie's own are not kept: loading into them does nothing.
FLASHRT_SLOT(LoadMovie, (int layer, BSTR url),
             if (layer == 0) StartLoading(url ? std::wstring(url, SysStringLen(url)) : std::wstring()); return S_OK;)
FLASHRT_SLOT(TGotoFrame, (BSTR target, long frame), if (TPlayerCore::IsMainTimeline(Text(target))) core_.GotoFrame(frame);
             return S_OK;)
FLASHRT_SLOT(TGotoLabel, (BSTR target, BSTR label),
             if (TPlayerCore::IsMainTimeline(Text(target))) core_.GotoLabel(Utf8(label)); return S_OK;)
FLASHRT_SLOT(TCurrentFrame, (BSTR target, long* frame),
             return Out(frame, TPlayerCore::IsMainTimeline(Text(target)) ? core_.CurrentFrame() : -1);)
FLASHRT_SLOT(TCurrentLabel, (BSTR target, BSTR* label),
             return OutString(label, TPlayerCore::IsMainTimeline(Text(target)) ? core_.CurrentLabel() : std::u16string());)
FLASHRT_SLOT(TPlay, (BSTR target), if (TPlayerCore::IsMainTimeline(Text(target))) core_.Play(); return S_OK;)
FLASHRT_SLOT(TStopPlay, (BSTR target), if (TPlayerCore::IsMainTimeline(Text(target))) core_.Stop(); return S_OK;)
FLASHRT_SLOT(SetVariable, (BSTR name, BSTR value), core_.SetVariable(Text(name), Text(value)); return S_OK;)
FLASHRT_SLOT(GetVariable, (BSTR name, BSTR* value), return OutString(value, core_.GetVariable(Text(name)));)
FLASHRT_SLOT(TSetProperty, (BSTR target, int property, BSTR value),
             core_.SetTimelineProperty(Text(target), property, Text(value)); return S_OK;)
FLASHRT_SLOT(TGetProperty, (BSTR target, int property, BSTR* value),
             return OutString(value, core_.GetTimelineProperty(Text(target), property));)
FLASHRT_SLOT(TCallFrame, (BSTR target, int frame), if (TPlayerCore::IsMainTimeline(Text(target))) core_.CallFrame(frame);
             return S_OK;)
FLASHRT_SLOT(TCallLabel, (BSTR target, BSTR label),
             if (TPlayerCore::IsMainTimeline(Text(target))) core_.CallLabel(Utf8(label)); return S_OK;)
FLASHRT_SLOT(TSetPropertyNum, (BSTR target, int property, double value),
             core_.SetTimelineProperty(Text(target), property, NumberText(value)); return S_OK;)
FLASHRT_SLOT(TGetPropertyNum, (BSTR target, int property, double* value),
             return Out(value, std::strtod(Utf16ToUtf8(core_.GetTimelineProperty(Text(target), property)).c_str(), nullptr));)
FLASHRT_SLOT(TGetPropertyAsNumber, (BSTR target, int property, double* value),
             return Out(value, std::strtod(Utf16ToUtf8(core_.GetTimelineProperty(Text(target), property)).c_str(), nullptr));)
FLASHRT_STRING_PROPERTY(SWRemote)
FLASHRT_STRING_PROPERTY(FlashVars)
FLASHRT_STRING_PROPERTY(AllowScriptAccess)
FLASHRT_STRING_PROPERTY(MovieData)
FLASHRT_STRING_PROPERTY(Stacking)

#undef FLASHRT_BOOL_PROPERTY
#undef FLASHRT_STRING_PROPERTY
#undef FLASHRT_SLOT

// --- IConnectionPointContainer ------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::EnumConnectionPoints(IEnumConnectionPoints** points) {
    // Enumeration is not offered, but the out pointer is still cleared.
    if (points != nullptr) *points = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    // Only the event point and the property-notification point exist. The AddRef lands on this
    // object, since the points share its count.
    TConnectionPoint* found = iid == eventPoint_.Iid() ? &eventPoint_ : iid == propertyPoint_.Iid() ? &propertyPoint_ : nullptr;
    if (found == nullptr) return CONNECT_E_NOCONNECTION;
    found->AddRef();
    *point = found;
    return S_OK;
}

// --- IOleControl ------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetControlInfo(CONTROLINFO* info) {
    if (info == nullptr) return E_POINTER;
    // No accelerator table is given, so the container has no keys to route here.
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

// Mnemonics, ambient changes and event freezing are accepted and ignored; FireEvent does not check
// for a freeze.
HRESULT STDMETHODCALLTYPE TFlashRuntime::OnMnemonic(MSG*) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::OnAmbientPropertyChange(DISPID) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::FreezeEvents(BOOL) { return S_OK; }

// --- IPersistStreamInit: the runtime keeps no persistent state ------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetClassID(CLSID* clsid) { return Out(clsid, kClsidFlashRuntime); }
HRESULT STDMETHODCALLTYPE TFlashRuntime::IsDirty() { return S_FALSE; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::Load(LPSTREAM) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::Save(LPSTREAM, BOOL) { return S_OK; }

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetSizeMax(ULARGE_INTEGER* size) {
    if (size == nullptr) return E_POINTER;
    // Nothing is saved, so the stream size needed is zero.
    size->QuadPart = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::InitNew() { return S_OK; }

}  // namespace flashrt
