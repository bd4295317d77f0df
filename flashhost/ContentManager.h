// The content manager answers the runtime's requests for URL monikers and file opens (its imports
// of CreateURLMoniker and CreateFileA are bound to hooks that call this object), so that movies
// held only in memory can be served under invented paths. A registered movie is served once,
// through a moniker that pushes its bytes to the runtime's bind-status callback in 1 MiB chunks.
// Resources a movie asks for relative to such a path go to the control that registered it;
// everything else goes to the system with the arguments passed in.
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "flashhost/ComPtr.h"
#include "flashhost/CriticalSection.h"

// What the content manager needs of a control that registers content. The manager keeps a plain
// pointer: a control calls ForgetControl before it goes away.
class TContentClient {
public:
    // The control's Base: where relative resources are looked for (empty: the current directory).
    virtual std::string ContentBase() = 0;
    // Asks the control's external-resource handler for `url`, relative to the control's movie.
    // False when no handler is assigned; a handler that provides nothing leaves `resource` empty.
    virtual bool LoadExternalResource(const std::string& url, std::vector<uint8_t>& resource) = 0;
    // Hands the runtime a movie URL: as the control's movie, or into one of its layers.
    virtual void SetMovieURL(const std::wstring& url) = 0;
    virtual void LoadMovieURL(int layer, const std::wstring& url) = 0;

protected:
    ~TContentClient() = default;
};

class TContentManager {
public:
    using TDebugSink = std::function<void(const std::string& line)>;

    // Diagnostics go to the system debug output.
    TContentManager();
    void SetDebugSink(TDebugSink sink);

    // A fresh in-memory path; ids start at 1 and are never reused.
    std::string NewMemoryPath();

    // Copies `stream` under a new in-memory path owned by `control`, then makes the runtime load
    // that path as the control's movie (after the reset URL, so that the runtime drops what it
    // played before).
    void RegisterMovieStream(TContentClient& control, std::span<const uint8_t> stream);
    // The same for one of the control's layers.
    void RegisterLayerStream(TContentClient& control, int layer, std::span<const uint8_t> stream);
    // Takes `stream` over instead of copying it.
    void RegisterLayerMemoryStream(TContentClient& control, int layer, std::vector<uint8_t> stream);

    // Replace CreateURLMoniker and CreateFileA for the runtime.
    HRESULT ResolveURL(IMoniker* context, LPCWSTR url, IMoniker** moniker);
    HANDLE ResolveFile(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                       DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

    // Removes and returns the stream registered for `url`; nil when none is (left).
    ComPtr<IStream> TakeStream(const std::string& url);
    // Drops every id the control registered; its streams stay until served.
    void ForgetControl(const TContentClient& control);

private:
    struct TURLStreamPair {
        std::string url;
        ComPtr<IStream> stream;
    };
    struct TControlIdPair {
        int32_t id;
        TContentClient* control;
    };

    void Debug(const std::string& line);
    // Registers the bytes under a new path for the control and returns the path.
    std::string Register(TContentClient& control, std::vector<uint8_t> bytes);
    void AddStream(const std::string& url, std::vector<uint8_t> bytes);
    bool HasStream(const std::string& url);
    TContentClient* ControlOf(const std::string& url, std::string& relativePart);
    ComPtr<IMoniker> MonikerFromHandler(TContentClient& control, const std::string& url, std::string relativePart);

    TCriticalSection lock_;  // the registries: the runtime may open files from threads of its own
    TDebugSink debug_;
    int32_t nextId_ = 1;
    std::vector<TURLStreamPair> streams_;
    std::vector<TControlIdPair> controls_;
};

// The moniker the content manager answers with: it serves one registered stream to the runtime's
// bind-status callback when bound to storage, and does nothing else.
ComPtr<IMoniker> NewContentMoniker(TContentManager& manager, const std::string& url);
