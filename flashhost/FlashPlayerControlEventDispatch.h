// The event sink the control advises on the runtime's event interface. It hands every event to
// its control: the standard control events (-607 to -600) to DispatchStandardEvent, all others
// to DispatchRuntimeEvent. It answers IUnknown, IDispatch and the event interface with itself,
// counts references on its control and always answers S_OK to the runtime.
#pragma once

#include <windows.h>
#include <oaidl.h>

class TFlashPlayerControl;

class TFlashPlayerControlEventDispatch final : public IDispatch {
public:
    explicit TFlashPlayerControlEventDispatch(TFlashPlayerControl& control) : control_(control) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

private:
    TFlashPlayerControl& control_;
};
