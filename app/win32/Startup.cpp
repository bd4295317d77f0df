#include "app/win32/Startup.h"

#include <stdexcept>
#include <string>

#include "app/ProjectorState.h"
#include "app/win32/Application.h"
#include "app/win32/ChainReader.h"
#include "app/win32/MessageBoxes.h"

namespace app {

namespace {

constexpr DWORD kGuardSize = 1024;

// Only the section's existence matters: it tells a second start of an executable
// with the same file name that the first one is still starting.
class TStartupGuard {
public:
    explicit TStartupGuard(const std::string& name)
        : handle_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kGuardSize, name.c_str())),
          alreadyExisted_(GetLastError() == ERROR_ALREADY_EXISTS) {}
    ~TStartupGuard() { Close(); }
    TStartupGuard(const TStartupGuard&) = delete;
    TStartupGuard& operator=(const TStartupGuard&) = delete;

    bool AlreadyExisted() const { return alreadyExisted_; }
    void Close() {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_;
    bool alreadyExisted_;
};

// The main window, hidden until the message loop shows it; it applies the settings
// record and loads the movie while it is made.
void CreatePlayerWindow(TApplication& application, TStartupObjects& objects) {
    objects.playerWindow =
        std::make_unique<player::TfrmPlr>(DecodeSettings(ProjectorState().settings), application.ExeName());
}

// Steps 4 to 8; `objects` outlives them so that cleanup can follow an error.
void StartUp(HINSTANCE instance, TStartupObjects& objects) {
    TApplication& application = Application();
    application.Initialize(instance);
    if (ReadBlockChain(ExecutablePathWide(), objects) == TChainOutcome::EndStartup) return;
    application.SetTitle(kApplicationTitle);
    CreatePlayerWindow(application, objects);
    if (objects.splash) {
        Sleep(kSplashMilliseconds);
        objects.splash.reset();
    }
}

}  // namespace

int RunProjector(HINSTANCE instance) {
    TStartupGuard guard(FileNameOf(ExecutablePath()));
    if (guard.AlreadyExisted()) {
        ShowMessageBox(nullptr, kSecondInstanceText, "Information", MB_OK | MB_ICONWARNING);
        return 0;
    }
    TStartupObjects objects;
    std::string failure;
    try {
        StartUp(instance, objects);
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "Unknown error during start-up";
    }
    objects.splash.reset();
    guard.Close();
    if (!failure.empty()) {
        Application().HandleException(std::runtime_error(failure));
        return 1;
    }
    Application().Run();
    return 0;
}

}  // namespace app
