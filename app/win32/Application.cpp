/*
 * Holds the program's single TApplication. Initialize creates a hidden owner window, and the
 * object also keeps the title, both icons, cursors by slot, and the main window picked by
 * RegisterWindow. SetTitle, SetIcon and HandleException reach a window only after Initialize. Run
 * shows the owner and main windows and pumps messages until the main window is gone.
 * ProcessMessages drains the queue during start-up. Path helpers for the executable's name live
 * here too.
 */
#include "app/win32/Application.h"

#include "app/win32/MessageBoxes.h"

namespace app {

namespace {

constexpr char kOwnerClassName[] = "TApplication";

// Exceptions must not cross the system's callback boundary, so any exception becomes a result of
// 0.
LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return DefWindowProcA(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

std::string WithoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string ExecutablePath() {
    std::string path(MAX_PATH, '\0');
    // GetModuleFileName returns the buffer size when the path is cut short, so the buffer doubles
    // until the length comes back smaller. A 300-character path fills the first 260, then fits in
    // 520 and is trimmed to 300.
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ExecutablePathWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

TApplication& Application() {
    static TApplication application;
    return application;
}

std::string FolderOf(const std::string& path) {
    // Colons count as separators, so "C:app.exe" splits into "C:" and "app.exe".
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

TApplication::~TApplication() {
    // Every cursor given to SetCursor is destroyed here, as are both icons.
    for (auto& [slot, cursor] : cursors_) DestroyCursor(cursor);
    if (handle_) DestroyWindow(handle_);
    if (largeIcon_) DestroyIcon(largeIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

void TApplication::Initialize(HINSTANCE instance) {
    instance_ = instance;
    exeName_ = ExecutablePath();
    title_ = WithoutExtension(FileNameOf(exeName_));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OwnerWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kOwnerClassName;
    windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    RegisterClassA(&windowClass);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    // Width and height are zero, so only the window's title and taskbar presence matter. It is
    // placed at the screen's centre.
    handle_ = CreateWindowExA(0, kOwnerClassName, title_.c_str(), style, GetSystemMetrics(SM_CXSCREEN) / 2,
                              GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, nullptr);
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (handle_) SetWindowTextA(handle_, title_.c_str());
}

void TApplication::SetIcon(HICON large, HICON small) {
    // An icon passed in again is kept rather than destroyed, so calling SetIcon with the current
    // handles just resends them.
    if (largeIcon_ && largeIcon_ != large) DestroyIcon(largeIcon_);
    if (smallIcon_ && smallIcon_ != small) DestroyIcon(smallIcon_);
    largeIcon_ = large;
    smallIcon_ = small;
    // The owner and the main window each get the icons when present, so the taskbar and the
    // caption agree.
    for (HWND window : {handle_, mainWindow_}) {
        if (!window) continue;
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    }
}

void TApplication::SetCursor(int slot, HCURSOR cursor) {
    auto existing = cursors_.find(slot);
    if (existing != cursors_.end() && existing->second != cursor) DestroyCursor(existing->second);
    cursors_[slot] = cursor;
}

HCURSOR TApplication::Cursor(int slot) const {
    auto found = cursors_.find(slot);
    return found == cursors_.end() ? nullptr : found->second;
}

void TApplication::RegisterWindow(HWND window) {
    // Later registrations are ignored while a main window is set.
    if (!mainWindow_) mainWindow_ = window;
}

void TApplication::UnregisterWindow(HWND window) {
    if (mainWindow_ == window) mainWindow_ = nullptr;
}

void TApplication::DispatchOne(MSG& message) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void TApplication::Run() {
    if (!mainWindow_ || !IsWindow(mainWindow_)) return;
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
    ShowWindow(mainWindow_, SW_SHOW);
    MSG message;
    while (IsWindow(mainWindow_) && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchOne(message);
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // WM_QUIT is posted again so the GetMessage loop in Run still sees it and ends.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchOne(message);
    }
}

void TApplication::HandleException(const std::exception& error) {
    ShowMessageBox(handle_, error.what(), title_, MB_OK | MB_ICONERROR);
}

}  // namespace app
