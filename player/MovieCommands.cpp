/*
 * Carries out the movie's commands and resource requests against the real file system and shell.
 * FSCommand posts a close for "quit". For "exec" or "shellopen" it narrows the wide argument to
 * the system code page, dropping any conversion that loses characters, then gives it with
 * ProbeFilePath to the path policy. A path the policy accepts goes to the shell-open function set
 * at construction. LoadExternalResource checks the requested path against the executable's folder
 * the same way and reads an accepted file whole into the caller's buffer.
 */
#include "player/MovieCommands.h"

#include <shellapi.h>

#include <new>

namespace player {

namespace {

// Closes a handle on every path out of a scope.
class TFileHandle {
public:
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    ~TFileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Queries the size first, then converts. WC_NO_BEST_FIT_CHARS with the usedDefault flag turns any
// character lacking an exact code-page match into nullopt rather than a look-alike substitute.
// Empty input returns an empty string before any API call, because a zero-length conversion would
// fail the size query and be refused.
std::optional<std::string> NarrowBestFitRefused(const std::wstring& text) {
    if (text.empty()) return std::string();
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, &usedDefault);
    // The second call sets the flag too, so it is checked again after the real conversion.
    if (usedDefault) return std::nullopt;
    return narrow;
}

// Passed together with the narrowing function to NarrowLosslessly. It returns an empty string on
// empty input or on a failed size query.
std::wstring WidenFromSystemCodePage(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

void ShellOpenFile(HWND owner, const std::string& path) {
    ShellExecuteA(owner, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

TPathKind ProbeFilePath(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return TPathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TPathKind::Folder : TPathKind::RegularFile;
}

std::optional<std::string> NarrowToSystemCodePage(const std::wstring& text) {
    return NarrowLosslessly(text, NarrowBestFitRefused, WidenFromSystemCodePage);
}

// Reads in 64 KiB chunks until ReadFile succeeds with zero bytes, which marks the end of the file.
// A failed read, or bad_alloc while the vector grows, falls through to clear `bytes` and return
// false, so a caller never sees part of a file. TFileHandle closes the handle on every exit.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    TFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) return false;
    try {
        uint8_t chunk[64 * 1024];
        DWORD read = 0;
        while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr)) {
            if (read == 0) return true;
            bytes.insert(bytes.end(), chunk, chunk + read);
        }
    } catch (const std::bad_alloc&) {
    }
    bytes.clear();
    return false;
}

TMovieCommands::TMovieCommands(std::string exeFolder, TShellOpenFunction shellOpen)
    : exeFolder_(std::move(exeFolder)), shellOpen_(std::move(shellOpen)) {}

void TMovieCommands::FSCommand(HWND owner, const std::wstring& command, const std::wstring& args) const {
    if (command == L"quit") {
        // Posted: the window must not be torn down inside the runtime's own event call.
        PostMessageA(owner, WM_CLOSE, 0, 0);
        return;
    }
    const bool exec = command == L"exec";
    if (!exec && command != L"shellopen") return;
    // An argument that cannot be narrowed exactly is dropped, so the policy checks the same bytes
    // that the ANSI calls later receive.
    const std::optional<std::string> argument = NarrowToSystemCodePage(args);
    if (!argument) return;
    const std::optional<std::string> path = exec ? ResolveExecCommand(exeFolder_, *argument, ProbeFilePath)
                                                 : ResolveShellOpenCommand(*argument, ProbeFilePath);
    // Only a path the policy accepted reaches shellOpen_. It defaults to ShellOpenFile and can be
    // replaced through the constructor.
    if (path) shellOpen_(owner, *path);
}

void TMovieCommands::LoadExternalResource(const std::string& url, std::vector<uint8_t>& stream) const {
    // Cleared first, so a refused or unreadable path leaves the stream empty.
    stream.clear();
    if (const auto path = ResolveExternalResource(exeFolder_, url, ProbeFilePath)) ReadWholeFile(*path, stream);
}

}  // namespace player
