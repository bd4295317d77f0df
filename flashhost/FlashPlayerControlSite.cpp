/*
 * Implements the container side that the Flash runtime calls while it is embedded in a
 * TFlashPlayerControl. A site object answers client-site, in-place, control-site, ambient-property
 * and change-notification calls, and a frame object manages the shared menu. Apart from the
 * frame's saved form menu, neither object holds state of its own: both read and change the
 * control's members (runtimeObject_, inPlaceObject_, inPlaceActiveObject_, frame_, refCount_).
 * ShowObject, DeactivateAndUndo and OnPosRectChange act only while inPlaceObject_ is set, so they
 * depend on OnInPlaceActivate having run and do nothing after OnInPlaceDeactivate. Pixel and
 * HIMETRIC conversions read the screen DPI again on every call.
 */
#include "flashhost/FlashPlayerControlSite.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "flashhost/ComBoundary.h"
#include "flashhost/FlashPlayerControl.h"

namespace {

// HIMETRIC units are hundredths of a millimetre, so one inch is 2540 of them.
constexpr int kHimetricPerInch = 2540;

// The runtime asked for something only a container with a document would have.
constexpr HRESULT kNoToolSpace = INPLACE_E_NOTOOLSPACE;  // 0x800401A1

// Ambient property identifiers the site answers.
enum : DISPID {
    kAmbientBackColor = DISPID_AMBIENT_BACKCOLOR,              // -701
    kAmbientDisplayName = DISPID_AMBIENT_DISPLAYNAME,          // -702
    kAmbientFont = DISPID_AMBIENT_FONT,                        // -703
    kAmbientForeColor = DISPID_AMBIENT_FORECOLOR,              // -704
    kAmbientLocale = DISPID_AMBIENT_LOCALEID,                  // -705
    kAmbientMessageReflect = DISPID_AMBIENT_MESSAGEREFLECT,    // -706
    kAmbientUserMode = DISPID_AMBIENT_USERMODE,                // -709
    kAmbientUIDead = DISPID_AMBIENT_UIDEAD,                    // -710
    kAmbientShowGrabHandles = DISPID_AMBIENT_SHOWGRABHANDLES,  // -711
    kAmbientShowHatching = DISPID_AMBIENT_SHOWHATCHING,        // -712
    kAmbientSupportsMnemonics = DISPID_AMBIENT_SUPPORTSMNEMONICS,  // -714
    kAmbientAutoClip = DISPID_AMBIENT_AUTOCLIP,                // -715
};

void SetBool(VARIANT& result, bool value) {
    result.vt = VT_BOOL;
    result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetLong(VARIANT& result, LONG value) {
    result.vt = VT_I4;
    result.lVal = value;
}

HFONT AmbientFontOf(const TFlashPlayerControl& control) {
    if (control.ParentFont() && control.ParentHandle()) {
        // WM_GETFONT returns null when the parent uses the system font; the code then falls
        // through to the control's own font.
        if (auto font = reinterpret_cast<HFONT>(SendMessageA(control.ParentHandle(), WM_GETFONT, 0, 0))) return font;
    }
    // Last resort is the stock GUI font, so the result is never null when GetStockObject succeeds.
    return control.Font() ? control.Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The font as an OLE font object (its IDispatch).
HRESULT MakeOleFont(HFONT font, IDispatch** result) {
    LOGFONTW description{};
    // GetObjectW returns 0 for a handle that is not a font, and no OLE font is built then.
    if (GetObjectW(font, sizeof description, &description) == 0) return E_FAIL;
    constexpr LONGLONG kDefaultHeight = 8 * 10000;  // 8 points, in the 1/10000 points of a CY
    FONTDESC oleFont{};
    oleFont.cbSizeofstruct = sizeof oleFont;
    oleFont.lpstrName = description.lfFaceName;
    // A negative lfHeight is a character height and a positive one a cell height; both are treated
    // by magnitude. For example, lfHeight -16 at 96 vertical DPI gives 16 * 72 * 10000 / 96 =
    // 120000, that is 12 points.
    oleFont.cySize.int64 = description.lfHeight == 0
                               ? kDefaultHeight
                               : LONGLONG(std::abs(description.lfHeight)) * 72 * 10000 / ScreenPixelsPerInch(false);
    // LOGFONT weights (0 to 1000) fit in a SHORT.
    oleFont.sWeight = static_cast<SHORT>(description.lfWeight);
    oleFont.sCharset = description.lfCharSet;
    oleFont.fItalic = description.lfItalic != 0;
    oleFont.fUnderline = description.lfUnderline != 0;
    oleFont.fStrikethrough = description.lfStrikeOut != 0;
    // On success the caller owns one reference to the new font's IDispatch.
    return OleCreateFontIndirect(&oleFont, IID_IDispatch, reinterpret_cast<void**>(result));
}

}  // namespace

int ScreenPixelsPerInch(bool horizontal) {
    int result = 96;
    if (HDC screen = GetDC(nullptr)) {
        // Horizontal and vertical DPI are read separately, because they may differ.
        result = GetDeviceCaps(screen, horizontal ? LOGPIXELSX : LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    // The result is never zero or negative, so MulDiv below never divides by zero; 96 is the
    // fallback when no screen DC is available.
    return result > 0 ? result : 96;
}

// MulDiv rounds to the nearest integer. For example, 96 pixels at 96 DPI gives 96 * 2540 / 96 =
// 2540.
LONG PixelsToHimetric(LONG pixels, int pixelsPerInch) { return MulDiv(pixels, kHimetricPerInch, pixelsPerInch); }

// The inverse of PixelsToHimetric: 2540 HIMETRIC at 120 DPI gives 120 pixels.
LONG HimetricToPixels(LONG himetric, int pixelsPerInch) { return MulDiv(himetric, pixelsPerInch, kHimetricPerInch); }

// --- TFlashPlayerControlSite: IUnknown ---------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::QueryInterface(REFIID iid, void** object) {
    // The out pointer is cleared before the lookup, so an unsupported interface returns
    // E_NOINTERFACE with *object null.
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // IUnknown always resolves through the same base, IOleClientSite, so every query for IUnknown
    // yields the same pointer, as COM identity rules need.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleControlSite)
        *object = static_cast<IOleControlSite*>(this);
    else if (iid == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else if (iid == IID_IPropertyNotifySink)
        *object = static_cast<IPropertyNotifySink*>(this);
    else
        return E_NOINTERFACE;
    // Each successful query adds one reference, which lands on the control's shared counter.
    AddRef();
    return S_OK;
}

// Both objects share the control's counter, so a count returned here includes references held
// through the frame and the control.
ULONG STDMETHODCALLTYPE TFlashPlayerControlSite::AddRef() { return ULONG(InterlockedIncrement(&control_.refCount_)); }

// Only decrements and returns the new count; nothing is destroyed when it reaches zero.
ULONG STDMETHODCALLTYPE TFlashPlayerControlSite::Release() { return ULONG(InterlockedDecrement(&control_.refCount_)); }

// --- IOleClientSite ----------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::SaveObject() { return S_OK; }

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    // NoObject is handed the out pointer and the result code; the site reports no moniker.
    return NoObject(moniker, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetContainer(IOleContainer** container) {
    // The site reports no container, so the runtime cannot enumerate sibling objects.
    return NoObject(container, E_NOINTERFACE);
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::ShowObject() {
    return ComBoundary([&] {
        // Adopts the runtime's window only after OnInPlaceActivate has cached the in-place object;
        // before that it succeeds doing nothing.
        if (control_.inPlaceObject_) control_.AdoptRuntimeWindow();
        return S_OK;
    });
}

// Show and hide notifications are accepted and ignored.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow, IOleInPlaceSite ------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = control_.ParentHandle();
    return *window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::ContextSensitiveHelp(BOOL) { return S_OK; }
// In-place activation is always allowed.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::CanInPlaceActivate() { return S_OK; }

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnInPlaceActivate() {
    return ComBoundary([&] {
        // Caches the runtime's in-place interfaces; ShowObject, DeactivateAndUndo and
        // OnPosRectChange test inPlaceObject_ before use.
        control_.inPlaceObject_ = control_.runtimeObject_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
        control_.inPlaceActiveObject_ =
            control_.runtimeObject_.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnUIActivate() {
    return ComBoundary([&] {
        // Marks this control as the active OLE control of its form when the runtime takes UI
        // activation.
        control_.MakeActiveOleControl();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetWindowContext(IOleInPlaceFrame** frame,
                                                                   IOleInPlaceUIWindow** document, LPRECT position,
                                                                   LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
    return ComBoundary([&]() -> HRESULT {
        // Outputs are cleared before the argument check, so a caller that passed valid frame and
        // document pointers gets nulls back on E_POINTER.
        if (frame) *frame = nullptr;
        // The document window is always left null: this container has no document-level UI window.
        if (document) *document = nullptr;
        // frame_ is then returned with one added reference that the caller owns.
        if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
        *frame = control_.frame_.get();
        (*frame)->AddRef();
        *position = control_.Bounds();
        *clip = kRuntimeClipRect;
        // No accelerator table is offered, so the runtime sees zero container accelerators.
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = control_.TopLevelParent();
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
        return S_OK;
    });
}

// Scrolling the control's view is not supported.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::Scroll(SIZE) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnUIDeactivate(BOOL) {
    return ComBoundary([&] {
        // Puts the form's original menu back first, then drops this control's active-control
        // status.
        control_.frame_->RestoreFormMenu();
        control_.ClearActiveOleControl();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnInPlaceDeactivate() {
    return ComBoundary([&] {
        // Both cached interfaces are released, and later calls that test inPlaceObject_ become
        // no-ops.
        control_.inPlaceActiveObject_.Reset();
        control_.inPlaceObject_.Reset();
        return S_OK;
    });
}

// No undo state is kept, so there is none to discard.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::DiscardUndoState() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::DeactivateAndUndo() {
    // Undo is not supported, so the only action is to UI-deactivate the runtime; without an
    // in-place object it reports success.
    return ComBoundary([&] { return control_.inPlaceObject_ ? control_.inPlaceObject_->UIDeactivate() : S_OK; });
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnPosRectChange(LPCRECT position) {
    return ComBoundary([&]() -> HRESULT {
        // A null rectangle is rejected even before activation.
        if (position == nullptr) return E_POINTER;
        if (!control_.inPlaceObject_) return S_OK;
        // The requested rectangle is handed back unchanged as the new position, with the same
        // fixed clip rectangle that GetWindowContext gives.
        return control_.inPlaceObject_->SetObjectRects(position, &kRuntimeClipRect);
    });
}

// --- IOleControlSite ----------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnControlInfoChanged() { return S_OK; }
// Lock requests are accepted without any counting.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::LockInPlaceActive(BOOL) { return S_OK; }

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetExtendedControl(IDispatch** control) {
    return NoObject(control, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    return ComBoundary([&]() -> HRESULT {
        // Which structure is read and which is written depends on the direction flag.
        if (himetric == nullptr || container == nullptr) return E_POINTER;
        const int dpiX = ScreenPixelsPerInch(true), dpiY = ScreenPixelsPerInch(false);
        if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
            // Container coordinates are screen pixels. For example, 2540 HIMETRIC at 96 DPI gives
            // 96.0.
            container->x = float(HimetricToPixels(himetric->x, dpiX));
            container->y = float(HimetricToPixels(himetric->y, dpiY));
        } else if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
            // Float input is rounded to the nearest HIMETRIC unit: 48.4 pixels at 96 DPI gives
            // 48.4 * 2540 / 96 = 1280.6, which becomes 1281.
            himetric->x = LONG(std::lround(double(container->x) * kHimetricPerInch / dpiX));
            himetric->y = LONG(std::lround(double(container->y) * kHimetricPerInch / dpiY));
        } else {
            // Neither direction flag set is an invalid request.
            return E_INVALIDARG;
        }
        return S_OK;
    });
}

// S_FALSE tells the runtime the container did not handle the keystroke.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::TranslateAccelerator(MSG*, DWORD) { return S_FALSE; }
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnFocus(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::ShowPropertyFrame() { return E_NOTIMPL; }

// --- IDispatch: ambient properties -----------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetTypeInfoCount(UINT* count) {
    // No type information is offered, so callers must use DISPIDs directly.
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return NoObject(info, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    // Name lookup is unsupported; the runtime asks for ambient properties by their standard
    // DISPIDs.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*,
                                                         VARIANT* result, EXCEPINFO*, UINT*) {
    return ComBoundary([&]() -> HRESULT {
        // Only property reads are answered; a method call or property put is reported as an
        // unknown member.
        if (!(flags & DISPATCH_PROPERTYGET) || result == nullptr) return DISP_E_MEMBERNOTFOUND;
        // The variant is initialised first, so an unknown DISPID returns DISP_E_MEMBERNOTFOUND
        // with the result left VT_EMPTY.
        VariantInit(result);
        return AmbientProperty(id, *result);
    });
}

HRESULT TFlashPlayerControlSite::AmbientProperty(DISPID id, VARIANT& result) {
    switch (id) {
    case kAmbientBackColor: {
        // FromHandle yields null when the parent handle has no ui::TWindow, and the control's own
        // colour is used then.
        const ui::TWindow* parent = ui::TWindow::FromHandle(control_.ParentHandle());
        SetLong(result, LONG(control_.ParentColor() && parent ? parent->Color() : control_.Color()));
        return S_OK;
    }
    case kAmbientDisplayName: {
        const std::string& name = control_.Name();
        result.vt = VT_BSTR;
        // Each char is widened on its own, so the BSTR has exactly name.size() characters; an
        // empty name gives an empty, non-null BSTR.
        result.bstrVal = SysAllocStringLen(std::wstring(name.begin(), name.end()).c_str(), UINT(name.size()));
        return result.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    case kAmbientFont: {
        IDispatch* font = nullptr;
        // The caller of Invoke takes over the font's single reference through the VARIANT.
        const HRESULT created = MakeOleFont(AmbientFontOf(control_), &font);
        if (FAILED(created)) return created;
        result.vt = VT_DISPATCH;
        result.pdispVal = font;
        return S_OK;
    }
    case kAmbientForeColor: SetLong(result, LONG(control_.FontColor())); return S_OK;
    // The locale comes from the user's settings, not from the LCID argument of Invoke.
    case kAmbientLocale: SetLong(result, LONG(GetUserDefaultLCID())); return S_OK;
    case kAmbientMessageReflect:
    case kAmbientUserMode:
    case kAmbientSupportsMnemonics:
    // User mode true means run mode rather than design mode; message reflection, mnemonics and
    // auto-clip are also reported as supported.
    case kAmbientAutoClip: SetBool(result, true); return S_OK;
    case kAmbientUIDead:
    case kAmbientShowGrabHandles:
    // No design-time decorations are drawn, and the UI is live.
    case kAmbientShowHatching: SetBool(result, false); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// --- IPropertyNotifySink --------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnChanged(DISPID) { return S_OK; }
// Every edit request is allowed.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlSite::OnRequestEdit(DISPID) { return S_OK; }

// --- TFlashPlayerControlFrame ---------------------------------------------------------------

HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // A single object serves all four interfaces, since each is an ancestor of IOleInPlaceFrame.
    if (iid != IID_IUnknown && iid != IID_IOleWindow && iid != IID_IOleInPlaceUIWindow && iid != IID_IOleInPlaceFrame)
        return E_NOINTERFACE;
    *object = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    return S_OK;
}

// Same shared counter as the site, so references taken through the frame keep the control's count
// consistent.
ULONG STDMETHODCALLTYPE TFlashPlayerControlFrame::AddRef() { return ULONG(InterlockedIncrement(&control_.refCount_)); }

ULONG STDMETHODCALLTYPE TFlashPlayerControlFrame::Release() { return ULONG(InterlockedDecrement(&control_.refCount_)); }

HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::GetWindow(HWND* window) {
    return ComBoundary([&]() -> HRESULT {
        if (window == nullptr) return E_POINTER;
        *window = control_.TopLevelParent();
        return *window ? S_OK : E_FAIL;
    });
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::ContextSensitiveHelp(BOOL) { return S_OK; }

// kNoToolSpace reports that the frame has no room for toolbars.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::GetBorder(LPRECT) { return kNoToolSpace; }
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return kNoToolSpace; }
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::SetBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
// The active object is not tracked here; the site's OnUIActivate handles that.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

// The form's menu goes into the container's first group (0); groups 2 and 4 stay empty, as
// a plain window menu carries no group marks.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) {
    return ComBoundary([&]() -> HRESULT {
        if (shared == nullptr || widths == nullptr) return E_INVALIDARG;
        // Groups 0, 2 and 4 start at zero, and group 0 grows by one for each item actually
        // inserted.
        widths->width[0] = widths->width[2] = widths->width[4] = 0;
        const HWND form = control_.TopLevelParent();
        const HMENU formMenu = form ? GetMenu(form) : nullptr;
        const int count = formMenu ? GetMenuItemCount(formMenu) : 0;
        for (int index = 0; index < count; ++index) {
            // Item text is truncated to 255 characters.
            char text[256] = {};
            MENUITEMINFOA item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_ID | MIIM_FTYPE | MIIM_STATE;
            item.dwTypeData = text;
            item.cch = sizeof text - 1;
            // An item whose information cannot be read is skipped, without stopping the copy.
            if (!GetMenuItemInfoA(formMenu, UINT(index), TRUE, &item)) continue;
            // Inserting at the current count appends in order; the copy shares the form's submenu
            // handles rather than duplicating them.
            if (InsertMenuItemA(shared, UINT(widths->width[0]), TRUE, &item)) ++widths->width[0];
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) {
    return ComBoundary([&]() -> HRESULT {
        const HWND form = control_.TopLevelParent();
        if (form == nullptr) return E_FAIL;
        if (shared != nullptr) {
            // The form's own menu is saved only on the first replacement, so a second shared menu
            // never overwrites the saved original.
            if (menuForm_ == nullptr) {
                menuForm_ = form;
                formMenu_ = GetMenu(form);
            }
            ::SetMenu(form, shared);
        } else {
            // A null shared menu means the runtime is removing its menu.
            RestoreFormMenu();
        }
        // The descriptor is passed only with a shared menu; null removes the OLE menu dispatching
        // from the form.
        return OleSetMenuDescriptor(shared ? descriptor : nullptr, form, activeObject, nullptr, nullptr);
    });
}

// The items are detached, not destroyed: their submenus belong to the form and to the runtime.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::RemoveMenus(HMENU shared) {
    return ComBoundary([&]() -> HRESULT {
        if (shared == nullptr) return E_INVALIDARG;
        // Always removes position 0 until the menu is empty; a failed removal stops with E_FAIL.
        while (GetMenuItemCount(shared) > 0)
            if (!RemoveMenu(shared, 0, MF_BYPOSITION)) return E_FAIL;
        return S_OK;
    });
}

// Status text is discarded because the form has no status bar here.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::EnableModeless(BOOL) { return S_OK; }
// The frame claims no accelerators.
HRESULT STDMETHODCALLTYPE TFlashPlayerControlFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

void TFlashPlayerControlFrame::RestoreFormMenu() {
    // Does nothing unless SetMenu saved a form menu, so it can be called repeatedly, including
    // from OnUIDeactivate.
    if (menuForm_ == nullptr) return;
    // The form may already be destroyed; the saved state is cleared either way.
    if (IsWindow(menuForm_)) ::SetMenu(menuForm_, formMenu_);
    menuForm_ = nullptr;
    formMenu_ = nullptr;
}
