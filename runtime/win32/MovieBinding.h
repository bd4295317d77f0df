// Fetching a movie's bytes. A plain file path is opened with CreateFileA; a URL,
// or a path no file answers (a host may serve invented paths from memory), is bound
// with CreateURLMoniker and BindToStorage under a bind context that carries this
// runtime's own bind-status callback, and the data is taken from OnDataAvailable in
// as many chunks as the moniker delivers. Both calls are imported by name so that
// a host hooking them sees every request.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flashhost/ComPtr.h"

namespace flashrt {

class TMovieLoadClient {
public:
    virtual ~TMovieLoadClient() = default;
    virtual void LoadStarted() = 0;
    virtual void LoadProgress(uint64_t received, uint64_t expected) = 0;
    // Called once per load; `ok` false when nothing usable arrived.
    virtual void LoadFinished(const std::vector<uint8_t>& bytes, bool ok) = 0;
};

class TMovieBinding final : public IBindStatusCallback {
public:
    // Starts loading `location`; the client hears of it until Abandon is called.
    static ComPtr<TMovieBinding> Start(const std::wstring& location, TMovieLoadClient& client);
    // The client is going away or wants another movie: no more calls to it.
    void Abandon();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override;
    HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override;
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR statusText) override;
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) override;
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID iid, IUnknown* object) override;

private:
    explicit TMovieBinding(TMovieLoadClient& client) : client_(&client) {}
    ~TMovieBinding() = default;

    bool LoadFile(const std::wstring& path);
    void Bind(const std::wstring& url);
    void Started();
    bool Append(const uint8_t* data, size_t count);
    void DrainStream(IStream& stream);
    void Finish(bool ok);

    LONG references_ = 1;
    TMovieLoadClient* client_;
    ComPtr<IBinding> binding_;
    bool started_ = false;
    bool failed_ = false;
    uint64_t expected_ = 0;
    std::vector<uint8_t> bytes_;
};

// True when `location` names a URL (a scheme of two or more characters and a
// colon) rather than a file path.
bool IsUrl(const std::wstring& location);

}  // namespace flashrt
