// Movie information: where the movie lies in a source (projector trailers included, damaged ones
// ignored) and the header values and counts read from it, compared with swfinfo on real movies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "flashhost/MovieInformation.h"
#include "tests/flashhost/MovieFixtures.h"

namespace {

using movieinfo::TMemorySource;
using movieinfo::TMovieInformation;
using movieinfo::TMovieRegion;
using movieinfo::TMovieStatistics;
using Bytes = std::vector<uint8_t>;

// Wraps the bytes in a TMemorySource only for the duration of the LocateMovie call.
std::optional<TMovieRegion> Locate(const Bytes& bytes) {
    TMemorySource source(bytes);
    return movieinfo::LocateMovie(source);
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A trailer is the last 8 bytes: a 32-bit magic and a 32-bit length. It is used only when the
// magic matches and the length is above zero and no more than the bytes before the trailer; the
// movie is then the length bytes just before it. With a 100-byte program and length 40, that gives
// offset 100 − 40 = 60. In every other case the whole source is taken as the movie from offset 0,
// so even an empty source gives a region.
TEST(MovieLocation, TrailerCountsOnlyWhenItsLengthFits) {
    const Bytes program(100, 0x90);
    const Bytes magic = fixtures::Trailer(0xFA123456, 0);
    struct Case {
        const char* name;
        Bytes source;
        uint64_t offset;
        uint32_t length;
        bool fromTrailer;
    };
    const Case cases[] = {
        {"empty source", {}, 0, 0, false},
        {"fewer than 8 bytes", {0x56, 0x34, 0x12, 0xFA, 1, 0, 0}, 0, 7, false},
        {"only a trailer, length 0", magic, 0, 8, false},
        {"length 0", Join(program, fixtures::Trailer(0xFA123456, 0)), 0, 108, false},
        {"length larger than the file", Join(program, fixtures::Trailer(0xFA123456, 5000)), 0, 108, false},
        {"length one past what precedes", Join(program, fixtures::Trailer(0xFA123456, 101)), 0, 108, false},
        {"length 0xFFFFFFFF", Join(program, fixtures::Trailer(0xFA123456, 0xFFFFFFFF)), 0, 108, false},
        {"the player's own magic", Join(program, fixtures::Trailer(0xFA123457, 40)), 0, 108, false},
        {"good trailer", Join(program, fixtures::Trailer(0xFA123456, 40)), 60, 40, true},
        {"movie is all that precedes", Join(program, fixtures::Trailer(0xFA123456, 100)), 0, 100, true},
    };
    for (const Case& c : cases) {
        const auto region = Locate(c.source);
        // The region itself must always exist here; only the values it holds differ between cases.
        ASSERT_TRUE(region) << c.name;
        EXPECT_EQ(region->Offset, c.offset) << c.name;
        EXPECT_EQ(region->Length, c.length) << c.name;
        EXPECT_EQ(region->FromTrailer, c.fromTrailer) << c.name;
    }
}

// A source that says it is larger than it can give.
class TShortSource : public movieinfo::TMovieSource {
public:
    explicit TShortSource(uint64_t size) : size_(size) {}
    uint64_t Size() override { return size_; }
    bool ReadAt(uint64_t, std::span<uint8_t>) override { return false; }

private:
    uint64_t size_;
};

TEST(MovieLocation, UnreadableOrOversizedSourcesGiveNothing) {
    // A size of 2^32 bytes is one past what a 32-bit length can cover.
    TShortSource unreadable(100), huge(uint64_t(1) << 32);
    EXPECT_EQ(movieinfo::LocateMovie(unreadable), std::nullopt);
    EXPECT_EQ(movieinfo::LocateMovie(huge), std::nullopt);
    TMovieInformation information;
    information.Size = 77;
    // A failed read must leave the caller's structure as it was, which the Size of 77 checks.
    EXPECT_FALSE(movieinfo::ReadMovieInformation(unreadable, information, nullptr));
    EXPECT_EQ(information.Size, 77u);
}

// The read is expected to succeed; statistics are gathered only when a pointer is given.
TMovieInformation Read(const Bytes& bytes, TMovieStatistics* statistics = nullptr) {
    TMemorySource source(bytes);
    TMovieInformation information;
    EXPECT_TRUE(movieinfo::ReadMovieInformation(source, information, statistics));
    return information;
}

TEST(MovieInformation, HeaderValuesAndPixelSize) {
    // 0x1E80 in 8.8 fixed point is 0x1E + 0x80 / 256 = 30.5 frames per second. The default 11000 ×
    // 8000 twips is 550 × 400 pixels at 20 twips per pixel.
    const Bytes movie = fixtures::Movie({.Version = 7, .Compressed = true, .FrameRate = 0x1E80});
    const TMovieInformation information = Read(movie);
    EXPECT_TRUE(information.Compressed);
    EXPECT_EQ(information.FlashVersion, 7);
    EXPECT_FLOAT_EQ(information.FPS, 30.5f);
    EXPECT_EQ(information.Width(), 550);
    EXPECT_EQ(information.Height(), 400);
    EXPECT_EQ(information.Size, movie.size());

    // 39 twips in each direction, the Y range running from -30 to 9, is 1.95 pixels, which comes
    // out as 1.
    const TMovieInformation narrow = Read(fixtures::Movie({.XMin = 0, .XMax = 39, .YMin = -30, .YMax = 9}));
    EXPECT_FALSE(narrow.Compressed);
    EXPECT_EQ(narrow.Width(), 1);
    EXPECT_EQ(narrow.Height(), 1);
    // TwipsToPixels divides the first argument minus the second by 20, truncating toward zero. The
    // difference is taken wide enough that INT32_MAX minus INT32_MIN gives UINT32_MAX without
    // overflowing.
    EXPECT_EQ(TMovieInformation::TwipsToPixels(-39, 0), -1);  // toward zero
    EXPECT_EQ(TMovieInformation::TwipsToPixels(INT32_MAX, INT32_MIN), int32_t((int64_t(UINT32_MAX)) / 20));
}

TEST(MovieInformation, ProjectorFilesAreReadFromTheirEmbeddedMovie) {
    const Bytes movie = fixtures::Movie({.Version = 6, .XMax = 4000, .YMax = 2000});
    // Behind a 5000-byte prefix, Size is the embedded movie's size rather than the file's, and
    // 4000 twips gives 200 pixels.
    const Bytes projector = fixtures::WithProjectorTrailer(Bytes(5000, 0xCC), movie);
    const TMovieInformation information = Read(projector);
    EXPECT_EQ(information.Size, movie.size());
    EXPECT_EQ(information.FlashVersion, 6);
    EXPECT_EQ(information.Width(), 200);
}

TEST(MovieInformation, BytesThatAreNoMovieGiveTheLibraryDefaults) {
    // The third source ends in a trailer whose length is 0, so the trailer is ignored and all 18
    // bytes count as the movie's size.
    for (const Bytes& bytes : {Bytes{}, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'},
                               Join(Bytes(10, 1), fixtures::Trailer(0xFA123456, 0))}) {
        const TMovieInformation information = Read(bytes);
        EXPECT_TRUE(information.Compressed);
        EXPECT_EQ(information.FlashVersion, 6);
        EXPECT_FLOAT_EQ(information.FPS, 12.0f);
        EXPECT_EQ(information.Width(), 0);
        EXPECT_EQ(information.Size, bytes.size());
    }
    // A truncated movie keeps what its header gave.
    const Bytes whole = fixtures::Movie({.Version = 8, .Frames = 3});
    // Cutting the last 4 bytes removes tags after the header, while the rectangle read before them
    // still gives 550 pixels.
    EXPECT_EQ(Read(Bytes(whole.begin(), whole.end() - 4)).Width(), 550);
}

#if defined(SWFINFO_PROGRAM)

std::filesystem::path CorpusDir() { return SWF_CORPUS_DIR; }

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs swfinfo with its output sent to a temporary file and parses that file. A non-zero exit
// gives an empty value, and parsing without exceptions turns bad JSON into a discarded value; the
// caller's is_object check catches both.
nlohmann::ordered_json SwfInfo(const std::filesystem::path& movie) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "movie-information-swfinfo.json";
    std::string command = "\"" SWFINFO_PROGRAM "\" --json --stats \"" + movie.string() + "\" > \"" + out.string() + "\"";
#ifdef _WIN32
    // cmd.exe strips the first and last quote of a command line that starts with one, so the whole
    // line gets an extra pair to keep the inner quotes intact.
    command = "\"" + command + "\"";
#endif
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(out);
    return nlohmann::ordered_json::parse(in, nullptr, false);
}

TEST(MovieInformation, MatchesSwfInfoOnCorpusMovies) {
    const char* const movies[] = {
        "open-flash-db-movies/squares/main.swf",
        "open-flash-db-movies/morph-rotating-square/main.swf",
        "swfdec/test/custom/button-events-button-8.swf",
        "swfdec/test/gnash/misc-swfc.all/edittext_test1.swf",
        "swfdec/test/image/blend-mode-add-8.swf",
    };
    // Only the first movie is checked for presence; if it is absent, the whole test is skipped.
    if (!std::filesystem::exists(CorpusDir() / movies[0])) GTEST_SKIP() << "no corpus at " << CorpusDir();
    for (const char* name : movies) {
        const std::filesystem::path path = CorpusDir() / name;
        const nlohmann::ordered_json expected = SwfInfo(path);
        ASSERT_TRUE(expected.is_object()) << name;
        const Bytes bytes = ReadFile(path);
        TMovieStatistics statistics{};
        const TMovieInformation information = Read(bytes, &statistics);
        EXPECT_EQ(information.Compressed, expected["signature"] == "CWS") << name;
        EXPECT_EQ(information.FlashVersion, expected["version"]) << name;
        EXPECT_FLOAT_EQ(information.FPS, expected["frameRate"].get<float>()) << name;
        EXPECT_EQ(information.XMin, expected["frameRect"]["xmin"]) << name;
        EXPECT_EQ(information.XMax, expected["frameRect"]["xmax"]) << name;
        EXPECT_EQ(information.YMin, expected["frameRect"]["ymin"]) << name;
        EXPECT_EQ(information.YMax, expected["frameRect"]["ymax"]) << name;
        EXPECT_EQ(information.Size, bytes.size()) << name;
        size_t i = 0;
        // Counts are matched by position, so the order of swfinfo's "stats" keys, which
        // ordered_json keeps, must match the order of entries in TMovieStatistics.
        for (const auto& count : expected["stats"].items()) EXPECT_EQ(statistics[i++], count.value()) << name << " " << count.key();
        EXPECT_EQ(i, statistics.size()) << name;

        // The same movie inside a projector gives the same values.
        TMovieStatistics embedded{};
        // A 64-byte prefix plus trailer must change nothing: size, width and every count must
        // equal the bare movie's.
        const TMovieInformation fromProjector = Read(fixtures::WithProjectorTrailer(Bytes(64, 0x4D), bytes), &embedded);
        EXPECT_EQ(fromProjector.Size, information.Size) << name;
        EXPECT_EQ(fromProjector.Width(), information.Width()) << name;
        EXPECT_EQ(embedded, statistics) << name;
    }
}

#endif

}  // namespace
