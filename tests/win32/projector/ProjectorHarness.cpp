/*
 * Drives projector executables from outside the process for tests. Files are read and written
 * whole. A process's top-level windows are found by enumerating every window and keeping those
 * owned by that process, and polling helpers retry such lookups until a deadline. TProcess starts
 * an executable and ends it at destruction if it is still running. TRegisteredRuntime loads the
 * runtime DLL and calls its register export for as long as the object lives. BuildProjector writes
 * the settings JSON beside the output and runs the mkprojector tool in this process, and
 * ClosePlayerAndWait chains window waiting, WM_CLOSE and exit waiting.
 */
#include "tests/win32/projector/ProjectorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/mkprojector/MkProjector.h"

namespace harness {

namespace {

// Carries the filter and the results through EnumWindows' LPARAM, since the callback has no other
// context.
struct TWindowSearch {
    DWORD pid;
    bool hiddenToo;
    std::vector<TWindowInfo> found;
};

// Always returns TRUE, so enumeration never stops early. Windows of other processes, and hidden
// ones unless hiddenToo is set, are skipped.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TWindowSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !(search->hiddenToo || IsWindowVisible(window))) return TRUE;
    // Class names or captions longer than 255 characters are cut short. The zeroed buffers give
    // empty strings if a call fails.
    char className[256] = {}, caption[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    search->found.push_back({window, className, caption});
    return TRUE;
}

}  // namespace

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as empty Bytes. The extra parentheses keep the declaration from parsing
    // as a function.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    // The temporary stream is closed at the end of the statement, and write failures are not
    // reported.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<TWindowInfo> WindowsOf(DWORD processId, bool hiddenToo) {
    TWindowSearch search{processId, hiddenToo, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first match in enumeration order wins, and a null caption matches any caption.
HWND FindWindowOf(DWORD processId, const std::string& className, const std::string* caption, bool hiddenToo) {
    for (const TWindowInfo& w : WindowsOf(processId, hiddenToo))
        if (w.className == className && (!caption || w.caption == *caption)) return w.handle;
    return nullptr;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (condition()) return true;
        Sleep(20);
    }
    // The condition is checked once more after the deadline, so a timeout of zero still checks
    // once.
    return condition();
}

HWND WaitForWindow(DWORD processId, const std::string& className, const std::string* caption) {
    HWND found = nullptr;
    // The lambda keeps the handle it found, so there is no second lookup. Only visible windows
    // count, and the result is nullptr on timeout.
    WaitUntil([&] { return (found = FindWindowOf(processId, className, caption)) != nullptr; });
    return found;
}

TProcess::TProcess(const std::string& exe) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // The path is quoted so that one with spaces stays a single argument. CreateProcess may write
    // into this buffer, which is why a writable copy is passed.
    std::string commandLine = "\"" + exe + "\"";
    // On failure started_ stays false and info_ stays zeroed, so the destructor does nothing.
    started_ =
        CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_);
}

TProcess::TProcess(const std::wstring& exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + exe + L"\"";
    started_ =
        CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_);
}

TProcess::~TProcess() {
    if (!started_) return;
    // A zero-timeout wait tells whether the process still runs. A forced end exits with 99, which
    // differs from a normal 0.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

DWORD TProcess::WaitForExit(DWORD timeoutMs) const {
    // The wait result is ignored. A process still running reports STILL_ACTIVE as its exit code,
    // which is the value the header promises.
    WaitForSingleObject(info_.hProcess, timeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

// If LoadLibrary fails, Call returns at once, so construction goes ahead without a module.
TRegisteredRuntime::TRegisteredRuntime() : module_(LoadLibraryA(RUNTIME_DLL)) { Call("DllRegisterServer"); }

TRegisteredRuntime::~TRegisteredRuntime() {
    // Unregistering comes before FreeLibrary because the export lives in the module.
    Call("DllUnregisterServer");
    if (module_) FreeLibrary(module_);
}

void TRegisteredRuntime::Call(const char* name) {
    using TServerCall = HRESULT(WINAPI*)();
    if (!module_) return;
    // A missing export is skipped and the HRESULT is ignored.
    if (auto call = reinterpret_cast<TServerCall>(reinterpret_cast<void*>(GetProcAddress(module_, name)))) call();
}

std::string BuildProjector(const std::string& folder, const std::string& name, const std::string& settingsJson,
                           const std::string& moviePath) {
    // folder must end with a separator, since names are appended to it directly.
    const std::string settings = folder + name + ".json", exe = folder + name + ".exe";
    WriteAll(settings, Bytes(settingsJson.begin(), settingsJson.end()));
    const char* argv[] = {"mkprojector", "build", "--template", PROJECTOR_EXE, "--movie", moviePath.c_str(),
                          "--settings", settings.c_str(), "--runtime", RUNTIME_DLL, "-o", exe.c_str()};
    std::ostringstream out, err;
    // An EXPECT records a failure with the tool's error text but still returns the path.
    EXPECT_EQ(mkprojector::Run(int(std::size(argv)), argv, out, err), 0) << err.str();
    return exe;
}

DWORD ClosePlayerAndWait(const TProcess& process) {
    const HWND window = WaitForWindow(process.Id(), "TfrmPlr");
    // No player window gives STILL_ACTIVE, the same value as a process that did not end in time.
    if (window == nullptr) return STILL_ACTIVE;
    PostMessageA(window, WM_CLOSE, 0, 0);
    return process.WaitForExit();
}

}  // namespace harness
