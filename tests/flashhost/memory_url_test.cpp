// In-memory URLs: the paths the content manager invents, how requests for them are recognised,
// and how registered entries are matched.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "flashhost/MemoryURL.h"

namespace {

using memoryurl::ParseMemoryURL;
using memoryurl::TMemoryURL;

// This is the folder name ParseMemoryURL looks for. It must match exactly, as the lower-case row
// below shows.
const std::string kMarker = "46A10F369771449587DE913EFC0A258C";

TEST(MemoryURL, PathsCarryTheMarkerTheIdAndTheMovieName) {
    // A memory path is built from the drive folder, the marker, the decimal id and a fixed movie
    // file name, all joined with backslashes.
    EXPECT_EQ(memoryurl::MemoryPath(1),
              "Z:\\FromMemory\\46A10F369771449587DE913EFC0A258C\\1\\E4ED7C01D28A43418DBF2CB92CC35E56.swf");
    // Parsing a generated path gives back its id and, as the relative part, the movie file name.
    EXPECT_EQ(ParseMemoryURL(memoryurl::MemoryPath(27)), (TMemoryURL{27, "E4ED7C01D28A43418DBF2CB92CC35E56.swf"}));
}

TEST(MemoryURL, ResetURLIsTheMarkerLessItsLastCharacterAndNeverInMemory) {
    // The reset URL drops the marker's last character, so it can never contain the whole marker
    // and is never parsed or matched as in-memory.
    EXPECT_EQ(memoryurl::ResetURL(), "file://46A10F369771449587DE913EFC0A258");
    EXPECT_EQ(ParseMemoryURL(memoryurl::ResetURL()), std::nullopt);
    EXPECT_FALSE(memoryurl::SameURL(memoryurl::ResetURL(), memoryurl::MemoryPath(1)));
}

TEST(MemoryURL, ParsesWhatFollowsTheMarker) {
    struct Case {
        std::string url;
        std::optional<TMemoryURL> expected;
    };
    // Forward slashes and backslashes are both accepted as separators, and the relative part
    // always comes back with forward slashes. A doubled slash after the id keeps a leading slash
    // ("/lead.swf"). The largest id accepted is 2147483647; one more is refused, so ids fit a
    // signed 32-bit value.
    const Case cases[] = {
        {"file:///Z:/FromMemory/" + kMarker + "/2/img/a.jpg", TMemoryURL{2, "img/a.jpg"}},
        {"Z:\\FromMemory\\" + kMarker + "\\2\\img\\a.jpg", TMemoryURL{2, "img/a.jpg"}},
        {kMarker + "\\15/", TMemoryURL{15, ""}},
        {kMarker + "/3//lead.swf", TMemoryURL{3, "/lead.swf"}},
        {kMarker + "/2147483647/x", TMemoryURL{2147483647, "x"}},
        // Not in memory: no marker, marker in other case, nothing or no "/" after the id.
        {"http://example.org/movie.swf", std::nullopt},
        {"z:\\frommemory\\46a10f369771449587de913efc0a258c\\1\\m.swf", std::nullopt},
        {kMarker, std::nullopt},
        {kMarker + "/", std::nullopt},
        {kMarker + "/12", std::nullopt},
        {kMarker + "05/m.swf", std::nullopt},  // the marker is a whole folder name
        // Ids that are not decimal numbers of 32 bits are not in-memory URLs either.
        {kMarker + "/abc/m.swf", std::nullopt},
        {kMarker + "//m.swf", std::nullopt},
        {kMarker + "/-1/m.swf", std::nullopt},
        {kMarker + "/ 1/m.swf", std::nullopt},
        {kMarker + "/1x/m.swf", std::nullopt},
        {kMarker + "/2147483648/m.swf", std::nullopt},
        {kMarker + "/99999999999999999999/m.swf", std::nullopt},
    };
    // Streaming the URL names the failing case in the report.
    for (const Case& c : cases) EXPECT_EQ(ParseMemoryURL(c.url), c.expected) << c.url;
}

TEST(MemoryURL, SameURLMatchesInMemoryURLsByIdAndRelativePart) {
    const std::string slashes = "Z:/FromMemory/" + kMarker + "/2/img/a.jpg";
    const std::string backslashes = "Z:\\FromMemory\\" + kMarker + "\\2\\img\\a.jpg";
    EXPECT_TRUE(memoryurl::SameURL(slashes, backslashes));
    EXPECT_TRUE(memoryurl::SameURL("file:///" + slashes, backslashes));  // only the part after the marker counts
    EXPECT_FALSE(memoryurl::SameURL(slashes, "Z:/FromMemory/" + kMarker + "/3/img/a.jpg"));
    // Relative parts compare case-sensitively, so a.jpg and A.jpg differ.
    EXPECT_FALSE(memoryurl::SameURL(slashes, "Z:/FromMemory/" + kMarker + "/2/img/A.jpg"));
    EXPECT_FALSE(memoryurl::SameURL(slashes, "img/a.jpg"));
    // URLs without the marker are compared as plain strings, case included.
    EXPECT_TRUE(memoryurl::SameURL("http://a/b", "http://a/b"));
    EXPECT_FALSE(memoryurl::SameURL("http://a/b", "HTTP://a/b"));
}

TEST(MemoryURL, JoinBaseUsesTheCurrentDirectoryWhenTheBaseIsEmpty) {
    // When the base is empty, the current directory is used in its place. The last argument is the
    // separator that every slash and backslash in the result is turned into.
    EXPECT_EQ(memoryurl::JoinBase("C:\\movies", "C:\\cwd", "img/a.jpg", '/'), "C:/movies/img/a.jpg");
    EXPECT_EQ(memoryurl::JoinBase("", "C:\\cwd", "img/a.jpg", '/'), "C:/cwd/img/a.jpg");
    // Every slash is converted, the scheme's "//" included, which gives "http:\\\\".
    EXPECT_EQ(memoryurl::JoinBase("http://host/dir", "C:\\cwd", "img\\a.jpg", '\\'), "http:\\\\host\\dir\\img\\a.jpg");
}

}  // namespace
