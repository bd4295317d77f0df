// OLE embedding of the runtime object: IOleObject, in-place activation through the
// container's site, IViewObject drawing.
#include "runtime/win32/FlashRuntime.h"

#include "runtime/win32/GdiTarget.h"

namespace flashrt {
namespace {

// Flags that GetMiscStatus reports for every aspect. OLEMISC_SETCLIENTSITEFIRST asks the container
// to call SetClientSite before InitNew or Load. OLEMISC_INSIDEOUT together with
// OLEMISC_ACTIVATEWHENVISIBLE asks it to activate the object in place as soon as it is shown,
// without waiting for a user action.
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

// HIMETRIC units are hundredths of a millimetre, so one inch is 2540 of them. For example, an
// extent of 2540 at 96 DPI becomes 96 pixels.
constexpr int kHimetricPerInch = 2540;

// Runs a COM method's body: exceptions become E_UNEXPECTED, and the object stays
// alive until the body returns even if a site it calls drops the last reference.
template <class T>
HRESULT Guarded(IUnknown& self, T&& body) noexcept {
    self.AddRef();
    // A body that throws never assigns result, so the caller gets E_UNEXPECTED. The catch takes
    // every exception type, so none crosses the COM boundary.
    HRESULT result = E_UNEXPECTED;
    try {
        result = body();
    } catch (...) {
    }
    self.Release();
    return result;
}

template <class T>
HRESULT NoObject(T** out, HRESULT result) {
    // Clears the out-pointer and returns the given code, which may be a success code such as
    // S_FALSE or OLE_S_USEREG. The caller therefore always sees a defined null rather than
    // garbage.
    if (out != nullptr) *out = nullptr;
    return result;
}

}  // namespace

// --- IOleObject -------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::SetClientSite(IOleClientSite* site) {
    // A null site means the container is detaching. In-place state is torn down first, while the
    // site interfaces are still held, and only then is the client site dropped.
    return Guarded(*static_cast<IOleObject*>(this), [&] {
        if (site == nullptr) DeactivateInPlace();
        clientSite_ = site;
        return S_OK;
    });
}

// Hands out its own reference. With no site it returns a null pointer and S_OK.
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) return E_POINTER;
    *site = clientSite_.Get();
    if (*site) (*site)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

// The save option is ignored. The movie binding is abandoned before its reference is released,
// then sound stops, then in-place activation ends.
HRESULT STDMETHODCALLTYPE TFlashRuntime::Close(DWORD) {
    return Guarded(*static_cast<IOleObject*>(this), [&] {
        if (binding_) binding_->Abandon();
        binding_.Reset();
        sound_.StopAll();
        DeactivateInPlace();
        return S_OK;
    });
}

// Monikers and data transfer are not supported. The getters null their out-pointers.
HRESULT STDMETHODCALLTYPE TFlashRuntime::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetMoniker(DWORD, DWORD, IMoniker** moniker) { return NoObject(moniker, E_NOTIMPL); }
HRESULT STDMETHODCALLTYPE TFlashRuntime::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetClipboardData(DWORD, IDataObject** data) { return NoObject(data, E_NOTIMPL); }

// The message, index, parent window and rectangle are ignored. ActivateInPlace asks the site for
// the window and rectangle instead. Hide only hides the window and keeps the in-place state. An
// unknown verb returns OLEOBJ_S_INVALIDVERB, which is a success code.
HRESULT STDMETHODCALLTYPE TFlashRuntime::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) {
    return Guarded(*static_cast<IOleObject*>(this), [&]() -> HRESULT {
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE: return ActivateInPlace(site, false);
        case OLEIVERB_UIACTIVATE: return ActivateInPlace(site, true);
        case OLEIVERB_HIDE:
            if (window_) ShowWindow(window_, SW_HIDE);
            return S_OK;
        default: return OLEOBJ_S_INVALIDVERB;
        }
    });
}

// Reports that the object has no verbs.
HRESULT STDMETHODCALLTYPE TFlashRuntime::EnumVerbs(IEnumOLEVERB** verbs) { return NoObject(verbs, OLEOBJ_E_NOVERBS); }
HRESULT STDMETHODCALLTYPE TFlashRuntime::Update() { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::IsUpToDate() { return S_OK; }

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetUserClassID(CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = kClsidFlashRuntime;
    return S_OK;
}

// OLE_S_USEREG tells the caller to read the user type name from the registry.
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetUserType(DWORD, LPOLESTR* type) { return NoObject(type, OLE_S_USEREG); }

// Only the content aspect with positive sizes is accepted. The HIMETRIC size is stored and then
// offered to the container through OfferNewSize.
HRESULT STDMETHODCALLTYPE TFlashRuntime::SetExtent(DWORD aspect, SIZEL* size) {
    return Guarded(*static_cast<IOleObject*>(this), [&]() -> HRESULT {
        if (size == nullptr) return E_POINTER;
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (size->cx <= 0 || size->cy <= 0) return E_INVALIDARG;
        extent_ = *size;
        OfferNewSize();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
}

// Data advise is not supported, so the connection is set to zero.
HRESULT STDMETHODCALLTYPE TFlashRuntime::Advise(IAdviseSink*, DWORD* connection) {
    if (connection != nullptr) *connection = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::Unadvise(DWORD) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::EnumAdvise(IEnumSTATDATA** advises) { return NoObject(advises, E_NOTIMPL); }

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetMiscStatus(DWORD, DWORD* status) {
    if (status == nullptr) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// --- in-place activation ------------------------------------------------------------

HRESULT TFlashRuntime::ActivateInPlace(IOleClientSite* site, bool uiActivate) {
    // A site passed to DoVerb takes precedence over the stored one. The in-place site is
    // negotiated only on the first activation. CanInPlaceActivate must return exactly S_OK, so
    // S_FALSE counts as a refusal. OnInPlaceActivate is sent once per activation and is paired
    // with OnInPlaceDeactivate in DeactivateInPlace.
    ComPtr<IOleClientSite> clientSite = site != nullptr ? ComPtr<IOleClientSite>(site) : clientSite_;
    if (!clientSite) return E_INVALIDARG;
    if (!inPlaceSite_) {
        auto inPlaceSite = clientSite.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
        if (!inPlaceSite) return E_NOINTERFACE;
        if (inPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
        inPlaceSite_ = inPlaceSite;
        inPlaceSite_->OnInPlaceActivate();
    }
    HWND parent = nullptr;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    // GetWindowContext requires the cb field of the frame info to be set before the call.
    frameInfo.cb = sizeof frameInfo;
    if (FAILED(inPlaceSite_->GetWindow(&parent)) || parent == nullptr ||
        FAILED(inPlaceSite_->GetWindowContext(inPlaceFrame_.Receive(), document.Receive(), &position, &clip, &frameInfo))) {
        // Ending through DeactivateInPlace sends the site the OnInPlaceDeactivate that matches the
        // OnInPlaceActivate sent above.
        DeactivateInPlace();
        return E_FAIL;
    }
    // The first activation creates the window at the site's position. Later activations only move
    // the existing window.
    if (window_ == nullptr) {
        if (!CreateRuntimeWindow(parent, position)) {
            DeactivateInPlace();
            return E_FAIL;
        }
    } else {
        SetObjectRects(&position, &clip);
    }
    // SW_SHOWNA shows the window without activating it, so focus moves only on UI activation.
    ShowWindow(window_, SW_SHOWNA);
    // The flag stops a repeated UI-activate verb from sending OnUIActivate again.
    if (uiActivate && !uiActive_) {
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
        if (inPlaceFrame_) inPlaceFrame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), nullptr);
        SetFocus(window_);
    }
    return S_OK;
}

// Steps run in reverse order of activation. UIDeactivate still needs the frame and site, so it
// comes first. The site pointer is moved out before OnInPlaceDeactivate, so a call that re-enters
// from the site finds no site to notify.
void TFlashRuntime::DeactivateInPlace() {
    UIDeactivate();
    DestroyRuntimeWindow();
    inPlaceFrame_.Reset();
    if (ComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_)) site->OnInPlaceDeactivate();
}

// --- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetWindow(HWND* window) {
    // With no window, it writes null and returns E_FAIL.
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashRuntime::InPlaceDeactivate() {
    return Guarded(*static_cast<IOleObject*>(this), [&] {
        DeactivateInPlace();
        return S_OK;
    });
}

// Does nothing unless UI-active. FALSE passed to OnUIDeactivate tells the site that no undo state
// is kept.
HRESULT STDMETHODCALLTYPE TFlashRuntime::UIDeactivate() {
    return Guarded(*static_cast<IOleObject*>(this), [&] {
        if (!uiActive_) return S_OK;
        uiActive_ = false;
        if (inPlaceFrame_) inPlaceFrame_->SetActiveObject(nullptr, nullptr);
        if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
        return S_OK;
    });
}

// The clip rectangle is ignored. The position is in the parent window's client coordinates, and
// the window is moved and repainted there.
HRESULT STDMETHODCALLTYPE TFlashRuntime::SetObjectRects(LPCRECT position, LPCRECT) {
    return Guarded(*static_cast<IOleObject*>(this), [&]() -> HRESULT {
        if (position == nullptr) return E_POINTER;
        if (window_) {
            MoveWindow(window_, position->left, position->top, position->right - position->left,
                       position->bottom - position->top, TRUE);
            // A container that keeps WM_SIZE from the window tells the size only here.
            UpdateClientSize();
            Invalidate();
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::ReactivateAndUndo() { return E_NOTIMPL; }
// S_FALSE means the message was not used, so the container goes on with its own handling.
HRESULT STDMETHODCALLTYPE TFlashRuntime::TranslateAccelerator(LPMSG) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashRuntime::EnableModeless(BOOL) { return S_OK; }

// --- IViewObject, IViewObject2 ----------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashRuntime::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC drawDC, LPCRECTL bounds,
                                               LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    // Only the content aspect is drawn. The bounds are in the logical coordinates of drawDC. The
    // continue callback is ignored, so drawing always runs to the end.
    return Guarded(*static_cast<IOleObject*>(this), [&]() -> HRESULT {
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (drawDC == nullptr || bounds == nullptr) return E_INVALIDARG;
        Paint(drawDC, RECT{bounds->left, bounds->top, bounds->right, bounds->bottom});
        return S_OK;
    });
}

// S_FALSE with a null palette means the object has no colour set to report.
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
    return NoObject(colors, S_FALSE);
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::Freeze(DWORD, LONG, void*, DWORD* freeze) {
    if (freeze != nullptr) *freeze = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::Unfreeze(DWORD) { return E_NOTIMPL; }

// Keeps a single view sink and replaces any earlier one. A null sink clears it.
HRESULT STDMETHODCALLTYPE TFlashRuntime::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    viewAdvise_ = sink;
    viewAdviseAspects_ = aspects;
    viewAdviseFlags_ = flags;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashRuntime::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects != nullptr) *aspects = viewAdviseAspects_;
    if (flags != nullptr) *flags = viewAdviseFlags_;
    if (sink != nullptr) {
        *sink = viewAdvise_.Get();
        if (*sink) (*sink)->AddRef();
    }
    return S_OK;
}

// Forwards to the IOleObject version and ignores the index and target device.
HRESULT STDMETHODCALLTYPE TFlashRuntime::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) {
    return GetExtent(aspect, size);
}

// Proposes a rectangle to the container: the window's current top-left corner with a size taken
// from extent_. For example, an extent of 5080 by 2540 HIMETRIC at 96 DPI gives MulDiv(5080, 96,
// 2540) = 192 by 96 pixels. The container may answer through SetObjectRects.
void TFlashRuntime::OfferNewSize() {
    if (!inPlaceSite_ || window_ == nullptr) return;
    RECT position{};
    GetWindowRect(window_, &position);
    // Treats the RECT as two POINTs and converts them from screen coordinates to the parent's
    // client coordinates.
    MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&position), 2);
    HDC screen = GetDC(nullptr);
    // If no screen DC is available, 96 DPI is used.
    const int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    const int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    position.right = position.left + MulDiv(extent_.cx, dpiX, kHimetricPerInch);
    position.bottom = position.top + MulDiv(extent_.cy, dpiY, kHimetricPerInch);
    inPlaceSite_->OnPosRectChange(&position);
}

// Builds a scene that fits the core's movie geometry into the bounds, filled with the effective
// background colour. The scene is then rendered through a GDI target on the given DC.
void TFlashRuntime::Paint(HDC dc, const RECT& bounds) {
    const TPictureScene scene = MakeScene(core_.Geometry(), bounds.left, bounds.top, bounds.right - bounds.left,
                                          bounds.bottom - bounds.top, core_.EffectiveBackgroundColor());
    TGdiTarget target(dc);
    renderer_.Render(target, scene);
}

}  // namespace flashrt
