// Starts the real projector executable with appended blocks and watches its windows
// and message boxes from outside, as a user would see them.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/BlockChain.h"
#include "app/RuntimeCode.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/fixtures/JpegFixture.h"
#include "tests/win32/RuntimeRegistration.h"
#include "tests/win32/projector/ProjectorHarness.h"

namespace {

using namespace harness;
using Clock = std::chrono::steady_clock;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A plain SWF 6 movie of one empty frame.
Bytes TinyMovie() {
    return {'F', 'W', 'S', 6, 25, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
}

struct TBlock { uint32_t type; Bytes payload; };

HWND WaitForBox(DWORD processId, const std::string& caption) { return WaitForWindow(processId, "#32770", &caption); }

std::string BoxText(HWND box) {
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

class ProjectorRun : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        dir_ = std::string(temp) + "projector_run_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               "\\";
        RemoveFolder();
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    void TearDown() override { RemoveFolder(); }

    // Files of the test folder, by name.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((dir_ + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(data.cFileName);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }

    // A copy of the player with the blocks (in file order), the movie and the trailer.
    std::string MakeProjector(const std::string& name, const std::vector<TBlock>& blocks) const {
        Bytes file = ReadAll(PROJECTOR_EXE);
        EXPECT_GT(file.size(), 1000u) << PROJECTOR_EXE;
        for (const TBlock& block : blocks) EXPECT_TRUE(app::AppendBlock(file, block.type, block.payload));
        EXPECT_TRUE(app::AppendMovieAndTrailer(file, TinyMovie()));
        const std::string path = dir_ + name;
        WriteAll(path, file);
        return path;
    }

    std::string dir_;

private:
    // The warning block shows only when no runtime is registered: every test runs
    // without one, whatever the prefix holds, and the registration is put back.
    const fixtures::TRuntimeRegistration noRuntime_{std::nullopt};

    void RemoveFolder() const {
        for (const std::string& name : Files()) DeleteFileA((dir_ + name).c_str());
        RemoveDirectoryA(dir_.c_str());
    }
};

// No settings, no movie: the designed window under the program's default title.
TEST_F(ProjectorRun, TemplateWithNothingAppendedShowsTheDesignedWindow) {
    const std::string exe = dir_ + "bare.exe";
    ASSERT_TRUE(CopyFileA(PROJECTOR_EXE, exe.c_str(), FALSE));
    TProcess projector(exe);
    ASSERT_TRUE(projector.Started());
    const std::string caption = "Tarlen Flash Player";
    ASSERT_NE(WaitForWindow(projector.Id(), "TfrmPlr", &caption), nullptr);
    HWND application = FindWindowOf(projector.Id(), "TApplication", nullptr, true);
    ASSERT_NE(application, nullptr);
    char title[64] = {};
    GetWindowTextA(application, title, sizeof title);
    EXPECT_STREQ(title, "Orvella Flash player");
    EXPECT_EQ(ClosePlayerAndWait(projector), 0u);
}

TEST_F(ProjectorRun, SplashIsShownCentredOnTopThenRemoved) {
    const std::string exe = MakeProjector("splash.exe", {{app::btSplash, fixtures::SolidJpeg(120, 60, 220, 20, 30)}});
    TProcess projector(exe);
    ASSERT_TRUE(projector.Started());
    HWND splash = WaitForWindow(projector.Id(), "TfrmSplash");
    ASSERT_NE(splash, nullptr);
    const auto shown = Clock::now();

    RECT client{}, frame{};
    GetClientRect(splash, &client);
    GetWindowRect(splash, &frame);
    EXPECT_EQ(client.right, 447);
    EXPECT_EQ(client.bottom, 252);
    EXPECT_EQ(frame.right - frame.left, 447);  // no border
    EXPECT_TRUE(GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    // The picture is painted unscaled in the middle; the rest is the window's background.
    auto pixel = [&](int x, int y) {
        HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, frame.left + x, frame.top + y);
        ReleaseDC(nullptr, screen);
        return colour;
    };
    auto looksLike = [](COLORREF c, int r, int g, int b) {
        return std::abs(GetRValue(c) - r) <= 8 && std::abs(GetGValue(c) - g) <= 8 && std::abs(GetBValue(c) - b) <= 8;
    };
    EXPECT_TRUE(WaitUntil([&] { return looksLike(pixel(223, 126), 220, 20, 30); }, 2000)) << std::hex << pixel(223, 126);
    EXPECT_TRUE(looksLike(pixel(223 - 58, 126 - 28), 220, 20, 30)) << std::hex << pixel(223 - 58, 126 - 28);
    EXPECT_EQ(pixel(223 + 65, 126), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixel(223, 126 - 35), GetSysColor(COLOR_BTNFACE));

    // Shown for 3 s after the last block: the window is seen within a poll of its
    // creation, and its end within a poll plus the time a busy machine adds.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(splash); }));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - shown).count();
    EXPECT_GE(elapsed, 2900);
    EXPECT_LE(elapsed, 6000);
    EXPECT_EQ(ClosePlayerAndWait(projector), 0u);
}

TEST_F(ProjectorRun, SecondInstanceIsRefusedWhileTheFirstStarts) {
    const std::string exe = MakeProjector("twice.exe", {{app::btSplash, fixtures::SolidJpeg(16, 16, 0, 0, 255)}});
    TProcess first(exe);
    ASSERT_TRUE(first.Started());
    ASSERT_NE(WaitForWindow(first.Id(), "TfrmSplash"), nullptr);

    TProcess second(exe);
    ASSERT_TRUE(second.Started());
    HWND box = WaitForBox(second.Id(), "Information");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "One instance of Flash player already exists");
    EXPECT_EQ(FindWindowOf(second.Id(), "TfrmSplash"), nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_EQ(ClosePlayerAndWait(first), 0u);
}

TEST_F(ProjectorRun, WarningWithoutRuntimeEndsBeforeTheBlocksInFrontOfIt) {
    const std::string warning = "No Flash player is installed.\r\nPlease install it.";
    const std::string exe = MakeProjector("warning.exe", {{app::btSplash, fixtures::SolidJpeg(16, 16, 0, 255, 0)},
                                                          {app::btRuntimeWarning, Text(warning)},
                                                          {app::btExtraRecord, Bytes(24, 1)}});
    TProcess projector(exe);
    ASSERT_TRUE(projector.Started());
    HWND box = WaitForBox(projector.Id(), "Warning!");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), warning);
    EXPECT_EQ(FindWindowOf(projector.Id(), "TfrmSplash"), nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(projector.WaitForExit(), 0u);
}

TEST_F(ProjectorRun, CursorBlockLeavesNoFileBehindAndKeepsTheUsersTempCur) {
    const std::string exe = MakeProjector("cursor.exe", {{app::btCursor, fixtures::CursorFile()}});
    {
        TProcess projector(exe);
        ASSERT_TRUE(projector.Started());
        EXPECT_EQ(ClosePlayerAndWait(projector), 0u);
        EXPECT_EQ(Files(), (std::set<std::string>{"cursor.exe"}));
    }
    const Bytes mine = Text("the user's own cursor");
    WriteAll(dir_ + "temp.cur", mine);
    TProcess projector(exe);
    ASSERT_TRUE(projector.Started());
    EXPECT_EQ(ClosePlayerAndWait(projector), 0u);
    EXPECT_EQ(Files(), (std::set<std::string>{"cursor.exe", "temp.cur"}));
    EXPECT_EQ(ReadAll(dir_ + "temp.cur"), mine);
}

// Blocks apply from the movie backwards: a valid icon behind the warning block is
// applied (a damaged one would end with an error box) before the warning, whose box
// the hidden application window owns.
TEST_F(ProjectorRun, IconBehindTheWarningIsAppliedFirst) {
    const std::string exe =
        MakeProjector("icon.exe", {{app::btRuntimeWarning, Text("w")}, {app::btIcon, fixtures::IconFile()}});
    TProcess projector(exe);
    ASSERT_TRUE(projector.Started());
    HWND box = WaitForBox(projector.Id(), "Warning!");
    ASSERT_NE(box, nullptr);
    HWND application = FindWindowOf(projector.Id(), "TApplication", nullptr, true);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), application);
    char title[64] = {};
    GetWindowTextA(application, title, sizeof title);
    EXPECT_STREQ(title, "icon");  // the executable's name until the chain is through
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(projector.WaitForExit(), 0u);
}

// A small runtime code block that would unpack beyond the limit.
Bytes HugeRuntimeCode() {
    Bytes compressed;
    EXPECT_TRUE(app::DeflateRuntimeCode(Bytes(app::kMaxRuntimeCodeSize + 1), compressed));
    return compressed;
}

// Blocks that cannot be applied end the start-up with a box naming the problem
// (caption: the application title, still the executable's name) and exit code 1.
TEST_F(ProjectorRun, DamagedBlocksEndWithAnErrorBox) {
    struct Case { std::string name; TBlock block; std::string message; };
    const std::vector<Case> cases = {
        {"runtime", {app::btRuntimeCode, Text("not a zlib stream")}, "zlib decompression error"},
        {"icon", {app::btIcon, Text("not an icon")}, "Invalid icon in the icon block"},
        {"splash", {app::btSplash, Text("not a picture")}, "JPEG error in the splash block"},
        {"huge", {app::btRuntimeCode, HugeRuntimeCode()}, "The runtime code block unpacks to more than 64 MiB"},
    };
    for (const Case& c : cases) {
        TProcess projector(MakeProjector(c.name + ".exe", {c.block}));
        ASSERT_TRUE(projector.Started());
        HWND box = WaitForBox(projector.Id(), c.name);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_NE(BoxText(box).find(c.message), std::string::npos) << BoxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(projector.WaitForExit(), 1u) << c.name;
    }
}

// A projector in a folder whose name the 8-bit code page cannot write still reads
// its own blocks: the warning block is applied and shown.
TEST_F(ProjectorRun, FolderNameOutsideTheCodePageStillReadsTheChain) {
    const std::string built = MakeProjector("wide.exe", {{app::btRuntimeWarning, Text("found")}});
    std::wstring folder(built.begin(), built.end() - static_cast<std::ptrdiff_t>(std::string("wide.exe").size()));
    folder += L"\u65E5\u672C\u0416";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring exe = folder + L"\\wide.exe";
    struct TCleanup {
        std::wstring folder, exe;
        ~TCleanup() {
            DeleteFileW(exe.c_str());
            RemoveDirectoryW(folder.c_str());
        }
    } cleanup{folder, exe};
    ASSERT_TRUE(MoveFileW(std::wstring(built.begin(), built.end()).c_str(), exe.c_str()));
    char narrow[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
    ASSERT_NE(std::string(narrow).find('?'), std::string::npos) << "the folder name fits the code page";

    TProcess projector(exe);
    ASSERT_TRUE(projector.Started());
    HWND box = WaitForBox(projector.Id(), "Warning!");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "found");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(projector.WaitForExit(), 0u);
}

}  // namespace
