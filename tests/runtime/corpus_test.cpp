// Every movie of the shared corpus through the runtime's reader: nothing crashes or
// reads out of bounds, and the header and frame count agree with an independent
// reader's framing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/MovieReader.h"

namespace flashrt {
namespace {

using Json = nlohmann::json;

// The corpus directory comes from the build as a preprocessor definition.
const std::string kCorpus = SWF_CORPUS_DIR;

TEST(MovieReaderCorpus, AgreesWithTheIndependentFraming) {
    std::ifstream lines(kCorpus + "/expected-framing.jsonl");
    // Without the index file the test is skipped rather than failed.
    if (!lines) GTEST_SKIP() << "no corpus at " << kCorpus;
    int movies = 0, read = 0;
    // Each non-empty line is one JSON object describing one movie: its file name, its rectangle in
    // twips, its raw frame rate and its tag list.
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const Json expected = Json::parse(line);
        const std::string name = expected.at("file").get<std::string>();
        std::ifstream file(kCorpus + "/" + name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ++movies;
        TMovieModel movie;
        std::string error;
        // Movies the reader rejects are counted but not compared. Only their share is checked at
        // the end.
        if (!ReadMovie(bytes.data(), bytes.size(), movie, error)) continue;
        ++read;
        SCOPED_TRACE(name);
        const auto& rect = expected.at("rect_twips");
        EXPECT_EQ(movie.XMin, rect.at(0).get<int32_t>());
        EXPECT_EQ(movie.XMax, rect.at(1).get<int32_t>());
        EXPECT_EQ(movie.YMin, rect.at(2).get<int32_t>());
        EXPECT_EQ(movie.YMax, rect.at(3).get<int32_t>());
        // The raw rate is 8.8 fixed point, so 6144 / 256 gives 24 frames per second.
        EXPECT_DOUBLE_EQ(movie.FrameRate, expected.at("frame_rate_raw").get<int>() / 256.0);
        int showFrames = 0;
        // Frames are counted as ShowFrame tags (code 1) in the independent reader's tag list.
        for (const Json& tag : expected.at("tags")) showFrames += tag.at("code").get<int>() == 1 ? 1 : 0;
        EXPECT_EQ(movie.TotalFrames(), showFrames);
    }
    EXPECT_GT(movies, 2000);
    // Integer division applies here: with 2001 movies, more than 1800 must be read.
    EXPECT_GT(read, movies * 9 / 10);
}

}  // namespace
}  // namespace flashrt
