// Starting projector executables and watching their windows from outside, as a user
// would see them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harness {

using Bytes = std::vector<uint8_t>;

constexpr DWORD kPatienceMs = 20000;

Bytes ReadAll(const std::string& path);
void WriteAll(const std::string& path, const Bytes& bytes);

struct TWindowInfo {
    HWND handle;
    std::string className, caption;
};

// The top-level windows of a process: the visible ones, or all.
std::vector<TWindowInfo> WindowsOf(DWORD processId, bool hiddenToo);
HWND FindWindowOf(DWORD processId, const std::string& className, const std::string* caption = nullptr,
                  bool hiddenToo = false);
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);
HWND WaitForWindow(DWORD processId, const std::string& className, const std::string* caption = nullptr);

class TProcess {
public:
    explicit TProcess(const std::string& exe);
    explicit TProcess(const std::wstring& exe);  // for paths outside the 8-bit code page
    ~TProcess();  // ends the process if it is still running
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    bool Started() const { return started_; }
    DWORD Id() const { return info_.dwProcessId; }
    // The exit code, or STILL_ACTIVE when it did not end in time.
    DWORD WaitForExit(DWORD timeoutMs = kPatienceMs) const;

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

// The reference runtime registered while the object lives, the way an installer does.
class TRegisteredRuntime {
public:
    TRegisteredRuntime();
    ~TRegisteredRuntime();
    TRegisteredRuntime(const TRegisteredRuntime&) = delete;
    TRegisteredRuntime& operator=(const TRegisteredRuntime&) = delete;

private:
    void Call(const char* name);
    HMODULE module_;
};

// `folder`<name>.exe: a projector of the movie file `moviePath` with the settings JSON and
// the reference runtime embedded (mkprojector build).
std::string BuildProjector(const std::string& folder, const std::string& name, const std::string& settingsJson,
                           const std::string& moviePath);

// Waits for the process's player window, closes it as a user would and returns the
// exit code (STILL_ACTIVE when the window never showed or the process did not end).
DWORD ClosePlayerAndWait(const TProcess& process);

}  // namespace harness
