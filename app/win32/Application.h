// TApplication: the program-wide window objects. A hidden owner window carries the
// taskbar button and the title; the first window registered as main window is the
// one the message loop shows and runs for.
#pragma once

#include <windows.h>

#include <exception>
#include <map>
#include <string>

namespace app {

class TApplication {
public:
    TApplication() = default;
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates the hidden owner window; the title starts as the executable's name.
    void Initialize(HINSTANCE instance);

    HINSTANCE Instance() const { return instance_; }
    HWND Handle() const { return handle_; }
    const std::string& ExeName() const { return exeName_; }  // full path

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // The application keeps both icons until the program ends.
    void SetIcon(HICON large, HICON small);
    HICON Icon() const { return largeIcon_; }

    // Custom cursor slots; the application destroys the cursors it holds.
    void SetCursor(int slot, HCURSOR cursor);
    HCURSOR Cursor(int slot) const;

    // The first window registered becomes the main window.
    void RegisterWindow(HWND window);
    // A window going away is no longer the main window.
    void UnregisterWindow(HWND window);
    HWND MainWindow() const { return mainWindow_; }

    // Shows the main window and dispatches messages until it is destroyed; returns
    // at once when there is none.
    void Run();
    // Dispatches the messages already waiting, then returns.
    void ProcessMessages();
    // Reports an error that ended an operation.
    void HandleException(const std::exception& error);

private:
    static void DispatchOne(MSG& message);

    HINSTANCE instance_ = nullptr;
    HWND handle_ = nullptr;
    HWND mainWindow_ = nullptr;
    std::string exeName_;
    std::string title_;
    HICON largeIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::map<int, HCURSOR> cursors_;
};

TApplication& Application();

// The full path of the running executable.
std::string ExecutablePath();
// The same as the system stores it: the 8-bit form turns characters outside the
// code page into '?', which names no file.
std::wstring ExecutablePathWide();
// The folder of a path, with its trailing separator; empty when it has none.
std::string FolderOf(const std::string& path);
// The file name of a path, without its folder.
std::string FileNameOf(const std::string& path);

}  // namespace app
