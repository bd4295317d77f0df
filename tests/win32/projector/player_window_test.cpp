// Real projectors made by mkprojector from corpus movies, with the reference runtime
// embedded and registered: the player window as a user sees it and drives it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "player/core/PlayerWindowIds.h"
#include "tests/win32/projector/ProjectorHarness.h"
#include "tools/mkprojector/MkProjector.h"

namespace {

using namespace harness;
namespace ids = player::ids;

// Root of the movie corpus, given as a build macro; both movie paths below are built on it.
const std::string kCorpus = SWF_CORPUS_DIR;
// 550 x 400 pixels, 50 frames at 31 fps, SWF 6, 572 bytes, not compressed.
const std::string kSquare = kCorpus + "/open-flash-db-movies/morph-rotating-square/main.swf";
// 400 x 400 pixels, 1 frame at 30 fps, SWF 15, 2132 bytes, compressed.
const std::string kHello = kCorpus + "/open-flash-db-movies/hello-world/main.swf";

// The style the expected outer sizes are computed for: caption, system menu, minimize and maximize
// boxes, but no sizing border.
constexpr DWORD kDesignedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Milliseconds waited between two readings that must agree. This is long enough for the player to
// refresh several times.
constexpr DWORD kTick = 1500;  // a few refresh ticks

using TServerCall = HRESULT(WINAPI*)();

// The reference runtime registered for the whole suite, the way an installer does.
class TRegisteredRuntime {
public:
    // Loads the runtime once and calls its registration export. If the load fails, module_ stays
    // null and every later Call does nothing.
    TRegisteredRuntime() : module_(LoadLibraryA(RUNTIME_DLL)) { Call("DllRegisterServer"); }
    // Unregisters before unloading, because the export lives in the module that FreeLibrary
    // releases.
    ~TRegisteredRuntime() {
        Call("DllUnregisterServer");
        if (module_) FreeLibrary(module_);
    }

private:
    void Call(const char* name) {
        if (!module_) return;
        // A missing export is skipped and the returned HRESULT is ignored. A failed registration
        // therefore shows up only in the tests that need the runtime.
        if (auto call = reinterpret_cast<TServerCall>(reinterpret_cast<void*>(GetProcAddress(module_, name)))) call();
    }
    HMODULE module_;
};

// Grows the designed client rectangle by the frame, the caption and, when withMenu is set, a
// one-line menu bar. The result is the outer width and height the player window should have.
SIZE DesignedOuterSize(bool withMenu) {
    RECT outer{0, 0, ids::kDesignedClientWidth, ids::kDesignedClientHeight};
    AdjustWindowRectEx(&outer, kDesignedStyle, withMenu, 0);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

// Height of the taskbar's rectangle, or 0 when the query fails. The bottom-left placement case
// subtracts it from the screen height.
int TaskbarHeight() {
    APPBARDATA taskbar{};
    taskbar.cbSize = sizeof taskbar;
    return SHAppBarMessage(ABM_GETTASKBARPOS, &taskbar) ? taskbar.rc.bottom - taskbar.rc.top : 0;
}

// Carries the wanted control id into the enumeration callback and the first match back out. found
// stays null when no child has that id.
struct TChildSearch {
    int id;
    HWND found;
};

// Returning FALSE stops the enumeration at the first child whose control id matches; TRUE moves on
// to the next child.
BOOL CALLBACK MatchChild(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TChildSearch*>(data);
    if (GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

// EnumChildWindows also visits nested children, so controls inside a panel are found from the
// top-level window.
HWND Child(HWND window, int id) {
    TChildSearch search{id, nullptr};
    EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Reads at most 255 characters. Longer text is cut, and a failed read gives an empty string.
std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Real mouse input at a point of the screen. Every event carries the position, so
// that a press lands where the pointer was sent even before the display reports the
// move back.
void SendMouse(DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Absolute mouse coordinates span 0 to 65535 across the screen, so pixels are scaled by 65536
    // over the screen size. On a 1920-pixel-wide screen, x 960 gives 32768 + 1 = 32769.
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    SendInput(1, &input, sizeof input);
    // Gives the system time to deliver each event before the next one is sent.
    Sleep(60);
}

// Centre of the window's screen rectangle, found by integer halving.
POINT Middle(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// A left click with the real mouse in the middle of a control.
void Click(HWND control) {
    const POINT at = Middle(control);
    // Moves the pointer first so it is over the control before the button goes down, then presses
    // and releases at the same point.
    SendMouse(0, at);
    SendMouse(MOUSEEVENTF_LEFTDOWN, at);
    SendMouse(MOUSEEVENTF_LEFTUP, at);
}

// Registers the runtime once for the whole suite through a static pointer. Each test also gets its
// own temporary folder for settings, movies and built projectors.
class PlayerWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { runtime_ = new TRegisteredRuntime; }
    static void TearDownTestSuite() {
        delete runtime_;
        runtime_ = nullptr;
    }

    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The folder is named after the current test, so projectors from different tests never
        // share a path.
        dir_ = std::string(temp) + "player_window_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // If the folder already exists, CreateDirectoryA fails, and that failure is ignored.
        CreateDirectoryA(dir_.c_str(), nullptr);
        // The backslash is appended only after the folder is created, so Build and the tests can
        // simply add file names.
        dir_ += "\\";
    }

    // A projector of `movie` with the settings JSON and the runtime embedded.
    std::string Build(const std::string& name, const std::string& settingsJson, const std::string& movie = kSquare) {
        // The settings file and the executable share the given name, so a later Build with the
        // same name overwrites both.
        const std::string settings = dir_ + name + ".json", exe = dir_ + name + ".exe";
        WriteAll(settings, Bytes(settingsJson.begin(), settingsJson.end()));
        // Runs mkprojector in this process with a command line naming the player template, the
        // movie, the settings file, the runtime to embed and the output path.
        const char* argv[] = {"mkprojector", "build", "--template", PROJECTOR_EXE, "--movie", movie.c_str(),
                              "--settings", settings.c_str(), "--runtime", RUNTIME_DLL, "-o", exe.c_str()};
        std::ostringstream out, err;
        // A failed build is reported with mkprojector's error output, but the path is still
        // returned. The test then fails when no window appears.
        EXPECT_EQ(mkprojector::Run(int(std::size(argv)), argv, out, err), 0) << err.str();
        return exe;
    }

    std::string dir_;

private:
    static TRegisteredRuntime* runtime_;
};

TRegisteredRuntime* PlayerWindow::runtime_ = nullptr;

// A started projector and its visible player window.
struct TPlayer {
    // window stays null when the process did not start. Otherwise it is the window of the player's
    // class found for this process, or null if none appears.
    explicit TPlayer(const std::string& exe) : process(exe) {
        window = process.Started() ? WaitForWindow(process.Id(), ids::kWindowClass) : nullptr;
    }
    HWND Control(int id) const { return Child(window, id); }
    std::string Text(int id) const { return TextOf(Control(id)); }
    bool Shows(int id) const { return IsWindowVisible(Control(id)) != FALSE; }
    // The slider position is zero-based while the frame counter starts at 1, so position p matches
    // the text "p+1 / n".
    LRESULT SliderPosition() const { return SendMessageA(Control(ids::ProgressSlider), TBM_GETPOS, 0, 0); }
    // Waits for the frame counter to read `text`.
    bool FramesRead(const std::string& text) const {
        // Polls the counter for up to 5000 ms, because the player updates it on its own refresh
        // rather than at once.
        return WaitUntil([&] { return Text(ids::MovieFrames) == text; }, 5000);
    }

    TProcess process;
    HWND window = nullptr;
};

TEST_F(PlayerWindow, SettingsRecordsShapeTheWindow) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Outer size of the designed window with a menu bar. This is the size expected wherever the
    // settings leave the size alone.
    const SIZE designed = DesignedOuterSize(true);
    struct Case {
        std::string name, json, caption;
        bool menuBar;  // the entries are checked in-process (Wine keeps menus per process)
        bool panel;
        SIZE outer;
        POINT position;
        bool captionBar, sizingBorder;
        // The client size is compared only for cases that set it.
        std::optional<SIZE> client;
    };
    // Expected positions follow from the screen size. At 1920 x 1080, the size3 window of 1020 x
    // 240 with positionMode 4 is centred at ((1920 - 1020) / 2, (1080 - 240) / 2) = (450, 420).
    // positionMode 6 puts the designed window against the right edge at the top.
    const std::vector<Case> cases = {
        {"zero", "{}", "Tarlen Flash Player", false, false, designed, {0, 0}, true, false, std::nullopt},
        {"full",
         R"({"title": "Full", "showControlPanel": true, "mainMenu": true, "contextMenu": true, "commandMask": 16383,
             "positionMode": 4, "alwaysOnTop": true, "hideTaskbarButton": true})",
         "Full", true, true, designed,
         {(screenWidth - designed.cx) / 2, (screenHeight - designed.cy) / 2}, true, false,
         SIZE{ids::kDesignedClientWidth, ids::kDesignedClientHeight}},
        {"size3", R"({"sizeMode": 3, "windowWidth": 1020, "windowHeight": 240, "positionMode": 4})",
         "Tarlen Flash Player", false, false, {1020, 240}, {(screenWidth - 1020) / 2, (screenHeight - 240) / 2}, true,
         false, std::nullopt},
        {"caption2", R"({"captionStyle": 2, "resizable": true, "positionMode": 6})", "Tarlen Flash Player", false, false,
         designed, {screenWidth - designed.cx, 0}, false, false, std::nullopt},
        // The menu bar is on, but an all-zero command mask leaves it without entries.
        {"resizable", R"({"resizable": true, "positionMode": 2, "mainMenu": true})", "Tarlen Flash Player", false, false, designed,
         {0, screenHeight - designed.cy - TaskbarHeight()}, true, true, std::nullopt},
    };
    // Each case builds its own projector named after the case, then starts, checks and closes it
    // before the next case begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlayer player(Build(c.name, c.json));
        ASSERT_NE(player.window, nullptr);
        EXPECT_EQ(TextOf(player.window), c.caption);
        EXPECT_EQ(GetMenu(player.window) != nullptr, c.menuBar);
        EXPECT_EQ(player.Shows(ids::Controls), c.panel);
        RECT frame{}, client{};
        GetWindowRect(player.window, &frame);
        GetClientRect(player.window, &client);
        EXPECT_EQ(frame.right - frame.left, c.outer.cx);
        EXPECT_EQ(frame.bottom - frame.top, c.outer.cy);
        EXPECT_EQ(frame.left, c.position.x);
        EXPECT_EQ(frame.top, c.position.y);
        if (c.client) {
            EXPECT_EQ(client.right, c.client->cx);
            EXPECT_EQ(client.bottom, c.client->cy);
        }
        const LONG style = GetWindowLongA(player.window, GWL_STYLE);
        // WS_CAPTION is two style bits, so the case is checked both as all bits set and as none
        // set. A window carrying only one of the two bits fails one of these checks.
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.captionBar) << std::hex << style;
        EXPECT_EQ((style & WS_CAPTION) == 0, !c.captionBar) << std::hex << style;
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizingBorder) << std::hex << style;
        // Exit code 0 means the player closed normally. Closing here also ensures no player from
        // one case is still running when the next case starts.
        EXPECT_EQ(ClosePlayerAndWait(player.process), 0u);
    }
}

TEST_F(PlayerWindow, DetailsPanelShowsTheMoviesValues) {
    struct Case {
        std::string movie, name;
        std::vector<std::string> details;  // size, frames, fps, file size, version, compressed
    };
    // File sizes below 1024 bytes are shown in bytes, larger ones in KB with two decimals: 2132 /
    // 1024 = 2.08.
    const std::vector<Case> cases = {
        {kSquare, "Rotating square", {"550 x 400 px", "1 / 50", "31.00", "572 Byte(s)", "6", "False"}},
        {kHello, "Orvella Flash Player created by Tarlen RIV Azirazi",
         {"400 x 400 px", "1 / 1", "30.00", "2.08 KB", "15", "True"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        // Only the square movie gets a movieName setting; the hello movie's expected name comes
        // without one.
        const std::string movieName = c.movie == kSquare ? R"(, "movieName": "Rotating square")" : "";
        TPlayer player(Build("details", R"({"showControlPanel": true)" + movieName + "}", c.movie));
        ASSERT_NE(player.window, nullptr);
        EXPECT_EQ(player.Text(ids::MovieName), c.name);
        // The ids are in the same order as each case's details list, so index i pairs a control
        // with its expected text.
        const int values[] = {ids::MovieSize, ids::MovieFrames, ids::MovieFps, ids::MovieFilesize, ids::MovieVer,
                              ids::MovieCompressed};
        for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(player.Text(values[i]), c.details[i]) << i;
        const char* captions[] = {"Actual size:", "Frames:", "FPS:", "File size:", "Flash version:", "ZLib compressed:"};
        // The six caption labels have consecutive ids starting at CaptionLabels.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(player.Text(ids::CaptionLabels + i), captions[i]);
        // Always on top and the hidden taskbar button (the application window carries it).
        const bool full = c.name == "full";
        EXPECT_EQ((GetWindowLongA(player.window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, full);
        const HWND application = FindWindowOf(player.process.Id(), "TApplication", nullptr, true);
        ASSERT_NE(application, nullptr);
        EXPECT_EQ(IsWindowVisible(application) != FALSE, !full);
        EXPECT_EQ(ClosePlayerAndWait(player.process), 0u);
    }
}

// A plain SWF 6 movie of 550 x 400 pixels and `frames` empty frames at 12 fps: long
// enough to pause and seek while it plays.
Bytes LongMovie(uint16_t frames) {
    // The frame count is written low byte first: 600 frames give 0x58, then 0x02.
    Bytes movie = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00,
                   0x00, 12, uint8_t(frames), uint8_t(frames >> 8), 0x43, 0x02, 0x20, 0x60, 0xA0};  // background
    // Each frame adds a two-byte tag, so 600 frames add 1200 bytes.
    for (int i = 0; i < frames; ++i) movie.insert(movie.end(), {0x40, 0x00});                        // ShowFrame
    movie.insert(movie.end(), {0x00, 0x00});                                                          // End
    // Once the body is complete, writes the total file length low byte first into bytes 4 to 7.
    // For 600 frames: 26 header bytes + 1200 + the 2-byte end tag = 1228.
    for (int i = 0; i < 4; ++i) movie[4 + i] = uint8_t(movie.size() >> (8 * i));
    return movie;
}

// The buttons work whatever the command mask hides (here: everything).
TEST_F(PlayerWindow, TransportButtonsDriveTheMovie) {
    // 600 frames at 12 fps last fifty seconds, which leaves time to pause and seek before the end.
    const std::string movie = dir_ + "long.swf";
    WriteAll(movie, LongMovie(600));
    // commandMask 0 hides every command, and the buttons must still work. positionMode 4 centres
    // the window, as in the size3 case.
    TPlayer player(Build("transport", R"({"showControlPanel": true, "commandMask": 0, "positionMode": 4})", movie));
    ASSERT_NE(player.window, nullptr);
    SetForegroundWindow(player.window);
    // Real clicks go to the foreground window, so the test waits until the player actually is the
    // foreground window.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == player.window; }, 5000));
    SendMouse(0, Middle(player.window));  // the first input after a window appears only moves the pointer into it
    Sleep(300);
    EXPECT_TRUE(player.FramesRead("1 / 600"));
    // The slider's maximum is the last zero-based frame: 600 - 1.
    EXPECT_EQ(SendMessageA(player.Control(ids::ProgressSlider), TBM_GETRANGEMAX, 0, 0), 599);
    // While stopped, only Play is shown. Play and Pause swap places as the movie starts and stops.
    EXPECT_TRUE(player.Shows(ids::Play));
    EXPECT_FALSE(player.Shows(ids::Pause));
    // Both lambdas need the two buttons to agree, so a moment where both or neither are visible
    // counts as neither state.
    auto playing = [&] { return player.Shows(ids::Pause) && !player.Shows(ids::Play); };
    auto stopped = [&] { return player.Shows(ids::Play) && !player.Shows(ids::Pause); };

    Click(player.Control(ids::Play));
    EXPECT_TRUE(WaitUntil(playing, 3000));
    // A position above 3 shows that frames really advance, not only that the button changed.
    EXPECT_TRUE(WaitUntil([&] { return player.SliderPosition() > 3; }, 5000)) << player.Text(ids::MovieFrames);

    Click(player.Control(ids::Pause));
    EXPECT_TRUE(WaitUntil(stopped, 3000));
    // Waiting one tick before the first reading lets any frame already under way land. Only a
    // counter still moving after the pause then makes the two readings differ.
    Sleep(kTick);
    const std::string paused = player.Text(ids::MovieFrames);
    Sleep(kTick);
    EXPECT_EQ(player.Text(ids::MovieFrames), paused);  // the counter and the slider stand still
    // The slider and the counter must show the same frame: position p stands for frame p + 1.
    EXPECT_EQ(std::to_string(player.SliderPosition() + 1) + " / 600", paused);

    // The steps run in order, each starting from the frame the previous step left. End goes to
    // 600, Back to 599, Rewind to 1, and Forward from there to 2.
    const std::pair<int, std::string> steps[] = {
        {ids::End, "600 / 600"}, {ids::Back, "599 / 600"}, {ids::Rewind, "1 / 600"}, {ids::Forward, "2 / 600"}};
    for (const auto& [button, frames] : steps) {
        Click(player.Control(button));
        EXPECT_TRUE(player.FramesRead(frames)) << player.Text(ids::MovieFrames);
        EXPECT_EQ(std::to_string(player.SliderPosition() + 1) + " / 600", frames);
    }

    Click(player.Control(ids::Play));
    EXPECT_TRUE(WaitUntil([&] { return player.SliderPosition() > 3; }, 5000));
    Click(player.Control(ids::Stop));  // back to the first frame, not playing
    EXPECT_TRUE(player.FramesRead("1 / 600"));
    // Stop must also bring the slider back to 0 and keep both controls there across a tick.
    EXPECT_TRUE(WaitUntil(stopped, 3000));
    Sleep(kTick);
    EXPECT_EQ(player.Text(ids::MovieFrames), "1 / 600");
    EXPECT_EQ(player.SliderPosition(), 0);

    // The sound buttons toggle like Play and Pause: clicking the visible one hides it and shows
    // the other.
    EXPECT_TRUE(player.Shows(ids::SoundOn));
    Click(player.Control(ids::SoundOn));
    EXPECT_TRUE(WaitUntil([&] { return player.Shows(ids::SoundOff) && !player.Shows(ids::SoundOn); }, 3000));
    Click(player.Control(ids::SoundOff));
    EXPECT_TRUE(WaitUntil([&] { return player.Shows(ids::SoundOn) && !player.Shows(ids::SoundOff); }, 3000));
    EXPECT_EQ(ClosePlayerAndWait(player.process), 0u);
}

// Played at start with Loop on, a short movie comes round to its first frames again.
TEST_F(PlayerWindow, LoopingMovieStartsAgain) {
    // The square movie has 50 frames at 31 fps, about 1.6 s per round, so each 8000 ms wait leaves
    // room for several rounds.
    TPlayer player(Build("loop", R"({"showControlPanel": true, "playAtStart": true, "loop": true})"));
    ASSERT_NE(player.window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return player.SliderPosition() >= 40; }, 8000));
    // Only a wrap back to the start can bring the position from 40 or more down below 20.
    EXPECT_TRUE(WaitUntil([&] { return player.SliderPosition() < 20; }, 8000));
    // Pause is still visible, so the movie keeps playing after it loops.
    EXPECT_TRUE(player.Shows(ids::Pause));
    EXPECT_EQ(ClosePlayerAndWait(player.process), 0u);
}

}  // namespace
