// One outgoing interface of the runtime: the sinks advised on it and their cookies.
// The point lives inside its container and shares the container's reference count.
#pragma once

#include <ocidl.h>

#include <utility>
#include <vector>

#include "flashhost/ComPtr.h"

namespace flashrt {

class TConnectionPoint final : public IConnectionPoint {
public:
    TConnectionPoint(IConnectionPointContainer& container, const IID& iid) : container_(container), iid_(iid) {}

    const IID& Iid() const { return iid_; }
    // The advised sinks as the interface of this point, copied so that a sink may
    // unadvise while being called.
    std::vector<ComPtr<IUnknown>> Sinks() const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

private:
    IConnectionPointContainer& container_;
    IID iid_;
    DWORD nextCookie_ = 1;
    std::vector<std::pair<DWORD, ComPtr<IUnknown>>> sinks_;
};

}  // namespace flashrt
