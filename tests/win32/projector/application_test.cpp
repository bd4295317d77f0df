// The application layer in this process: boxes go through the one message-box route.
#include "app/win32/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ProjectorState.h"
#include "app/win32/ChainReader.h"
#include "app/win32/MessageBoxes.h"
#include "tests/fixtures/ImageFiles.h"

namespace app {
namespace {

struct TShownBox { HWND owner; std::string text, caption; UINT flags; };
TShownBox lastBox;

// Takes the place of the real box: keeps its arguments in lastBox and answers IDOK, so no dialog
// blocks the run.
int RecordBox(HWND owner, const char* text, const char* caption, UINT flags) {
    lastBox = {owner, text, caption, flags};
    return IDOK;
}

class ApplicationLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous handler is kept for TearDown. Initialize runs before each test on the same
        // Application() object.
        previous_ = SetMessageBoxHandler(RecordBox);
        Application().Initialize(GetModuleHandleA(nullptr));
    }
    void TearDown() override { SetMessageBoxHandler(previous_); }

    TMessageBoxHandler previous_ = nullptr;
};

TEST_F(ApplicationLayer, ErrorsAreShownOverTheApplicationWindowUnderItsTitle) {
    TApplication& application = Application();
    EXPECT_EQ(application.Title(), "projector_run_tests");  // the executable's name
    application.SetTitle("Orvella Flash player");
    char caption[64] = {};
    GetWindowTextA(application.Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Orvella Flash player");

    // The error must take the route through the handler, owned by the application window and
    // captioned with its current title.
    application.HandleException(std::runtime_error("zlib decompression error: incorrect header check"));
    EXPECT_EQ(lastBox.owner, application.Handle());
    EXPECT_EQ(lastBox.text, "zlib decompression error: incorrect header check");
    EXPECT_EQ(lastBox.caption, "Orvella Flash player");
    EXPECT_EQ(lastBox.flags, UINT(MB_OK | MB_ICONERROR));
}

// With no main window, Run has nothing to wait for, and the application window stays hidden.
TEST_F(ApplicationLayer, RunReturnsAtOnceWithoutAMainWindow) {
    ASSERT_EQ(Application().MainWindow(), nullptr);
    Application().Run();
    EXPECT_FALSE(IsWindowVisible(Application().Handle()));
}

TEST(PathParts, FolderKeepsItsSeparator) {
    // FolderOf keeps the trailing separator for backslashes and forward slashes alike. A bare name
    // has an empty folder and is its own file name.
    EXPECT_EQ(FolderOf("C:\\games\\movie.exe"), "C:\\games\\");
    EXPECT_EQ(FileNameOf("C:\\games\\movie.exe"), "movie.exe");
    EXPECT_EQ(FolderOf("Z:/tmp/x.exe"), "Z:/tmp/");
    EXPECT_EQ(FolderOf("movie.exe"), "");
    EXPECT_EQ(FileNameOf("movie.exe"), "movie.exe");
}

// The chain reader in this process: each block leaves its mark where the player
// reads it (settings and extra record in the projector's state, the cursor in slot 1).
TEST_F(ApplicationLayer, SettingsCursorAndExtraRecordBlocksAreApplied) {
    TPlayerSettings settings;
    settings.title = "Pinned title";
    settings.loop = true;
    settings.windowWidth = 640;
    TSettingsRecord record{};
    std::string badKey;
    ASSERT_TRUE(EncodeSettings(settings, record, badKey)) << badKey;
    std::vector<uint8_t> extra(kExtraRecordSize);
    // Each byte differs from its neighbours, so a shifted or truncated copy would not compare
    // equal.
    for (size_t i = 0; i < extra.size(); ++i) extra[i] = static_cast<uint8_t>(0xA0 + i);

    std::vector<uint8_t> file(64, 0);  // stands in for the player program
    ASSERT_TRUE(AppendBlock(file, btSettings, record));
    ASSERT_TRUE(AppendBlock(file, btCursor, fixtures::CursorFile()));
    ASSERT_TRUE(AppendBlock(file, btExtraRecord, extra));
    ASSERT_TRUE(AppendMovieAndTrailer(file, std::vector<uint8_t>{'F', 'W', 'S', 1}));
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // The chain is written to the temp folder through the wide API, then read back from that path.
    const std::wstring path = std::wstring(folder) + L"chain_blocks_applied.exe";
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    CloseHandle(out);

    // The state and cursor slot 1 are cleared first, so the checks pass only if ReadBlockChain set
    // them.
    ProjectorState() = TProjectorState{};
    Application().SetCursor(1, nullptr);
    TStartupObjects objects;
    EXPECT_EQ(ReadBlockChain(path, objects), TChainOutcome::Continue);
    // The file is deleted before any expectation about its contents, and EXPECT failures do not
    // stop the test.
    DeleteFileW(path.c_str());
    EXPECT_EQ(ProjectorState().settings, record);
    EXPECT_EQ(DecodeSettings(ProjectorState().settings).title, "Pinned title");
    // Only the first extra.size() bytes of the state's record are compared.
    EXPECT_TRUE(std::equal(extra.begin(), extra.end(), ProjectorState().extraRecord.begin()));
    EXPECT_NE(Application().Cursor(1), nullptr);
}

}  // namespace
}  // namespace app
