// What the content-manager and player-control tests under Wine share: the reference runtime as the
// current code provider, a control placed in a window of its own, a log of the messages the
// runtime's window receives, the content manager's debug lines, and files in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flashhost/FlashOCXCodeProvider.h"
#include "flashhost/FlashPlayerControl.h"
#include "tests/flashhost/ImageFixtures.h"

namespace fixtures {

inline std::string ReferenceRuntimePath() {
#ifdef RUNTIME_DLL
    std::string path = RUNTIME_DLL;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
#else
    return {};
#endif
}

// Dispatches messages until `done` or the timeout.
inline void PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < timeoutMs) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
}

// The reference runtime, mapped by the host's loader with its imports hooked, is the current
// provider while the object lives.
class TReferenceRuntime {
public:
    TReferenceRuntime() {
        const std::vector<uint8_t> bytes = ReadFileBytes(ReferenceRuntimePath());
        if (!bytes.empty()) InstallRuntimeFromStream(bytes);
    }
    ~TReferenceRuntime() { InstallRuntimeFromStream({}); }
    TReferenceRuntime(const TReferenceRuntime&) = delete;
    TReferenceRuntime& operator=(const TReferenceRuntime&) = delete;
};

// A test with OLE initialised and the reference runtime as the current provider; skipped when the
// runtime is not part of the build.
class TWithReferenceRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        if (ReferenceRuntimePath().empty()) GTEST_SKIP() << "the reference runtime is not part of this build";
        OleInitialize(nullptr);
        runtime_ = std::make_unique<TReferenceRuntime>();
    }
    void TearDown() override {
        runtime_.reset();
        OleUninitialize();
    }

private:
    std::unique_ptr<TReferenceRuntime> runtime_;
};

// A control of class T in place in a visible top-level window of its own.
template <class T>
struct TPlaced {
    HWND host = CreateWindowExA(0, "STATIC", "control host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                480, 360, nullptr, nullptr, nullptr, nullptr);
    T control;
    TPlaced() {
        control.SetParentHandle(host);
        control.SetBounds(10, 10, 320, 240);
        control.CreateHandle();
    }
    ~TPlaced() {
        control.DestroyHandle();
        DestroyWindow(host);
    }
};

// Every message the runtime's own window procedure receives. The runtime's window is subclassed
// when it is created, before a control adopts it, so whatever the control passes on to the
// runtime arrives here first.
class TRuntimeWindowLog {
public:
    TRuntimeWindowLog() : hook_(SetWindowsHookExA(WH_CBT, &Created, nullptr, GetCurrentThreadId())) { current_ = this; }
    ~TRuntimeWindowLog() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    TRuntimeWindowLog(const TRuntimeWindowLog&) = delete;
    TRuntimeWindowLog& operator=(const TRuntimeWindowLog&) = delete;
    bool Saw(UINT message) const { return std::find(messages_.begin(), messages_.end(), message) != messages_.end(); }
    void Clear() { messages_.clear(); }

private:
    static LRESULT CALLBACK Created(int code, WPARAM wParam, LPARAM lParam) {
        char name[128] = {};
        if (code == HCBT_CREATEWND && current_ && GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name) &&
            name == TFlashOCXLoader::PrivateClassName())
            current_->original_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(reinterpret_cast<HWND>(wParam), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Record)));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        current_->messages_.push_back(message);
        return CallWindowProcA(current_->original_, window, message, wParam, lParam);
    }

    static inline TRuntimeWindowLog* current_ = nullptr;
    HHOOK hook_;
    WNDPROC original_ = nullptr;
    std::vector<UINT> messages_;
};

// The process-wide content manager's debug lines while the object lives.
class TDebugLines {
public:
    TDebugLines() {
        ContentManager().SetDebugSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~TDebugLines() {
        ContentManager().SetDebugSink([](const std::string& line) { OutputDebugStringA(line.c_str()); });
    }
    TDebugLines(const TDebugLines&) = delete;
    TDebugLines& operator=(const TDebugLines&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Has(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

// A folder of its own in the temporary folder, removed with what it holds.
class TTemporaryFolder {
public:
    explicit TTemporaryFolder(const std::string& name) {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TTemporaryFolder() {
        for (auto it = files_.rbegin(); it != files_.rend(); ++it)
            if (!DeleteFileA(it->c_str())) RemoveDirectoryA(it->c_str());
        RemoveDirectoryA(path_.c_str());
    }
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

    // Writes `bytes` to `name` (subfolders made as needed) and returns its full path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string file = path_;
        for (size_t start = 0, slash; (slash = name.find('\\', start)) != std::string::npos; start = slash + 1) {
            const std::string folder = path_ + "\\" + name.substr(0, slash);
            if (CreateDirectoryA(folder.c_str(), nullptr)) files_.push_back(folder);
        }
        file += "\\" + name;
        const HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (handle != INVALID_HANDLE_VALUE) {
            WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
            CloseHandle(handle);
            files_.push_back(file);
        }
        return file;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

}  // namespace fixtures
