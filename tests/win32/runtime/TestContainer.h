// A small OLE container for driving the runtime DLL in tests: a client site with
// in-place site, an event sink that records events in declared argument order, a
// message pump, and helpers to reach the DLL and its imports.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "flashhost/FlashRuntimeInterface.h"

namespace flashrt::testing {

// A path as Windows sees it: Wine maps the Unix root to Z:.
inline std::string WindowsPath(const std::string& unixPath) {
    // rfind with start 0 is a starts-with test. "/tmp/a.dll" becomes "Z:\tmp\a.dll", while a path
    // without a leading slash only has its slashes turned.
    std::string path = unixPath.rfind("/", 0) == 0 ? "Z:" + unixPath : unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The DLL as Windows sees it (the build gives a Unix path).
inline std::string RuntimeDllPath() { return WindowsPath(FLASHRT_DLL_PATH); }

// Runs the message loop until `done` holds or `timeoutMs` passes; true if `done` held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // Every queued message is dispatched before done is checked, so done sees the effects of
        // all of them.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // done is checked at least once, so a timeout of 0 still reports a condition that already
        // holds.
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time correct across a wrap of GetTickCount.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        // Sleeps until new input arrives or for at most 10 ms, never past the deadline. A 25 ms
        // timeout waits 10, then 10, then 5 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - elapsed, 10), QS_ALLINPUT);
    }
}

// Runs the message loop for a fixed time, because the condition never holds.
inline void Pump(DWORD milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

// Base for COM objects that live on the test's stack: reference counts are kept
// only so that a test can see every reference was returned.
template <class... TInterfaces>
class TStackObject : public TInterfaces... {
public:
    // Release never frees the object, so it must outlive every reference the runtime holds. The
    // count starts at 0, and a balanced test ends at 0 again.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    LONG References() const { return references_; }

private:
    LONG references_ = 0;
};

class TTestSite final : public TStackObject<IOleClientSite, IOleInPlaceSite> {
public:
    explicit TTestSite(HWND parent) : parent_(parent) {}
    // Names of the recorded site calls, in the order the runtime made them.
    std::vector<std::string> calls;
    // The rectangle GetWindowContext hands to the runtime; a test can change it before activation.
    RECT position{10, 10, 330, 250};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // IOleWindow is answered with the in-place site, which derives from it. A reference is
        // added only when the lookup succeeds.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow, IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = parent_;
        // The runtime gets the parent given to the constructor as its container window.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return Record("CanInPlaceActivate"); }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return Record("OnInPlaceActivate"); }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return Record("OnUIActivate"); }
    // The runtime receives no frame or document window, and a clip rectangle so large that nothing
    // is clipped.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT positionRect,
                                               LPRECT clipRect, LPOLEINPLACEFRAMEINFO) override {
        *frame = nullptr;
        *document = nullptr;
        *positionRect = position;
        *clipRect = RECT{0, 0, 32767, 32767};
        return Record("GetWindowContext");
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return Record("OnUIDeactivate"); }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return Record("OnInPlaceDeactivate"); }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return Record("OnPosRectChange"); }

private:
    HRESULT Record(const char* call) {
        calls.push_back(call);
        return S_OK;
    }
    HWND parent_;
};

struct TEvent {
    DISPID Id;
    std::vector<std::wstring> Arguments;  // declared order, as text
};

class TEventSink final : public TStackObject<IDispatch> {
public:
    std::vector<TEvent> events;

    std::vector<TEvent> Of(DISPID id) const {
        std::vector<TEvent> found;
        for (const TEvent& event : events)
            if (event.Id == id) found.push_back(event);
        return found;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // Also answers the runtime's event interface id, so the sink can be handed out as that
        // interface as well as IDispatch.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kIidFlashRuntimeEvents) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        TEvent event{id, {}};
        // DISPPARAMS stores arguments last first, so walking the array from its end gives declared
        // order. For Event(a, b), rgvarg[0] is b and rgvarg[1] is a; the loop visits 1, then 0.
        for (UINT i = parameters ? parameters->cArgs : 0; i-- > 0;) {
            VARIANT text;
            VariantInit(&text);
            VARIANT& argument = parameters->rgvarg[i];
            // Each argument is converted to text. One that cannot be converted is kept as "?", so
            // later arguments keep their positions.
            if (SUCCEEDED(VariantChangeType(&text, &argument, 0, VT_BSTR)))
                event.Arguments.emplace_back(text.bstrVal, SysStringLen(text.bstrVal));
            else
                event.Arguments.emplace_back(L"?");
            VariantClear(&text);
        }
        events.push_back(std::move(event));
        // The callback runs after the event is stored, so the event is already in events and in
        // Of.
        if (onEvent) onEvent(events.back());
        return S_OK;
    }
    std::function<void(const TEvent&)> onEvent;
};

// The import address table entry through which `module` calls `function` of `library`.
inline void** FindImportSlot(HMODULE module, const char* library, const char* function) {
    // Walks the PE headers of the loaded module to its import directory.
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor list ends at an entry whose Name is 0.
    for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); descriptor->Name;
         ++descriptor) {
        // Library names are compared without regard to case.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), library) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal carry no name and are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            // The returned address is the slot itself, so writing through it changes where the
            // module's later calls of that function go.
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    // Null when the library or the function is not imported by name.
    return nullptr;
}

// Replaces an import for the lifetime of this object.
class TImportPatch {
public:
    // A null slot makes the patch do nothing, both here and in the destructor.
    TImportPatch(void** slot, void* replacement) : slot_(slot) {
        if (slot_) original_ = Write(replacement);
    }
    ~TImportPatch() {
        if (slot_) Write(original_);
    }
    // Copying is forbidden so the original value is written back only once.
    TImportPatch(const TImportPatch&) = delete;
    TImportPatch& operator=(const TImportPatch&) = delete;

private:
    void* Write(void* value) {
        DWORD protection = 0;
        // The slot is made writable just for the write, and its earlier protection is put back
        // afterwards.
        VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protection);
        void* old = *slot_;
        *slot_ = value;
        VirtualProtect(slot_, sizeof(void*), protection, &protection);
        return old;
    }
    void** slot_;
    void* original_ = nullptr;
};

inline layout::tFlashRuntimeSlots& Slots(IFlashRuntime* runtime) {
    // Reads the object's first pointer, its function table, and views it through the slot layout.
    // The returned reference lets a test read or replace entries.
    return **reinterpret_cast<layout::tFlashRuntimeSlots**>(runtime);
}

// The same as Slots, through the tFlashRuntime5Slots layout.
inline layout::tFlashRuntime5Slots& Slots5(IFlashRuntime* runtime) {
    return **reinterpret_cast<layout::tFlashRuntime5Slots**>(runtime);
}

}  // namespace flashrt::testing
