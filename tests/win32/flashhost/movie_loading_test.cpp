// The Flash control's Movie setter and movie information under Wine, over the reference runtime:
// movie files are read by extension, projector files are loaded from their embedded movie, and
// damaged projector trailers are ignored.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "flashhost/MemoryURL.h"
#include "tests/flashhost/MovieFixtures.h"
#include "tests/win32/flashhost/HostedControl.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each char becomes one wchar_t, so only ASCII text converts faithfully.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Narrows the movie string back by truncating each wchar_t, then asks whether it is a memory URL.
// That would mean the runtime was handed the embedded movie from memory rather than the file path.
bool InMemory(const std::wstring& movie) {
    return memoryurl::ParseMemoryURL(std::string(movie.begin(), movie.end())).has_value();
}

class MovieLoading : public fixtures::TWithReferenceRuntime {};

TEST_F(MovieLoading, TheMovieSetterReadsFilesByTheirExtension) {
    fixtures::TTemporaryFolder folder("movie-setter");
    // XMax 2000 gives a width of 2000 / 20 = 100, the width expected for both trailer cases;
    // likewise XMax 39 gives 39 / 20 = 1 after truncation.
    const Bytes embedded = fixtures::Movie({.Version = 6, .XMax = 2000, .YMax = 1000, .Frames = 4});
    // 3000 bytes of program body placed ahead of the trailer.
    const Bytes program(3000, 0x90);
    // A trailer recording length 0; only its first five bytes are used, as a file too short to
    // hold a trailer.
    const Bytes tail = fixtures::Trailer(0xFA123456, 0);
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool read;  // the movie information comes from this file
        uint32_t size;
        int width;
        bool fromMemory;  // the runtime gets the embedded movie from memory
    };
    const Bytes plain = fixtures::Movie({.Version = 7, .Frames = 2});
    // Extensions match regardless of case. Only the .EXE file hands over the embedded movie from
    // memory, while the .swf copy with the same trailer reports the embedded movie but keeps its
    // path. A length of 3001 exceeds the 3000 program bytes before the trailer and is rejected.
    // The .txt file is not read although its bytes match movie.SWF.
    const Case cases[] = {
        {"movie.SWF", plain, true, uint32_t(plain.size()), 550, false},
        {"narrow.tmp", fixtures::Movie({.XMax = 39}), true, uint32_t(fixtures::Movie({.XMax = 39}).size()), 1, false},
        {"embedded.swf", fixtures::WithProjectorTrailer(program, embedded), true, uint32_t(embedded.size()), 100, false},
        {"projector.EXE", fixtures::WithProjectorTrailer(program, embedded), true, uint32_t(embedded.size()), 100, true},
        {"no-trailer.exe", program, false, 0, 0, false},
        {"zero-length.exe", join(program, fixtures::Trailer(0xFA123456, 0)), false, 0, 0, false},
        {"too-long.exe", join(program, fixtures::Trailer(0xFA123456, 3001)), false, 0, 0, false},
        {"short.exe", Bytes(tail.begin(), tail.begin() + 5), false, 0, 0, false},
        {"movie.txt", plain, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(c.name, c.bytes);
        // Each case gets a fresh control, so nothing is carried over from the previous file.
        fixtures::TPlaced<TFlashPlayerControl> placed;
        TFlashPlayerControl& control = placed.control;
        control.SetMovie(Wide(path));
        EXPECT_EQ(control.MovieSize(), c.size);
        EXPECT_EQ(control.MovieWidth(), c.width);
        EXPECT_EQ(InMemory(control.Movie()), c.fromMemory);
        if (c.fromMemory) EXPECT_EQ(control.TotalFrames(), 4);
        if (!c.fromMemory) EXPECT_EQ(control.Movie(), Wide(path));
    }

    fixtures::TPlaced<TFlashPlayerControl> placed;
    // A missing file must neither throw nor leave a movie size.
    EXPECT_NO_THROW(placed.control.SetMovie(Wide(folder.Path() + "\\missing.swf")));
    EXPECT_EQ(placed.control.MovieSize(), 0u);
}

TEST_F(MovieLoading, StatisticsAreCountedOnlyWhenEnabled) {
    const std::string corpus = SWF_CORPUS_DIR;
    const std::vector<uint8_t> buttons = fixtures::ReadFileBytes(corpus + "/swfdec/test/custom/button-events-button-8.swf");
    // The corpus folder is fixed at build time; the test skips when the file is not there.
    if (buttons.empty()) GTEST_SKIP() << "no corpus";
    fixtures::TPlaced<TFlashPlayerControl> placed;
    TFlashPlayerControl& control = placed.control;

    // With statistics off, which the all-zero counts show is the initial state, the counts stay
    // zero while dimensions and rate are still read.
    control.PutMovieFromStream(buttons);
    for (int32_t count : control.MovieStatistics().Counts) EXPECT_EQ(count, 0);
    EXPECT_EQ(control.MovieWidth(), 200);  // values as swfinfo reads them: 4000 x 3000 twips, 10 fps
    EXPECT_EQ(control.MovieHeight(), 150);
    EXPECT_FLOAT_EQ(control.MovieFPS(), 10.0f);

    control.SetEnableSWFInfo(true);
    control.PutMovieFromStream(buttons);
    const int32_t expected[10] = {3, 0, 0, 0, 0, 0, 0, 0, 1, 19};  // swfinfo --stats
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), control.MovieStatistics().Counts));

    // Disabling the statistics and loading another movie leaves the previous counts in place,
    // while the dimensions follow the new movie (default width 550).
    control.SetEnableSWFInfo(false);
    control.PutMovieFromStream(fixtures::Movie({}));
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), control.MovieStatistics().Counts));
    EXPECT_EQ(control.MovieWidth(), 550);
}

}  // namespace
