// A moniker standing in for a host's in-memory content: bound to storage, it takes
// the caller's bind-status callback from the bind context and pushes the bytes
// through OnDataAvailable in small chunks, each in a fresh memory stream, before
// OnStopBinding; it never hands out an object itself.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <algorithm>
#include <vector>

#include "flashhost/ComPtr.h"
#include "tests/win32/runtime/TestContainer.h"

namespace flashrt::testing {

// Serves as both a moniker and a bind-status callback. The callback side lets BindToStorage
// register this object in the bind context and get the caller's callback back in exchange. bytes_
// and chunkSize_ are fixed at construction, so every bind delivers the same content.
class TTestMoniker final : public TStackObject<IMoniker, IBindStatusCallback> {
public:
    // chunkSize must be above zero whenever bytes is non-empty; with zero, the loop in
    // BindToStorage adds nothing to its offset.
    TTestMoniker(std::vector<uint8_t> bytes, size_t chunkSize) : bytes_(std::move(bytes)), chunkSize_(chunkSize) {}
    // Counts OnDataAvailable calls across all binds and is never reset. The chunk whose answer
    // ends delivery is counted too, because the increment comes before the call.
    int chunksDelivered = 0;

    // object must not be null, as it is cleared first. IUnknown, IPersist and IPersistStream all
    // answer with the IMoniker pointer, which works because IMoniker derives from IPersistStream.
    // Only a successful answer adds a reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IMoniker || iid == IID_IPersist || iid == IID_IPersistStream)
            *object = static_cast<IMoniker*>(this);
        else if (iid == IID_IBindStatusCallback)
            *object = static_cast<IBindStatusCallback*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    // The requested interface and the context moniker are ignored and object stays null, so
    // content reaches the caller only through its callback. RegisterBindStatusCallback swaps this
    // object in and returns the callback registered before it; without one the bind fails with
    // E_FAIL. For 12 bytes in chunks of 5, the caller sees OnStartBinding, then three
    // OnDataAvailable calls of 5, 5 and 2 bytes, then OnStopBinding.
    HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx* context, IMoniker*, REFIID, void** object) override {
        *object = nullptr;
        ComPtr<IBindStatusCallback> callback;
        if (FAILED(RegisterBindStatusCallback(context, this, callback.Receive(), 0)) || !callback) return E_FAIL;
        ComPtr<IBindStatusCallback> mine;
        // Registering the caller's callback again puts the context back as it was, so this
        // object's refusing callback methods do not stay registered in it.
        RegisterBindStatusCallback(context, callback.Get(), mine.Receive(), 0);  // give the caller's back
        callback->OnStartBinding(0, nullptr);
        for (size_t offset = 0; offset < bytes_.size(); offset += chunkSize_) {
            // The last chunk is cut to what remains: at offset 10 of 12, min(5, 2) gives 2.
            const ULONG count = static_cast<ULONG>(std::min(chunkSize_, bytes_.size() - offset));
            ComPtr<IStream> stream;
            // Each chunk gets its own stream, held by this iteration's ComPtr, so a callback that
            // wants the data must read it during OnDataAvailable.
            CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive());
            stream->Write(bytes_.data() + offset, count, nullptr);
            // Write leaves the seek pointer after the data; rewinding lets the reader start at the
            // chunk's first byte.
            stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
            // No clipboard format and lindex -1, the whole-content value; the TYMED_ISTREAM medium
            // is what carries the data.
            FORMATETC format{0, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
            STGMEDIUM medium{};
            medium.tymed = TYMED_ISTREAM;
            medium.pstm = stream.Get();
            ++chunksDelivered;
            // Every chunk is flagged as both the first and the last notification. Any answer other
            // than S_OK, S_FALSE included, stops further chunks, but OnStopBinding is still sent.
            if (callback->OnDataAvailable(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION, count, &format,
                                          &medium) != S_OK)
                break;
        }
        // Success is reported to the callback and to the caller even when delivery stopped early.
        callback->OnStopBinding(S_OK, nullptr);
        return S_OK;
    }

    // Everything else a moniker or callback could do is refused.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx*, IMoniker*, REFIID, void** object) override { return Refuse(object); }
    HRESULT STDMETHODCALLTYPE Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker** reduced) override { return Refuse(reduced); }
    HRESULT STDMETHODCALLTYPE ComposeWith(IMoniker*, BOOL, IMoniker** composite) override { return Refuse(composite); }
    HRESULT STDMETHODCALLTYPE Enum(BOOL, IEnumMoniker** monikers) override { return Refuse(monikers); }
    HRESULT STDMETHODCALLTYPE IsEqual(IMoniker*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Hash(DWORD*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Inverse(IMoniker** inverse) override { return Refuse(inverse); }
    HRESULT STDMETHODCALLTYPE CommonPrefixWith(IMoniker*, IMoniker** prefix) override { return Refuse(prefix); }
    HRESULT STDMETHODCALLTYPE RelativePathTo(IMoniker*, IMoniker** path) override { return Refuse(path); }
    HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override { return Refuse(name); }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker** out) override {
        return Refuse(out);
    }
    HRESULT STDMETHODCALLTYPE IsSystemMoniker(DWORD*) override { return E_FAIL; }
    // BindToStorage drives the caller's callback, not these; this object's callback side only
    // stands in during registration.
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_FAIL; }

private:
    // Clears an optional out pointer before refusing, so callers never read an uninitialised
    // interface pointer.
    template <class T>
    static HRESULT Refuse(T** out) {
        if (out) *out = nullptr;
        return E_FAIL;
    }
    std::vector<uint8_t> bytes_;
    size_t chunkSize_;
};

}  // namespace flashrt::testing
