// Movies written with our SWF library that talk to the player: real projectors run as
// processes ("quit", "exec", the saved position, the tray icon) and the player window made in
// this process where its insides are looked at (the shell function that records "shellopen"
// and "exec", external resources, the zoom navigator).
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/win32/Application.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "player/core/PlayerWindowIds.h"
#include "player/core/TrayIconText.h"
#include "player/rv_utils.h"
#include "player/swf_plr_main.h"
#include "tests/runtime/MovieBuilder.h"
#include "tests/win32/projector/ProjectorHarness.h"

namespace {

using namespace harness;
using flashrt::testing::TActionsBuilder;
using flashrt::testing::TMovieBuilder;
using TCommands = std::vector<std::pair<std::string, std::string>>;

// A 550 x 400 movie that sends `commands` on its second frame and stops there.
Bytes CommandMovie(const TCommands& commands) {
    TActionsBuilder actions;
    // Each pair becomes a GetURL to "FSCommand:" plus the command, with its argument, in the given
    // order.
    for (const auto& [command, argument] : commands) actions.GetURL("FSCommand:" + command, argument);
    actions.Stop();
    // The first frame is empty, and the actions and Stop sit in the second.
    return TMovieBuilder(20).ShowFrame().DoAction(actions).ShowFrame().Bytes();
}

// Carries no actions. The frame count tells which movie got loaded.
Bytes PlainMovie(int frames) { return TMovieBuilder(20).ShowFrames(frames).Bytes(); }

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Directories do not count as files.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteText(const std::string& path, const std::string& text) { WriteAll(path, Bytes(text.begin(), text.end())); }

// Runs the messages of this thread for a while, or until `done`.
void PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    MSG message;
    // The signed difference stays correct when GetTickCount wraps around.
    while (!done() && static_cast<int>(end - GetTickCount()) > 0) {
        // Waits at most 20 ms for input so done() is rechecked often. Dispatching lets the windows
        // of this thread run their timers and handlers.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

class MovieTalk : public ::testing::Test {
protected:
    // Projectors carry the runtime; the windows made here take it from the same file.
    static void SetUpTestSuite() {
        // One registration covers every test of the suite and is deleted in TearDownTestSuite.
        runtime_ = new TRegisteredRuntime;
        app::Application().Initialize(GetModuleHandleA(nullptr));
        InstallRuntimeFromStream(ReadAll(RUNTIME_DLL));
    }
    static void TearDownTestSuite() {
        // Empty bytes go through the same call before the registration ends.
        InstallRuntimeFromStream({});
        delete runtime_;
        runtime_ = nullptr;
    }

    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // Each test gets a folder named after it. The CreateDirectory result is ignored, so a
        // folder left by an earlier run is reused together with its files.
        dir_ = std::string(temp) + "movie_talk_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(dir_.c_str(), nullptr);
    }

    std::string Folder(const std::string& name) {
        const std::string folder = dir_ + name + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }

    // A projector `folder`<name>.exe of `movie`.
    std::string Projector(const std::string& folder, const std::string& name, const Bytes& movie,
                          const std::string& settingsJson) {
        const std::string moviePath = folder + name + ".swf";
        WriteAll(moviePath, movie);
        return BuildProjector(folder, name, settingsJson, moviePath);
    }

    std::string dir_;

private:
    static TRegisteredRuntime* runtime_;
};

TRegisteredRuntime* MovieTalk::runtime_ = nullptr;

TEST_F(MovieTalk, QuitEndsTheProgramButQuitWithACapitalDoesNothing) {
    const std::string folder = Folder("quit");
    // Both processes start before any wait, so they run at the same time.
    const TProcess capital(Projector(folder, "capital", CommandMovie({{"Quit", ""}}), R"({"playAtStart": true})"));
    const TProcess quit(Projector(folder, "quit", CommandMovie({{"quit", ""}}), R"({"playAtStart": true})"));
    ASSERT_TRUE(capital.Started() && quit.Started());
    EXPECT_EQ(quit.WaitForExit(), 0u);
    // After 1500 ms the "Quit" copy must still be running. Closing its window afterwards must end
    // it with 0.
    EXPECT_EQ(capital.WaitForExit(1500), DWORD(STILL_ACTIVE));
    EXPECT_EQ(ClosePlayerAndWait(capital), 0u);
}

TEST_F(MovieTalk, ExecRunsAProgramOfTheRunFolderAndNoEscape) {
    const std::string app = Folder("app");
    Folder("app\\fscommand");
    Folder("app\\fscommand2");
    // Each batch file writes a marker named after it into dir_, so a marker's presence shows which
    // file ran.
    const auto marker = [&](const std::string& name) { return "@echo ran> \"" + dir_ + name + ".txt\"\r\n"; };
    WriteText(app + "fscommand\\mark.bat", marker("ran"));
    WriteText(app + "evil.bat", marker("evil1"));
    WriteText(app + "fscommand2\\evil.bat", marker("evil2"));
    WriteText(dir_ + "evil.bat", marker("evil3"));
    // Only the last command is expected to run anything, the mark.bat in fscommand. The others aim
    // outside fscommand through "..", use an absolute path or add a stream suffix.
    const TCommands commands = {{"exec", "sub/../../evil.bat"},      {"exec", "a/../../fscommand2/evil.bat"},
                                {"exec", dir_ + "evil.bat"},         {"exec", "x/../../../evil.bat"},
                                {"exec", "evil.bat:stream"},         {"exec", "../../mark.bat"}};
    const TProcess player(Projector(app, "exec", CommandMovie(commands), R"({"playAtStart": true})"));
    ASSERT_TRUE(player.Started());
    // The commands run in order in one frame. Waiting for the allowed marker and then one more
    // second gives any rejected one time to leave its file.
    EXPECT_TRUE(WaitUntil([&] { return FileExists(dir_ + "ran.txt"); }, 15000));
    Sleep(1000);
    for (const char* escape : {"evil1", "evil2", "evil3"}) EXPECT_FALSE(FileExists(dir_ + escape + ".txt")) << escape;
    EXPECT_EQ(ClosePlayerAndWait(player), 0u);
}

TEST_F(MovieTalk, ShellOpenAndExecReachTheShellFunctionOnlyForAllowedFiles) {
    const std::string app = Folder("app"), docs = Folder("docs");
    Folder("app\\fscommand");
    WriteText(app + "fscommand\\tool.exe", "not really a program");
    WriteText(app + "evil.exe", "");
    for (const char* name : {"readme.TXT", "setup.EXE", "page.hta", "run.vbs", "link.lnk"}) WriteText(docs + name, "");
    // The expected calls follow command order: readme.TXT, then the last exec resolving to
    // fscommand\tool.exe. "Exec" with a capital and the other files must not reach the function.
    const TCommands commands = {
        {"shellopen", docs + "setup.EXE"},         {"shellopen", docs + "page.hta"},
        {"shellopen", docs + "run.vbs"},           {"shellopen", docs + "link.lnk"},
        {"shellopen", docs + "setup.EXE."},        {"shellopen", docs + "readme.TXT:x.exe"},
        {"shellopen", docs},                       {"exec", "sub/../../evil.exe"},
        {"Exec", "tool.exe"},                      {"shellopen", docs + "readme.TXT"},
        {"exec", "../../tool.exe"}};
    const std::string exe = Projector(app, "shell", CommandMovie(commands), R"({"playAtStart": true})");
    app::TPlayerSettings settings;
    settings.playAtStart = true;
    // The window is built in this process from the projector file, and the shell function is
    // replaced so calls are recorded instead of opening anything.
    player::TfrmPlr window(settings, exe);
    std::vector<std::string> opened;
    window.SetShellOpenFunction([&](HWND owner, const std::string& path) {
        EXPECT_EQ(owner, window.Handle());
        opened.push_back(path);
    });
    PumpUntil([&] { return opened.size() >= 2; }, 10000);
    // After the two expected calls, another 500 ms of pumping lets any extra call show up.
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(opened, (std::vector<std::string>{docs + "readme.TXT", app + "fscommand\\tool.exe"}));
}

TEST_F(MovieTalk, RelativeResourcesComeFromTheExeFolderOnly) {
    const std::string app = Folder("app");
    Folder("app\\images");
    WriteAll(app + "images\\seven.swf", PlainMovie(7));
    WriteAll(dir_ + "nine.swf", PlainMovie(9));
    const std::string exe = Projector(app, "resources", PlainMovie(2), "{}");
    // Builds a path in the folder of the movie's in-memory path, as the player resolves a relative
    // resource.
    const auto resourceOf = [](player::TfrmPlr& window, const std::string& relative) {
        const std::wstring movie = window.plr().Movie();  // the movie's in-memory path
        return movie.substr(0, movie.find_last_of(L'\\') + 1) + std::wstring(relative.begin(), relative.end());
    };
    {
        player::TfrmPlr window(app::TPlayerSettings{}, exe);
        ASSERT_EQ(window.plr().TotalFrames(), 2);
        window.plr().SetMovie(resourceOf(window, "..\\nine.swf"));  // outside the exe folder
        // The file outside the exe folder must not load, so the count must not be 9.
        EXPECT_NE(window.plr().TotalFrames(), 9);
    }
    // The first window is destroyed at the end of the block before this one is made.
    player::TfrmPlr window(app::TPlayerSettings{}, exe);
    window.plr().SetMovie(resourceOf(window, "images\\seven.swf"));
    EXPECT_EQ(window.plr().TotalFrames(), 7);
}

TEST_F(MovieTalk, TwoCopiesInTwoFoldersKeepTheirOwnPosition) {
    const Bytes movie = PlainMovie(1);
    const std::string one = Projector(Folder("one"), "copy", movie, R"({"rememberPosition": true})");
    const std::string two = Projector(Folder("two"), "copy", movie, R"({"rememberPosition": true})");
    // Returns where the window first appeared, then moves it. Closing the player stores the new
    // place.
    const auto runAndMove = [](const std::string& exe, POINT moveTo) {
        const TProcess process(exe);
        const HWND window = WaitForWindow(process.Id(), player::ids::kWindowClass);
        RECT frame{};
        GetWindowRect(window, &frame);
        SetWindowPos(window, nullptr, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(ClosePlayerAndWait(process), 0u);
        return POINT{frame.left, frame.top};
    };
    runAndMove(one, {100, 120});
    runAndMove(two, {300, 200});
    // The second round reads what the first round stored, so each copy must get back its own
    // position.
    const POINT firstAgain = runAndMove(one, {0, 0});
    const POINT secondAgain = runAndMove(two, {0, 0});
    EXPECT_EQ(firstAgain.x, 100);
    EXPECT_EQ(firstAgain.y, 120);
    EXPECT_EQ(secondAgain.x, 300);
    EXPECT_EQ(secondAgain.y, 200);
    // The last run moved the first copy to 0, 0, and that is what it has saved now.
    EXPECT_EQ(player::LoadSavedPosition(one).Left, 0);
    // Deletes the saved-position keys so later runs start without them.
    for (const std::string& exe : {one, two}) RegDeleteKeyA(HKEY_CURRENT_USER, player::SavedPositionKey(exe).c_str());
}

// The tray keeps one icon per window and identifier; modifying answers whether it is there.
bool TrayIconPresent(HWND window) {
    NOTIFYICONDATAA record{};
    record.cbSize = player::kTrayRecordSize;
    record.hWnd = window;
    record.uID = player::kTrayIconId;
    // NIM_MODIFY fails when the tray holds no icon for this window and identifier.
    return Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

TEST_F(MovieTalk, TrayIconWithBalloonIsAddedAndRemovedAtClose) {
    const TProcess process(Projector(Folder("tray"), "tray", PlainMovie(1),
                                     R"({"title": "Tray demo", "trayIcon": true, "trayBalloon": true,
                                         "balloonTitle": "Hello", "balloonText": "The movie plays in the tray too"})"));
    const HWND window = WaitForWindow(process.Id(), player::ids::kWindowClass);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TrayIconPresent(window); }, 5000));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.WaitForExit(), 0u);
    // The handle is no longer a live window, but it still serves as the tray's lookup key.
    EXPECT_FALSE(TrayIconPresent(window));
}

TEST_F(MovieTalk, NavigatorFollowsTheSliderSurvivesMinimisingAndClosingDuringAGlide) {
    const std::string exe = Projector(Folder("navigator"), "navigator", PlainMovie(3), "{}");
    app::TPlayerSettings settings;
    settings.showControlPanel = true;
    auto window = std::make_unique<player::TfrmPlr>(settings, exe);
    ShowWindow(window->Handle(), SW_SHOWNORMAL);
    // Pumping lets the shown window lay itself out before it is measured.
    PumpUntil([] { return false; }, 300);
    const player::TTwipsRect full = window->FullMovieRect();
    ASSERT_EQ(full, (player::TTwipsRect{0, 0, 11000, 8000}));
    // The refresh timer handler is called directly instead of waiting for the timer.
    window->tmrRefresherTimer();
    const player::TNavigatorGeometry& geometry = window->image().Geometry();
    const int thumbnailWidth = geometry.Thumbnail().W;
    ASSERT_GT(thumbnailWidth, 0);
    // Without zoom the selection covers the whole thumbnail.
    EXPECT_EQ(geometry.SelectionWidth(), thumbnailWidth);
    EXPECT_EQ(window->ZoomRect(), full);

    // Twenty zoom-ins run past the limit, so the slider stops at 300.
    for (int i = 0; i < 20; ++i) window->ActionList1().Execute(player::TCommand::ZoomIn);
    EXPECT_EQ(window->zoom_slider().Position(), 300);
    window->tmrRefresherTimer();
    EXPECT_EQ(geometry.SelectionWidth(), thumbnailWidth / 4);
    const player::TTwipsRect zoomed = window->ZoomRect();
    EXPECT_LT(zoomed.right - zoomed.left, full.right / 3);

    // Minimising must leave the zoom rectangle as it was after a refresh.
    ShowWindow(window->Handle(), SW_MINIMIZE);
    PumpUntil([] { return false; }, 300);
    window->tmrRefresherTimer();
    EXPECT_EQ(window->ZoomRect(), zoomed);
    ShowWindow(window->Handle(), SW_RESTORE);
    PumpUntil([] { return false; }, 300);

    const player::TIntRect selection = geometry.Selection();
    const HWND image = window->image().Handle();
    // Clicks the thumbnail away from the selection: near its left edge if the selection lies to
    // the right, otherwise near its right edge. The click starts a glide.
    const int x = selection.Left > geometry.Thumbnail().L + 4 ? geometry.Thumbnail().L + 1 : geometry.Thumbnail().L + geometry.Thumbnail().W - 2;
    SendMessageA(image, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, selection.Top + 1));
    SendMessageA(image, WM_LBUTTONUP, 0, MAKELPARAM(x, selection.Top + 1));
    PumpUntil([] { return false; }, 60);
    EXPECT_TRUE(window->image().Gliding());
    // Destroying the window mid-glide must not fail. The pumping after it delivers any messages
    // still queued.
    window.reset();  // closing during the glide
    PumpUntil([] { return false; }, 100);
}

}  // namespace
