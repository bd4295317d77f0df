/*
 * Keeps the sinks advised on one outgoing interface. Advise asks each sink for that interface and
 * stores it under a fresh cookie, Unadvise removes an entry by cookie, and Sinks hands out a copy
 * for firing. Reference counting and GetConnectionPointContainer both go to the container the
 * point lives in.
 */
#include "runtime/win32/ConnectionPoint.h"

#include <olectl.h>

#include <algorithm>

namespace flashrt {

std::vector<ComPtr<IUnknown>> TConnectionPoint::Sinks() const {
    std::vector<ComPtr<IUnknown>> sinks;
    sinks.reserve(sinks_.size());
    for (const auto& entry : sinks_) sinks.push_back(entry.second);
    return sinks;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Only the point's own interfaces are answered; anything else must be asked of the container.
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr) return E_POINTER;
    // The reference is taken on the container, since that is the object the returned pointer
    // names.
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    try {
        if (cookie == nullptr) return E_POINTER;
        *cookie = 0;
        if (sink == nullptr) return E_POINTER;
        ComPtr<IUnknown> typed;
        // The interface of iid_ is stored rather than the sink's IUnknown, which is what lets the
        // container call sinks as that interface.
        if (FAILED(sink->QueryInterface(iid_, typed.PutVoid())) || !typed)
            return CONNECT_E_CANNOTCONNECT;
        sinks_.emplace_back(nextCookie_, typed);
        *cookie = nextCookie_++;
        return S_OK;
    } catch (...) {
        // Thrown by emplace_back. The cookie stays 0 and nextCookie_ is not advanced.
        return E_OUTOFMEMORY;
    }
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::Unadvise(DWORD cookie) {
    const auto found = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const auto& entry) { return entry.first == cookie; });
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    ComPtr<IUnknown> released = std::move(found->second);  // released after the list is consistent again
    sinks_.erase(found);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections != nullptr) *connections = nullptr;
    // Enumeration is not offered, but the out pointer is still cleared.
    return E_NOTIMPL;
}

}  // namespace flashrt
