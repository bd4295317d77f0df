// The runtime object: the COM face of TPlayerCore. It offers the automation
// interface (in the slot layout of the version it reports), OLE embedding with
// in-place activation in one child window of its own, connection points for its
// events and for property notifications, and drawing into a container's DC.
//
// Test switches, read from the environment when an object is created:
//   FLASHRT_VERSION      the FlashVersion to report: a major version (e.g. "5") or a
//                        whole value ("0x00070000"); majors 4 and 5 also switch the
//                        automation interface to their slot layout.
//   FLASHRT_FAIL_CALLS   comma-separated automation method names ("put_Movie,Play")
//                        that fail with E_FAIL without doing anything.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <set>
#include <string>

#include "flashhost/FlashRuntimeInterface.h"
#include "runtime/PlayerCore.h"
#include "runtime/Renderer.h"
#include "flashhost/ComPtr.h"
#include "runtime/win32/ConnectionPoint.h"
#include "runtime/win32/MovieBinding.h"
#include "runtime/win32/SoundOutput.h"

namespace flashrt {

// Version this runtime reports unless told otherwise: 8.0.
constexpr long kDefaultFlashVersion = 0x00080000;

struct TTestSwitches {
    long FlashVersion = kDefaultFlashVersion;
    std::set<std::string> FailingCalls;
    static TTestSwitches FromEnvironment();
    int Major() const { return (FlashVersion >> 16) & 0xFF; }
};

// Unregisters the runtime window's class when the module goes away, so that a
// later load of the module does not find a class pointing into freed code.
void UnregisterRuntimeWindowClass();

class TFlashRuntime final : public IFlashRuntime,
                            public IFlashRuntime5,
                            public IOleObject,
                            public IOleInPlaceObject,
                            public IOleInPlaceActiveObject,
                            public IOleControl,
                            public IPersistStreamInit,
                            public IConnectionPointContainer,
                            public IViewObject2,
                            private TMovieLoadClient {
public:
    // A new object, answered as `iid`.
    static HRESULT Create(REFIID iid, void** object);
    static LRESULT CALLBACK WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // IUnknown (shared by every interface).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: the runtime is driven through its vtable; late binding is not offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override;

    // The automation slots: each checks the test switches, catches everything and
    // delivers the events the call caused before returning.
#define FLASHRT_DECLARE_SLOT(slot, name, params, args) HRESULT STDMETHODCALLTYPE name params override;
    FLASH_RUNTIME_COMMON_SLOTS(FLASHRT_DECLARE_SLOT)
    FLASH_RUNTIME_V8_TAIL_SLOTS(FLASHRT_DECLARE_SLOT)
    HRESULT STDMETHODCALLTYPE get_Stacking(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Stacking(BSTR value) override;
#undef FLASHRT_DECLARE_SLOT

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR application, LPCOLESTR document) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                                     LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* message) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;

    // IPersist, IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IViewObject, IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDevice,
                                   HDC drawDC, LPCRECTL bounds, LPCRECTL windowBounds, BOOL(STDMETHODCALLTYPE* keepDrawing)(ULONG_PTR),
                                   ULONG_PTR keepDrawingArgument) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
                                          HDC targetDevice, LOGPALETTE** colors) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD freeze) override;
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, SIZEL* size) override;

private:
    TFlashRuntime();
    ~TFlashRuntime() override;

    // Runs one COM call: test failures, exceptions to HRESULTs, events afterwards.
    template <class TBody>
    HRESULT Call(const char* name, TBody&& body) noexcept;
    void DeliverNotifications();
    void FireEvent(DISPID id, VARIANT* arguments, UINT count);

    // Loading.
    void StartLoading(const std::wstring& location);
    void LoadStarted() override;
    void LoadProgress(uint64_t received, uint64_t expected) override;
    void LoadFinished(const std::vector<uint8_t>& bytes, bool ok) override;

    // In-place activation and the window (FlashRuntimeWindow.cpp).
    HRESULT ActivateInPlace(IOleClientSite* site, bool uiActivate);
    void DeactivateInPlace();
    bool CreateRuntimeWindow(HWND parent, const RECT& position);
    void DestroyRuntimeWindow();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleInput(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(WORD command);
    void ShowContextMenu(POINT screenPoint);
    void Paint(HDC dc, const RECT& bounds);
    void FireMouseEvent(DISPID id, WPARAM keys, LPARAM position);
    void FireKeyEvent(DISPID id, WPARAM key);
    void Print();
    void RestartTimer();
    void Invalidate();
    void OfferNewSize();
    void UpdateClientSize();

    LONG references_ = 1;
    TTestSwitches switches_;
    TPlayerCore core_;
    TMovieRenderer renderer_;
    TSoundOutput sound_;
    ComPtr<TMovieBinding> binding_;

    TConnectionPoint eventPoint_;
    TConnectionPoint propertyPoint_;

    ComPtr<IOleClientSite> clientSite_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    ComPtr<IOleInPlaceFrame> inPlaceFrame_;
    ComPtr<IAdviseSink> viewAdvise_;
    DWORD viewAdviseAspects_ = 0;
    DWORD viewAdviseFlags_ = 0;
    bool uiActive_ = false;
    HWND window_ = nullptr;
    SIZEL extent_{};  // HIMETRIC
};

}  // namespace flashrt
