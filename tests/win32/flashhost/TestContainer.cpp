/*
 * Implements a container's client site and in-place site over one parent window. QueryInterface
 * hands out the two base views. GetWindow and GetWindowContext report the parent and its client
 * area. Monikers and an enclosing container are refused, which is all an object needs to activate
 * in place.
 */
#include "tests/win32/flashhost/TestContainer.h"

namespace fixtures {

HRESULT TTestContainer::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // IUnknown always maps to the IOleClientSite base so that every identity query returns the
    // same pointer; IOleWindow maps to IOleInPlaceSite, which derives from it.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
        *out = static_cast<IOleInPlaceSite*>(this);
    else
        *out = nullptr;
    // The result follows *out, so the unmatched branch gives E_NOINTERFACE with a cleared output.
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT TTestContainer::GetMoniker(DWORD, DWORD, IMoniker** out) {
    // The output is cleared even though the call fails, so a caller never reads a stale pointer.
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT TTestContainer::GetContainer(IOleContainer** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT TTestContainer::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = parent_;
    return S_OK;
}

HRESULT TTestContainer::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                         LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
    // All five outputs are checked before any is written, so a null argument leaves the rest
    // untouched.
    if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
    *frame = nullptr;
    *document = nullptr;
    // Position and clip are both the parent's whole client area; with no frame or document window
    // and no accelerator entries, the object has nothing else to negotiate.
    GetClientRect(parent_, position);
    *clip = *position;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = parent_;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

}  // namespace fixtures
