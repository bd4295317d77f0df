/*
 * Serves movie bytes held in memory to a COM runtime through URL monikers, and sends the runtime's
 * file opens to a control's content base. Register files the bytes as a stream under a fresh
 * memory path and records which control that path's id belongs to. ResolveURL hands out a moniker
 * when a stream is filed under the URL; that moniker's BindToStorage takes the stream out and
 * pushes it in chunks to the bind callback the runtime registered. Failing that, a memory URL of a
 * known control is served from the control's handler, or is joined onto its base and passed to the
 * system. The lists of streams and controls and the debug sink are shared state, each read or
 * changed under lock_.
 */
#include "flashhost/ContentManager.h"

#include <algorithm>
#include <optional>

#include "flashhost/MemoryURL.h"
#include "flashhost/StreamAdapters.h"

namespace {

// Converts using the ANSI code page. The first call, given -1 as the length, answers the size
// including the terminator, so 1 or less means nothing to convert. The terminator is then cut: for
// "ab" size is 3 and the result keeps 2 characters.
std::string Ansi(LPCWSTR text) {
    if (!text || !*text) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(size_t(size - 1));
    return narrow;
}

// Mirrors Ansi: size counts the terminator, so "ab" gives size 3 and a 2-character result; empty
// or unconvertible text gives an empty string.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 1) return {};
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    wide.resize(size_t(size - 1));
    return wide;
}

// GetCurrentDirectoryA answers 0 on failure and the size it needs when the buffer is too small, so
// only a length strictly below the buffer size is a complete path; any other answer gives an empty
// string.
std::string CurrentDirectory() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

// Gives the caller a reference of its own.
HRESULT Hand(const ComPtr<IMoniker>& moniker, IMoniker** out) {
    *out = moniker.Get();
    (*out)->AddRef();
    // The AddRef gives the caller a reference of its own; the ComPtr passed in keeps its own and
    // releases it separately. `moniker` must hold a pointer, since it is dereferenced without a
    // check.
    return S_OK;
}

// The moniker answers only BindToStorage; every other operation fails and clears its output.
class TMyMoniker final : public IMoniker, public IBindStatusCallback {
public:
    // The manager is held by reference, so it must outlive every moniker, and a moniker lives
    // until its last Release.
    TMyMoniker(TContentManager& manager, std::string url) : manager_(manager), url_(std::move(url)) {}

    // IPersist and IPersistStream are answered with the IMoniker pointer, since IMoniker derives
    // from them. The output is cleared first, so an unknown interface leaves it null.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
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
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    // The destructor is private, so reaching zero here is the only way a moniker is deleted.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return ULONG(left);
    }

    // The requested interface is ignored and no object is ever returned: the bytes go to the
    // runtime's callback instead. Exceptions end here because nothing may unwind into the COM
    // caller.
    HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx* context, IMoniker*, REFIID, void** object) override {
        if (object) *object = nullptr;
        try {
            return Serve(context);
        } catch (...) {
            return E_FAIL;
        }
    }

    // IPersist, IPersistStream
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return Fail(id); }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Load(IStream*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override { return Fail(size); }

    // IMoniker
    HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx*, IMoniker*, REFIID, void** object) override { return Fail(object); }
    // Each unsupported method reports E_FAIL through Fail, which also clears its output.
    HRESULT STDMETHODCALLTYPE Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker** reduced) override { return Fail(reduced); }
    HRESULT STDMETHODCALLTYPE ComposeWith(IMoniker*, BOOL, IMoniker** composite) override { return Fail(composite); }
    HRESULT STDMETHODCALLTYPE Enum(BOOL, IEnumMoniker** enumerator) override { return Fail(enumerator); }
    HRESULT STDMETHODCALLTYPE IsEqual(IMoniker*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Hash(DWORD* hash) override { return Fail(hash); }
    HRESULT STDMETHODCALLTYPE IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME* time) override { return Fail(time); }
    HRESULT STDMETHODCALLTYPE Inverse(IMoniker** inverse) override { return Fail(inverse); }
    HRESULT STDMETHODCALLTYPE CommonPrefixWith(IMoniker*, IMoniker** prefix) override { return Fail(prefix); }
    HRESULT STDMETHODCALLTYPE RelativePathTo(IMoniker*, IMoniker** path) override { return Fail(path); }
    HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override { return Fail(name); }
    // Both outputs are cleared, not just the moniker.
    HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG* eaten, IMoniker** out) override {
        Fail(eaten);
        return Fail(out);
    }
    HRESULT STDMETHODCALLTYPE IsSystemMoniker(DWORD* kind) override { return Fail(kind); }

    // IBindStatusCallback: only registered on the bind context for the moment it takes to find
    // the runtime's own callback.
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override { return Fail(priority); }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO*) override { return Fail(flags); }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_FAIL; }

private:
    ~TMyMoniker() = default;

    // T{} value-initializes the output: a null pointer, zero, or a zeroed structure, so a caller
    // never reads stale data.
    template <class T>
    static HRESULT Fail(T* out) {
        if (out) *out = T{};
        return E_FAIL;
    }

    // The callback the runtime registered on `context`, left registered there as it was.
    ComPtr<IBindStatusCallback> RuntimeCallback(IBindCtx& context) {
        // Registering this object hands back the callback registered before it, which is the only
        // way the code reads it. With none there, this registration is revoked and nothing is
        // returned. Otherwise the earlier callback is registered again; the displaced
        // registration, this object, comes back in `mine` and is released when `mine` goes out of
        // scope.
        ComPtr<IBindStatusCallback> previous;
        if (FAILED(RegisterBindStatusCallback(&context, this, previous.Receive(), 0))) return {};
        if (!previous) {
            RevokeBindStatusCallback(&context, this);
            return {};
        }
        ComPtr<IBindStatusCallback> mine;
        RegisterBindStatusCallback(&context, previous.Get(), mine.Receive(), 0);
        return previous;
    }

    // Pushes the registered bytes to the runtime's callback, synchronously, one fresh memory
    // stream per chunk. Nothing to serve to, or nothing to serve: E_FAIL and no call back.
    HRESULT Serve(IBindCtx* context) {
        // The callback is found before TakeStream runs, so a bind with nowhere to deliver leaves
        // the stream filed. TakeStream removes it, so a second bind of the same URL fails.
        if (!context) return E_FAIL;
        const ComPtr<IBindStatusCallback> callback = RuntimeCallback(*context);
        if (!callback) return E_FAIL;
        const ComPtr<IStream> stream = manager_.TakeStream(url_);
        if (!stream) return E_FAIL;
        callback->OnStartBinding(0, nullptr);
        // Stays E_OUTOFMEMORY if PushChunks throws. Once OnStartBinding has been sent, S_OK is
        // returned whatever happened, and the outcome reaches the runtime only through
        // OnStopBinding.
        HRESULT outcome = E_OUTOFMEMORY;
        try {
            outcome = PushChunks(*stream.Get(), *callback.Get());
        } catch (...) {
        }
        callback->OnStopBinding(outcome, nullptr);
        return S_OK;
    }

    // S_FALSE when everything was delivered or the runtime stopped taking it; a failure when the
    // bytes could not be read or copied, so that a cut-off movie is not taken for a whole one.
    static HRESULT PushChunks(IStream& stream, IBindStatusCallback& callback) {
        // Every chunk is copied into a new HGLOBAL stream, rewound, and announced with both the
        // first and last data flags. Example: a stream 2.5 chunks long gives three notifications,
        // then a read of 0 ends with S_FALSE. Any answer other than S_OK from the callback also
        // ends it with S_FALSE.
        std::vector<uint8_t> buffer(kContentChunkSize);
        for (;;) {
            ULONG read = 0;
            const HRESULT readResult = stream.Read(buffer.data(), kContentChunkSize, &read);
            if (FAILED(readResult)) return readResult;
            if (read == 0) return S_FALSE;
            // The clamp keeps the copy inside the buffer even if the stream reports more bytes
            // than were asked for.
            read = std::min(read, kContentChunkSize);
            ComPtr<IStream> chunk;
            if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, chunk.Receive())) || !chunk) return E_OUTOFMEMORY;
            ULONG written = 0;
            if (FAILED(chunk->Write(buffer.data(), read, &written)) || written != read) return E_OUTOFMEMORY;
            chunk->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
            FORMATETC format = {0, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
            STGMEDIUM medium = {};
            medium.tymed = TYMED_ISTREAM;
            // The medium borrows chunk's pointer with no reference of its own; chunk releases it
            // at the end of this pass.
            medium.pstm = chunk.Get();
            if (callback.OnDataAvailable(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION, read, &format,
                                         &medium) != S_OK)
                return S_FALSE;
        }
    }

    // The initial 1 is the creator's reference, which NewContentMoniker adopts.
    LONG references_ = 1;
    TContentManager& manager_;
    std::string url_;
};

}  // namespace

ComPtr<IMoniker> NewContentMoniker(TContentManager& manager, const std::string& url) {
    // Adopt takes the constructor's initial reference without an AddRef, so the returned pointer
    // holds the only one.
    return ComPtr<IMoniker>::Adopt(new TMyMoniker(manager, url));
}

// The default sink sends each line to the debugger output.
TContentManager::TContentManager() : debug_([](const std::string& line) { OutputDebugStringA(line.c_str()); }) {}

void TContentManager::SetDebugSink(TDebugSink sink) {
    const TLock hold(lock_);
    debug_ = std::move(sink);
}

// The sink is copied under the lock and called after the lock is released, so the lock is not held
// while the sink runs.
void TContentManager::Debug(const std::string& line) {
    TDebugSink sink;
    {
        const TLock hold(lock_);
        sink = debug_;
    }
    if (sink) sink(line);
}

// The counter moves under the lock, so concurrent registrations get distinct ids and paths.
std::string TContentManager::NewMemoryPath() {
    const TLock hold(lock_);
    return memoryurl::MemoryPath(nextId_++);
}

// The id is parsed back from the new path, and the result is dereferenced without a check.
// AddStream takes the lock on its own, so the stream and the control entry are added under two
// separate holds.
std::string TContentManager::Register(TContentClient& control, std::vector<uint8_t> bytes) {
    const std::string path = NewMemoryPath();
    const int32_t id = memoryurl::ParseMemoryURL(path)->Id;
    AddStream(path, std::move(bytes));
    const TLock hold(lock_);
    controls_.push_back({id, &control});
    return path;
}

// The stream is built before the lock is taken, so the copy of the bytes happens outside it.
void TContentManager::AddStream(const std::string& url, std::vector<uint8_t> bytes) {
    ComPtr<IStream> stream = ContentStream(std::move(bytes));
    const TLock hold(lock_);
    streams_.push_back({url, std::move(stream)});
}

// The bytes are copied, so the caller's span need not outlive the call.
void TContentManager::RegisterMovieStream(TContentClient& control, std::span<const uint8_t> stream) {
    const std::string path = Register(control, std::vector<uint8_t>(stream.begin(), stream.end()));
    control.SetMovieURL(Wide(memoryurl::ResetURL()));
    control.SetMovieURL(Wide(path));
}

void TContentManager::RegisterLayerStream(TContentClient& control, int layer, std::span<const uint8_t> stream) {
    RegisterLayerMemoryStream(control, layer, std::vector<uint8_t>(stream.begin(), stream.end()));
}

void TContentManager::RegisterLayerMemoryStream(TContentClient& control, int layer, std::vector<uint8_t> stream) {
    const std::string path = Register(control, std::move(stream));
    control.LoadMovieURL(layer, Wide(memoryurl::ResetURL()));
    control.LoadMovieURL(layer, Wide(path));
}

// The match uses memoryurl::SameURL rather than exact string equality.
bool TContentManager::HasStream(const std::string& url) {
    const TLock hold(lock_);
    return std::any_of(streams_.begin(), streams_.end(),
                       [&](const TURLStreamPair& entry) { return memoryurl::SameURL(entry.url, url); });
}

// Only a parsable memory URL whose id belongs to a registered control matches. relativePart is
// written only on a match.
TContentClient* TContentManager::ControlOf(const std::string& url, std::string& relativePart) {
    const std::optional<memoryurl::TMemoryURL> parsed = memoryurl::ParseMemoryURL(url);
    if (!parsed) return nullptr;
    const TLock hold(lock_);
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const TControlIdPair& entry) { return entry.id == parsed->Id; });
    if (found == controls_.end()) return nullptr;
    relativePart = parsed->RelativePart;
    return found->control;
}

ComPtr<IMoniker> TContentManager::MonikerFromHandler(TContentClient& control, const std::string& url,
                                                     std::string relativePart) {
    // At most one leading slash is dropped. An empty resource counts as not served. The resource
    // is filed under the full requested URL, so the new moniker's TakeStream finds it.
    if (!relativePart.empty() && relativePart.front() == '/') relativePart.erase(0, 1);
    std::vector<uint8_t> resource;
    if (!control.LoadExternalResource(relativePart, resource) || resource.empty()) return {};
    AddStream(url, std::move(resource));
    return NewContentMoniker(*this, url);
}

// The order of attempts: a filed stream, then the control's handler, then the control's base
// joined with the relative part. Only a URL that matches no control goes to the system with its
// original text.
HRESULT TContentManager::ResolveURL(IMoniker* context, LPCWSTR url, IMoniker** moniker) {
    if (!moniker) return E_POINTER;
    *moniker = nullptr;
    const std::string requested = Ansi(url);
    Debug("TContentManager.CreateURLMoniker: " + requested);
    if (HasStream(requested)) return Hand(NewContentMoniker(*this, requested), moniker);
    std::string relativePart;
    if (TContentClient* control = ControlOf(requested, relativePart)) {
        if (ComPtr<IMoniker> served = MonikerFromHandler(*control, requested, relativePart))
            return Hand(served, moniker);
        const std::string resolved = memoryurl::JoinBase(control->ContentBase(), CurrentDirectory(), relativePart, '/');
        Debug("CreateURLMoniker, new url: " + resolved);
        return CreateURLMoniker(context, Wide(resolved).c_str(), moniker);
    }
    return CreateURLMoniker(context, url, moniker);
}

HANDLE TContentManager::ResolveFile(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                                    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    // A null name is matched as an empty string but still passed as null to the final CreateFileA.
    const std::string requested = fileName ? fileName : "";
    Debug("TContentManager.CreateFile: " + requested);
    std::string relativePart;
    if (TContentClient* control = ControlOf(requested, relativePart)) {
        const std::string path = memoryurl::JoinBase(control->ContentBase(), CurrentDirectory(), relativePart, '\\');
        Debug("TContentManager.CreateFile, new path: " + path);
        const HANDLE file =
            CreateFileA(path.c_str(), access, shareMode, security, creationDisposition, flagsAndAttributes, templateFile);
        // If opening under the control's base fails, the original name is tried as given.
        if (file != INVALID_HANDLE_VALUE) return file;
    }
    return CreateFileA(fileName, access, shareMode, security, creationDisposition, flagsAndAttributes, templateFile);
}

// The entry is removed, so each filed stream is served at most once. The pointer is moved out
// before erase, so it keeps the stream alive.
ComPtr<IStream> TContentManager::TakeStream(const std::string& url) {
    const TLock hold(lock_);
    const auto found = std::find_if(streams_.begin(), streams_.end(),
                                    [&](const TURLStreamPair& entry) { return memoryurl::SameURL(entry.url, url); });
    if (found == streams_.end()) return {};
    ComPtr<IStream> stream = std::move(found->stream);
    streams_.erase(found);
    return stream;
}

// Every entry pointing at this control is removed, matched by address; streams already filed stay
// filed.
void TContentManager::ForgetControl(const TContentClient& control) {
    const TLock hold(lock_);
    std::erase_if(controls_, [&](const TControlIdPair& entry) { return entry.control == &control; });
}
