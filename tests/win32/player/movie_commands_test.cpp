// Movie commands and external resources against real files under Wine; the shell is replaced
// by a recorder so that nothing is actually opened.
#include "player/MovieCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace player {
namespace {

// An existing folder is reused, because a failing CreateDirectoryA is ignored. The trailing
// backslash lets names be appended directly.
std::string MakeTempFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + name + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Written in binary so the bytes come out unchanged. Nothing is written if the path cannot be
// opened.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class MovieCommandsTest : public ::testing::Test {
protected:
    // app is the exe folder, and app\fscommand is where exec may run programs. The other folders
    // and files lie outside it as targets to be refused. docs holds files of mixed extensions for
    // shellopen. Each file's content names its own relative path.
    void SetUp() override {
        root_ = MakeTempFolder("movie_commands_test");
        exeFolder_ = root_ + "app\\";
        for (const char* folder : {"app", "app\\fscommand", "app\\fscommand\\dir", "app\\fscommand2", "app\\images",
                                   "app2", "docs"})
            CreateDirectoryA((root_ + folder).c_str(), nullptr);
        for (const char* file : {"app\\fscommand\\tool.exe", "app\\fscommand\\x.exe", "app\\evil.exe",
                                 "app\\fscommand2\\evil.exe", "app2\\x.swf", "secret.txt", "docs\\readme.TXT",
                                 "docs\\setup.EXE", "docs\\page.hta", "docs\\notes.txt"})
            WriteFile(root_ + file, std::string("content of ") + file);
        // The explicit length of 10 keeps the bytes after the embedded zero, so the load check
        // also shows the file is read in binary and in full.
        WriteFile(exeFolder_ + "images\\pic.jpg", std::string("\xFF\xD8\x00picture", 10));
        // Never shown. It is the owner handed to the opener and the target of quit's WM_CLOSE.
        window_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(window_); }

    // Each call builds a fresh TMovieCommands with a recorder in place of the shell. The recorder
    // checks that the owner is window_ and stores each path it is asked to open.
    TMovieCommands Commands() {
        return TMovieCommands(exeFolder_, [this](HWND owner, const std::string& path) {
            EXPECT_EQ(owner, window_);
            opened_.push_back(path);
        });
    }

    // Clears the record first, so the result holds only what this one command opened.
    std::vector<std::string> Run(const std::wstring& command, const std::wstring& args) {
        opened_.clear();
        Commands().FSCommand(window_, command, args);
        return opened_;
    }

    // Removes every queued message for window_ and reports whether one was WM_CLOSE. Because it
    // removes them, a second call sees only newer messages.
    bool CloseWasPosted() {
        MSG message;
        bool closed = false;
        while (PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) closed |= message.message == WM_CLOSE;
        return closed;
    }

    std::string root_;
    std::string exeFolder_;
    HWND window_ = nullptr;
    std::vector<std::string> opened_;
};

using Opened = std::vector<std::string>;

TEST_F(MovieCommandsTest, ExecRunsProgramsOfTheRunFolderOnly) {
    const std::string run = exeFolder_ + "fscommand\\";
    EXPECT_EQ(Run(L"exec", L"tool.exe"), Opened{run + "tool.exe"});
    // Parent steps that go above the run folder stop at it, so this still names run\tool.exe. The
    // same rule sends the first three escapes below to files that do not exist there.
    EXPECT_EQ(Run(L"exec", L"../../tool.exe"), Opened{run + "tool.exe"});
    EXPECT_EQ(Run(L"exec", L"sub/../x.exe"), Opened{run + "x.exe"});
    // Every one of these must open nothing: absolute paths, a stream suffix, a trailing dot, a
    // folder, a missing file, an empty name, and a name with a non-ASCII last letter.
    for (const wchar_t* escape : {L"sub/../../evil.exe", L"a/../../fscommand2/evil.exe", L"x/../../../secret.txt",
                                  L"C:\\windows\\system32\\notepad.exe", L"tool.exe:stream", L"tool.exe.",
                                  L"dir", L"missing.exe", L"", L"../..", L"tool.ex\u0113"})
        EXPECT_EQ(Run(L"exec", escape), Opened{}) << std::string(escape, escape + wcslen(escape));
}

TEST_F(MovieCommandsTest, ShellOpenOpensDocumentsButNothingThatRunsCode) {
    const std::string docs = root_ + "docs\\";
    const std::wstring wideDocs(docs.begin(), docs.end());
    // shellopen takes absolute paths, and the check on extensions ignores case: readme.TXT opens,
    // while setup.EXE is refused.
    EXPECT_EQ(Run(L"shellopen", wideDocs + L"readme.TXT"), Opened{docs + "readme.TXT"});
    for (const wchar_t* name : {L"setup.EXE", L"setup.EXE.", L"page.hta", L"readme.TXT:x.exe", L"missing.txt", L""})
        EXPECT_EQ(Run(L"shellopen", wideDocs + name), Opened{}) << std::string(name, name + wcslen(name));
    EXPECT_EQ(Run(L"shellopen", wideDocs.substr(0, wideDocs.size() - 1)), Opened{});  // a folder
}

TEST_F(MovieCommandsTest, QuitClosesTheWindowAndNamesAreCaseSensitive) {
    // Names are compared exactly, so Quit and EXEC do nothing.
    Run(L"Quit", L"");
    Run(L"EXEC", L"tool.exe");
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(CloseWasPosted());
    Run(L"quit", L"");
    // quit posts WM_CLOSE rather than sending it, which is why it is found in the queue.
    EXPECT_TRUE(CloseWasPosted());
}

TEST_F(MovieCommandsTest, ExternalResourcesComeFromTheExeFolderOnly) {
    const TMovieCommands commands = Commands();
    std::vector<uint8_t> stream{1, 2, 3};
    // Paths are relative to the exe folder, not to fscommand, and a successful load replaces the
    // old contents.
    commands.LoadExternalResource("images/pic.jpg", stream);
    EXPECT_EQ(std::string(stream.begin(), stream.end()), std::string("\xFF\xD8\x00picture", 10));
    for (const char* refused : {"../secret.txt", "../app2/x.swf", "images", "missing.swf", "//server/share/x.swf",
                                "images/pic.jpg:stream"}) {
        // Filled with four bytes first, so an empty result shows a refusal clears the stream
        // rather than leaving it as it was.
        stream.assign(4, 9);
        commands.LoadExternalResource(refused, stream);
        EXPECT_TRUE(stream.empty()) << refused;
    }
    const std::string absolute = root_ + "secret.txt";
    commands.LoadExternalResource(absolute, stream);
    EXPECT_TRUE(stream.empty());
}

}  // namespace
}  // namespace player
