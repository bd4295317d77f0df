/*
 * Fetches a movie's bytes into memory and hands them to a TMovieLoadClient. Start tries LoadFile
 * for any location IsUrl rejects and falls back to Bind when no file opens. Both paths call
 * Started, then Append for each chunk, then Finish. Append keeps a size cap and reports progress
 * against the best size known; Finish reports once and frees the buffer. The object is its own
 * bind-status callback, so an asynchronous bind drives the same steps from OnStartBinding,
 * OnDataAvailable and OnStopBinding, and Abandon nulls the client so no later call reaches it.
 */
#include "runtime/win32/MovieBinding.h"

#include <algorithm>
#include <cwctype>

#include "runtime/MovieReader.h"

namespace flashrt {
namespace {

// Chunk size for both file reads and stream reads.
constexpr DWORD kReadChunk = 64 * 1024;
// Movies are kept whole in memory; anything larger is not a movie this runtime plays.
constexpr uint64_t kMaxMovieBytes = 512ull * 1024 * 1024;

std::string ToAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    // Passing -1 makes the size include the terminator: "ab" measures 3, and the resize below
    // leaves 2 characters.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size - 1));
    return narrow;
}

}  // namespace

bool IsUrl(const std::wstring& location) {
    const size_t colon = location.find(L':');
    if (colon == std::wstring::npos || colon < 2) return false;
    if (!std::iswalpha(location[0])) return false;
    return std::all_of(location.begin(), location.begin() + static_cast<ptrdiff_t>(colon), [](wchar_t c) {
        return (c < 0x80 && std::iswalnum(c)) || c == L'+' || c == L'-' || c == L'.';
    });
}

ComPtr<TMovieBinding> TMovieBinding::Start(const std::wstring& location, TMovieLoadClient& client) {
    // Adopt takes over the single reference the constructor starts with.
    auto binding = ComPtr<TMovieBinding>::Adopt(new TMovieBinding(client));
    // LoadFile returns false only when no file opens; a file that opens but fails to read is
    // reported through Finish and not retried as a URL.
    if (IsUrl(location) || !binding->LoadFile(location)) binding->Bind(location);
    return binding;
}

void TMovieBinding::Abandon() {
    client_ = nullptr;
    if (binding_) binding_->Abort();
    binding_.Reset();
}

bool TMovieBinding::LoadFile(const std::wstring& path) {
    const std::string ansiPath = ToAnsi(path);
    if (ansiPath.empty()) return false;
    HANDLE file = CreateFileA(ansiPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    const bool sized = GetFileSizeEx(file, &size) != 0 && size.QuadPart >= 0;
    // Only the file size, when known, becomes expected_ for progress.
    expected_ = sized ? static_cast<uint64_t>(size.QuadPart) : 0;
    Started();
    // A file over the cap is not read at all and finishes as a failure.
    bool ok = sized && expected_ <= kMaxMovieBytes;
    std::vector<uint8_t> chunk(kReadChunk);
    DWORD read = 0;
    // Reading stops at end of file, on a read error, on a failed Append, or once Abandon has
    // cleared the client.
    while (ok && client_ != nullptr && ReadFile(file, chunk.data(), kReadChunk, &read, nullptr) && read > 0)
        ok = Append(chunk.data(), read);
    CloseHandle(file);
    Finish(ok);
    return true;
}

void TMovieBinding::Bind(const std::wstring& url) {
    ComPtr<IMoniker> moniker;
    ComPtr<IBindCtx> context;
    if (FAILED(CreateURLMoniker(nullptr, url.c_str(), moniker.Receive())) || !moniker ||
        FAILED(CreateBindCtx(0, context.Receive())) || !context) {
        Finish(false);
        return;
    }
    ComPtr<IBindStatusCallback> previous;
    if (FAILED(RegisterBindStatusCallback(context.Get(), this, previous.Receive(), 0))) {
        Finish(false);
        return;
    }
    ComPtr<IStream> stream;
    const HRESULT result = moniker->BindToStorage(context.Get(), nullptr, IID_IStream, stream.PutVoid());
    RevokeBindStatusCallback(context.Get(), this);
    // An asynchronous bind completes through OnDataAvailable and OnStopBinding.
    if (result == MK_S_ASYNCHRONOUS) return;  // the callbacks finish it
    // A synchronous bind whose data never came through OnDataAvailable is drained from the
    // returned stream here.
    if (stream && bytes_.empty() && !failed_) {
        Started();
        DrainStream(*stream.Get());
    }
    Finish(SUCCEEDED(result) && !failed_ && !bytes_.empty());
}

void TMovieBinding::Started() {
    if (started_) return;
    started_ = true;
    if (client_) client_->LoadStarted();
}

bool TMovieBinding::Append(const uint8_t* data, size_t count) {
    // Past the cap failed_ is set, which stops both read loops and makes Finish report failure.
    if (bytes_.size() + count > kMaxMovieBytes) {
        failed_ = true;
        return false;
    }
    bytes_.insert(bytes_.end(), data, data + count);
    const uint64_t announced = AnnouncedMovieLength(bytes_.data(), bytes_.size());
    // Without a file or transfer size, the length the movie's own header announces is used; max
    // with the received count keeps progress from passing 100 percent.
    const uint64_t expected = expected_ != 0 ? expected_ : announced;
    if (client_) client_->LoadProgress(bytes_.size(), std::max<uint64_t>(expected, bytes_.size()));
    return true;
}

void TMovieBinding::DrainStream(IStream& stream) {
    std::vector<uint8_t> chunk(kReadChunk);
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream.Read(chunk.data(), kReadChunk, &read);
        // Stops on an error, at end of stream (0 bytes), on a count larger than the buffer, or
        // when Append refuses.
        if (FAILED(result) || read == 0 || read > kReadChunk || !Append(chunk.data(), read)) return;
    }
}

void TMovieBinding::Finish(bool ok) {
    binding_.Reset();
    // Exchanging the client out makes a second Finish, from OnStopBinding or Bind, report nothing.
    TMovieLoadClient* client = std::exchange(client_, nullptr);
    if (client) client->LoadFinished(bytes_, ok && !failed_ && !bytes_.empty());
    // The bytes are freed once the client returns, so it must copy what it keeps.
    bytes_.clear();
    bytes_.shrink_to_fit();
}

HRESULT STDMETHODCALLTYPE TMovieBinding::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IBindStatusCallback) return E_NOINTERFACE;
    *object = static_cast<IBindStatusCallback*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE TMovieBinding::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE TMovieBinding::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE TMovieBinding::OnStartBinding(DWORD, IBinding* binding) {
    try {
        // The binding is kept so Abandon can abort it.
        binding_ = binding;
        Started();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT STDMETHODCALLTYPE TMovieBinding::GetPriority(LONG* priority) {
    if (priority == nullptr) return E_POINTER;
    *priority = THREAD_PRIORITY_NORMAL;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TMovieBinding::OnLowResource(DWORD) { return S_OK; }

HRESULT STDMETHODCALLTYPE TMovieBinding::OnProgress(ULONG, ULONG progressMax, ULONG, LPCWSTR) {
    // The transfer's announced total replaces expected_ when it is known.
    if (progressMax != 0) expected_ = progressMax;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TMovieBinding::OnStopBinding(HRESULT result, LPCWSTR) {
    try {
        if (FAILED(result)) failed_ = true;
        Finish(SUCCEEDED(result));
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT STDMETHODCALLTYPE TMovieBinding::GetBindInfo(DWORD* flags, BINDINFO* info) {
    if (flags == nullptr || info == nullptr) return E_POINTER;
    *flags = BINDF_GETNEWESTVERSION;
    const ULONG size = info->cbSize;
    // Only as many bytes as both the caller's cbSize and this BINDINFO allow are zeroed, and
    // cbSize is restored afterwards.
    ZeroMemory(info, std::min<ULONG>(size, sizeof(BINDINFO)));
    info->cbSize = size;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TMovieBinding::OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) {
    try {
        // After Abandon or Finish the transfer is refused.
        if (client_ == nullptr) return E_ABORT;
        Started();
        if (medium != nullptr && medium->tymed == TYMED_ISTREAM && medium->pstm != nullptr) DrainStream(*medium->pstm);
        // An error result after the cap is reached stops the transfer.
        return failed_ ? E_OUTOFMEMORY : S_OK;
    } catch (...) {
        failed_ = true;
        return E_UNEXPECTED;
    }
}

HRESULT STDMETHODCALLTYPE TMovieBinding::OnObjectAvailable(REFIID, IUnknown*) { return S_OK; }

}  // namespace flashrt
