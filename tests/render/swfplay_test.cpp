// The swfplay program: the picture it writes, its scale, and its one-line errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>
#include <string>

#include "tests/runtime/MovieBuilder.h"
#include "tests/runtime/StageBuilder.h"
#include "tools/common/PngImage.h"

namespace {

namespace fs = std::filesystem;
using flashrt::testing::TMovieBuilder;

class Swfplay : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the folder name keeps separate runs from sharing files.
        dir_ = fs::temp_directory_path() / ("swfplay-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        // 40 x 30 pixels of green with a red square at the top left.
        TMovieBuilder movie(12, 6, 40 * flashrt::testing::kTwips, 30 * flashrt::testing::kTwips);
        // Green fills everything outside the square, which the last-pixel check below relies on.
        movie.Background(0, 255, 0);
        flashrt::testing::TShapeBuilder(1).Solid(0xFF0000FF).Rect(0, 0, 10, 10, 1).AddTo(movie);
        flashrt::testing::Place(movie, {.Depth = 1, .CharacterId = 1});
        movie.ShowFrame();
        // The movie is written compressed, so the program must read the compressed form.
        const std::vector<uint8_t> bytes = movie.Bytes(true);
        std::ofstream(Path("movie.swf"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the program through the shell with its path quoted, sending standard output and error
    // to out.txt and err.txt. It returns the exit status, or -1 when the program did not exit
    // normally.
    int Run(const std::string& arguments) const {
        const std::string command = std::string("\"") + SWFPLAY_PROGRAM + "\" " + arguments + " > \"" + Path("out.txt") +
                                    "\" 2> \"" + Path("err.txt") + "\"";
        const int raw = std::system(command.c_str());
        // On POSIX, std::system returns a wait status, which these macros unpack.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Errors() const {
        std::ifstream in(Path("err.txt"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
};

TEST_F(Swfplay, WritesTheStageAtTheMovieSizeTimesTheScale) {
    for (const auto& [scale, width, height] : {std::tuple{"1", 40, 30}, std::tuple{"2", 80, 60}}) {
        SCOPED_TRACE(scale);
        ASSERT_EQ(Run("\"" + Path("movie.swf") + "\" --frames 3 --scale " + scale + " --png \"" + Path("out.png") + "\""), 0)
            << Errors();
        swftools::TPngImage image;
        std::string error;
        ASSERT_TRUE(swftools::ReadPng(Path("out.png"), image, error)) << error;
        EXPECT_EQ(image.Width, width);
        EXPECT_EQ(image.Height, height);
        // Index width / 8 lies in the top row inside the square. At scale 1 that is pixel 5 of a
        // 40-pixel row; at scale 2 it is pixel 10 of an 80-pixel row, where the 10-pixel square
        // has grown to 20.
        EXPECT_EQ(image.Pixels[size_t(width / 8)], 0xFFFF0000u) << "the red square";
        // The last pixel is the bottom-right corner, well away from the square.
        EXPECT_EQ(image.Pixels.back(), 0xFF00FF00u) << "the background";
    }
}

TEST_F(Swfplay, AMovieThatDoesNotReadIsOneLineAndStatusOne) {
    std::ofstream(Path("text.swf")) << "not a movie at all";
    // A missing file and a file of plain text must both exit with status 1, name the path in
    // exactly one line of error output and write no picture.
    for (const std::string name : {"missing.swf", "text.swf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run("\"" + Path(name) + "\" --png \"" + Path("never.png") + "\""), 1);
        const std::string errors = Errors();
        EXPECT_NE(errors.find(Path(name)), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(fs::exists(Path("never.png")));
    }
}

}  // namespace
