/*
 * Checks the path rules: CanonicalPath normalises absolute Windows paths, IsInsideFolder tests
 * containment, the two resolvers map a relative name under the fscommand or exe folder,
 * ShellOpenAllowed and ResolveShellOpenCommand screen what may be opened, and NarrowLosslessly
 * converts wide text. The resolvers learn about the disk only through a TPathProbe, which FakeDisk
 * answers from a fixed list. Each table pairs an input with its expected result, nullptr meaning
 * refused.
 */
#include "player/core/MoviePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace player {
namespace {

// Goes through unsigned char because std::toupper is undefined for negative values, which bytes
// above 127 become in a signed char.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A disk of a few files and folders; names compare without regard to case, as on Windows.
class FakeDisk {
public:
    // Folders go in after files, so a path given in both lists counts as a Folder.
    FakeDisk(std::initializer_list<std::string> files, std::initializer_list<std::string> folders) {
        for (const auto& f : files) entries_[Upper(f)] = TPathKind::RegularFile;
        for (const auto& f : folders) entries_[Upper(f)] = TPathKind::Folder;
    }
    // The probe captures this, so the FakeDisk must outlive every call through it; unlisted paths
    // report Missing.
    TPathProbe Probe() const {
        return [this](const std::string& path) {
            auto found = entries_.find(Upper(path));
            return found == entries_.end() ? TPathKind::Missing : found->second;
        };
    }

private:
    std::map<std::string, TPathKind> entries_;
};

const std::string kExeFolder = "C:\\Games\\Demo\\";

struct PathCase {
    const char* input;
    const char* expected;  // nullptr: refused
};

// ASSERT_TRUE leaves only this helper before the dereference, so the calling loop goes on with the
// next case.
void ExpectResolved(const std::optional<std::string>& result, const PathCase& c) {
    if (c.expected) {
        ASSERT_TRUE(result.has_value()) << c.input;
        EXPECT_EQ(*result, c.expected) << c.input;
    } else {
        EXPECT_FALSE(result.has_value()) << c.input << " gave " << result.value_or("");
    }
}

// Only a drive with a root or a UNC server and share passes; ".." never climbs past either, and a
// trailing separator goes, so "C:\" becomes "C:". Names Windows would silently change, such as
// those with trailing dots or spaces, a "..." component or a stream suffix, are refused.
TEST(CanonicalPath, CollapsesDotsAndSeparatorsAndRefusesWhatWindowsWouldRename) {
    const PathCase cases[] = {
        {"C:\\a\\b\\..\\c", "C:\\a\\c"},
        {"C:/a//./b/", "C:\\a\\b"},
        {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\b"},
        {"C:\\", "C:"},
        {"C:\\..", nullptr},                     // above the root
        {"\\\\server\\share\\..\\x", nullptr},   // above the share
        {"C:relative", nullptr},                 // drive-relative
        {"relative\\x", nullptr},
        {"\\\\?\\C:\\x", nullptr},               // device namespace
        {"C:\\a\\...\\x", nullptr},
        {"C:\\a\\tool.exe.", nullptr},
        {"C:\\a\\tool.exe ", nullptr},
        {"C:\\a\\file.txt:stream", nullptr},
    };
    for (const auto& c : cases) ExpectResolved(CanonicalPath(c.input), c);
    // Length 6 keeps the NUL inside the string, and such a path is refused rather than cut at it.
    EXPECT_FALSE(CanonicalPath(std::string("C:\\a\0b", 6)).has_value());
}

// The match must end on a separator, so fscommand2 is outside fscommand, and a folder is never
// inside itself.
TEST(IsInsideFolder, IgnoresCaseAndNeedsAFolderBoundary) {
    EXPECT_TRUE(IsInsideFolder("C:\\App\\FSCOMMAND\\x.exe", "c:\\app\\fscommand"));
    EXPECT_FALSE(IsInsideFolder("C:\\app\\fscommand2\\x.exe", "C:\\app\\fscommand"));
    EXPECT_FALSE(IsInsideFolder("C:\\app\\fscommand", "C:\\app\\fscommand"));
    EXPECT_FALSE(IsInsideFolder("C:\\app\\fscommand\\", "C:\\app\\fscommand"));
}

// Names resolve under kExeFolder's fscommand folder and must still be under it, compared without
// case, after ".." is applied, so "a/../../FSCOMMAND/x.exe" passes and keeps the caller's casing.
// Any ':' refuses, and the probe must answer RegularFile. A name left empty after its leading dots
// and separators are stripped is refused.
TEST(ExecCommand, RunsOnlyRegularFilesInsideTheRunFolder) {
    const FakeDisk disk({kExeFolder + "fscommand\\tool.exe", kExeFolder + "fscommand\\x.exe",
                         kExeFolder + "fscommand\\sub\\y.exe", kExeFolder + "evil.exe",
                         kExeFolder + "fscommand2\\evil.exe", "C:\\Windows\\system32\\calc.exe"},
                        {kExeFolder + "fscommand\\dir"});
    const PathCase cases[] = {
        {"tool.exe", "C:\\Games\\Demo\\fscommand\\tool.exe"},
        {"../../tool.exe", "C:\\Games\\Demo\\fscommand\\tool.exe"},  // leading dots and slashes go
        {"\\/.\\tool.exe", "C:\\Games\\Demo\\fscommand\\tool.exe"},
        {"sub/../x.exe", "C:\\Games\\Demo\\fscommand\\x.exe"},        // inner dots stay, and stay inside
        {"sub\\y.exe", "C:\\Games\\Demo\\fscommand\\sub\\y.exe"},
        {"a/../../FSCOMMAND/x.exe", "C:\\Games\\Demo\\FSCOMMAND\\x.exe"},
        {"", nullptr},
        {"./../\\", nullptr},
        {"sub/../../evil.exe", nullptr},                              // escapes to the exe folder
        {"x/../../../../Windows/system32/calc.exe", nullptr},
        {"a/../../fscommand2/evil.exe", nullptr},                     // a sibling sharing the prefix
        {"C:\\Windows\\system32\\calc.exe", nullptr},                 // ":" refused
        {"tool.exe:stream", nullptr},
        {"x/.../tool.exe", nullptr},
        {"tool.exe.", nullptr},
        {"dir", nullptr},                                             // a folder is not a program
        {"missing.exe", nullptr},
    };
    for (const auto& c : cases) ExpectResolved(ResolveExecCommand(kExeFolder, c.input, disk.Probe()), c);
}

// The base is kExeFolder itself, and one leading separator means that folder. A leading ".." is
// not stripped as it is for exec commands, so "../secret.txt" escapes and is refused, as are drive
// and UNC forms in either slash style.
TEST(ExternalResource, ServesOnlyRegularFilesInsideTheExeFolder) {
    const FakeDisk disk({kExeFolder + "images\\pic.jpg", kExeFolder + "movie.swf", "C:\\Games\\secret.txt",
                         "C:\\Games\\Demo2\\x.swf", "\\\\server\\share\\x.swf"},
                        {kExeFolder + "images"});
    const PathCase cases[] = {
        {"images/pic.jpg", "C:\\Games\\Demo\\images\\pic.jpg"},
        {"images\\pic.jpg", "C:\\Games\\Demo\\images\\pic.jpg"},
        {"./images/../movie.swf", "C:\\Games\\Demo\\movie.swf"},
        {"\\movie.swf", "C:\\Games\\Demo\\movie.swf"},
        {"../secret.txt", nullptr},
        {"images/../../secret.txt", nullptr},
        {"../Demo2/x.swf", nullptr},                                  // a sibling sharing the prefix
        {"C:/Games/secret.txt", nullptr},
        {"//server/share/x.swf", nullptr},
        {"\\\\server\\share\\x.swf", nullptr},
        {"movie.swf:stream", nullptr},
        {"movie.swf.", nullptr},
        {"images", nullptr},                                          // a folder is not a resource
        {"", nullptr},
        {"missing.swf", nullptr},
    };
    for (const auto& c : cases) ExpectResolved(ResolveExternalResource(kExeFolder, c.input, disk.Probe()), c);
}

// Only the last component's extension counts, judged after trailing dots and spaces drop and "."
// and ".." resolve, so "docs/setup.exe/x/.." counts as setup.exe. A ':' passes only as a drive
// prefix, as in "C:readme.txt".
TEST(ShellOpen, RefusesExtensionsThatRunCode) {
    struct Case {
        const char* path;
        bool allowed;
    };
    const Case cases[] = {
        {"readme.TXT", true},
        {"C:\\docs\\readme.txt", true},
        {"C:readme.txt", true},
        {"archive.tar.gz", true},
        {"noextension", true},
        {"setup.exe\\readme.txt", true},   // the extension is the file name's, not a folder's
        {"setup.EXE", false},
        {"a.com", false}, {"a.bat", false}, {"a.cmd", false}, {"a.pif", false}, {"a.scr", false},
        {"a.lnk", false}, {"a.vbs", false}, {"a.vbe", false}, {"a.js", false}, {"a.jse", false},
        {"a.wsf", false}, {"a.wsh", false}, {"a.hta", false},
        {"setup.exe.", false},             // Windows drops trailing dots and spaces
        {"setup.exe . . ", false},
        {"C:\\docs\\setup.exe\\.", false},  // the system resolves "." and ".." first
        {"docs/setup.exe/x/..", false},
        {"..\\docs\\readme.txt", true},
        {"C:\\docs\\readme.txt\\...", false},
        {"docs/setup.exe", false},
        {"C:setup.exe", false},
        {"C:\\docs\\readme.txt:evil.exe", false},  // a stream of a file
        {"readme.txt:x", false},
        {"http://host/readme.txt", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShellOpenAllowed(c.path), c.allowed) << c.path;
    // Length 14 keeps the NUL; cut there, this string would name setup.exe.
    EXPECT_FALSE(ShellOpenAllowed(std::string("setup.exe\0.txt", 14)));
}

// The argument returns exactly as given once ShellOpenAllowed passes and the probe reports a
// regular file; a folder named notes.txt fails the second test.
TEST(ShellOpen, OpensTheArgumentUnchangedOnlyWhenItIsARegularFile) {
    const FakeDisk disk({"C:\\docs\\readme.TXT", "relative.txt", "C:\\docs\\setup.exe"}, {"C:\\docs\\notes.txt"});
    EXPECT_EQ(ResolveShellOpenCommand("C:\\docs\\readme.TXT", disk.Probe()), "C:\\docs\\readme.TXT");
    EXPECT_EQ(ResolveShellOpenCommand("relative.txt", disk.Probe()), "relative.txt");
    EXPECT_FALSE(ResolveShellOpenCommand("C:\\docs\\notes.txt", disk.Probe()));  // a folder
    EXPECT_FALSE(ResolveShellOpenCommand("C:\\docs\\missing.txt", disk.Probe()));
    EXPECT_FALSE(ResolveShellOpenCommand("C:\\docs\\setup.exe", disk.Probe()));
}

// A code page of the first 256 code points that, like the system's, maps a few other
// characters to look-alikes unless told not to.
std::optional<std::string> NarrowBestFit(const std::wstring& text) {
    // Below 256 a code point is its own byte; U+0101 becomes the look-alike 'a'; anything else is
    // unmappable.
    std::string narrow;
    for (wchar_t c : text) {
        if (c < 256) narrow += static_cast<char>(c);
        else if (c == 0x0101) narrow += 'a';  // a with macron
        else return std::nullopt;
    }
    return narrow;
}

// Each byte becomes the code point of the same value, so a substituted 'a' does not come back as
// the original character.
std::wstring Widen(const std::string& text) {
    std::wstring wide;
    for (unsigned char c : text) wide += static_cast<wchar_t>(c);
    return wide;
}

// U+0101 narrows to 'a', which widens to L"a" rather than the input, so that text is refused;
// unmappable text and an embedded NUL are refused too.
TEST(NarrowLosslessly, RefusesLookAlikesUnmappableTextAndNuls) {
    EXPECT_EQ(NarrowLosslessly(L"readme.txt", NarrowBestFit, Widen), "readme.txt");
    EXPECT_EQ(NarrowLosslessly(L"caf\u00e9.txt", NarrowBestFit, Widen), "caf\xe9.txt");
    EXPECT_FALSE(NarrowLosslessly(L"\u0101.exe", NarrowBestFit, Widen));    // would become a.exe
    EXPECT_FALSE(NarrowLosslessly(L"\u4e2d.txt", NarrowBestFit, Widen));    // no such character
    EXPECT_FALSE(NarrowLosslessly(std::wstring(L"a.exe\0.txt", 10), NarrowBestFit, Widen));
}

}  // namespace
}  // namespace player
