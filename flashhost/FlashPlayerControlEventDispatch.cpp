/*
 * Carries the runtime's event calls into the control. Reference counts land on the control's
 * shared refCount_, which frees nothing when it reaches zero, so the sink lives exactly as long as
 * its control. No type information or name lookup is offered, so the runtime can reach the sink
 * only by DISPID. Invoke sorts each DISPID into the standard range or the runtime's own events.
 */
#include "flashhost/FlashPlayerControlEventDispatch.h"

#include "app/win32/ui/Window.h"
#include "flashhost/ComBoundary.h"
#include "flashhost/FlashPlayerControl.h"
#include "flashhost/FlashRuntimeInterface.h"

namespace {

// Both bounds are inclusive: -607, -600 and every id between them count as standard events.
constexpr DISPID kFirstStandardEvent = -607;  // mouse up
constexpr DISPID kLastStandardEvent = -600;   // click

}  // namespace

HRESULT STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // IUnknown too: a connection point may ask for it to check the sink's identity.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != flashrt::kIidFlashRuntimeEvents) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::AddRef() {
    // Shared with the control's other site interfaces, so this count is never the sink's own.
    return ULONG(InterlockedIncrement(&control_.refCount_));
}

ULONG STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::Release() {
    return ULONG(InterlockedDecrement(&control_.refCount_));
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    return NoObject(info, E_NOTIMPL);
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TFlashPlayerControlEventDispatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                                                  VARIANT*, EXCEPINFO*, UINT*) {
    try {
        // A call with null parameters is still dispatched, as a call with zero arguments.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        DISPPARAMS& arguments = parameters ? *parameters : none;
        // For example, -601 falls inside the range and goes to DispatchStandardEvent, while -609
        // or any positive id goes to DispatchRuntimeEvent.
        if (id >= kFirstStandardEvent && id <= kLastStandardEvent)
            control_.DispatchStandardEvent(id, arguments);
        else
            control_.DispatchRuntimeEvent(id, arguments);
    } catch (...) {
        // A handler's exception must not cross back into the runtime: it is reported here and the
        // runtime still gets S_OK.
        ui::HandleException();
    }
    return S_OK;
}
