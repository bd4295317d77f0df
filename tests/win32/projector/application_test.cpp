// The application layer in this process: boxes go through the one message-box route.
#include "app/win32/Application.h"

#include <gtest/gtest.h>

#include <string>

#include "app/win32/MessageBoxes.h"

namespace app {
namespace {

struct TShownBox { HWND owner; std::string text, caption; UINT flags; };
TShownBox lastBox;

int RecordBox(HWND owner, const char* text, const char* caption, UINT flags) {
    lastBox = {owner, text, caption, flags};
    return IDOK;
}

class ApplicationLayer : public ::testing::Test {
protected:
    void SetUp() override {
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

    application.HandleException(std::runtime_error("zlib decompression error: incorrect header check"));
    EXPECT_EQ(lastBox.owner, application.Handle());
    EXPECT_EQ(lastBox.text, "zlib decompression error: incorrect header check");
    EXPECT_EQ(lastBox.caption, "Orvella Flash player");
    EXPECT_EQ(lastBox.flags, UINT(MB_OK | MB_ICONERROR));
}

TEST_F(ApplicationLayer, RunReturnsAtOnceWithoutAMainWindow) {
    ASSERT_EQ(Application().MainWindow(), nullptr);
    Application().Run();
    EXPECT_FALSE(IsWindowVisible(Application().Handle()));
}

TEST(PathParts, FolderKeepsItsSeparator) {
    EXPECT_EQ(FolderOf("C:\\games\\movie.exe"), "C:\\games\\");
    EXPECT_EQ(FileNameOf("C:\\games\\movie.exe"), "movie.exe");
    EXPECT_EQ(FolderOf("Z:/tmp/x.exe"), "Z:/tmp/");
    EXPECT_EQ(FolderOf("movie.exe"), "");
    EXPECT_EQ(FileNameOf("movie.exe"), "movie.exe");
}

}  // namespace
}  // namespace app
