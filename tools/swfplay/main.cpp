// swfplay: plays a movie without a window in the reference runtime's portable
// core and writes the stage after the first N frames as a PNG picture.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "runtime/Snapshot.h"
#include "tools/common/MovieFile.h"
#include "tools/common/PngImage.h"

namespace {

// Prints the problem against the given file and returns exit status 1, so callers can return its
// result directly.
int Fail(const std::string& file, const std::string& problem) {
    std::fprintf(stderr, "swfplay: %s: %s\n", file.c_str(), problem.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays a movie headless and writes the stage as a PNG picture."};
    std::string input;
    std::string output;
    // At least one frame is played; the range check rejects 0 and values above one million.
    int32_t frames = 1;
    double scale = 1;
    bool trace = false;
    app.add_option("MOVIE", input, "movie to play")->required();
    app.add_option("--frames", frames, "frames to run before the picture is taken")->check(CLI::Range(1, 1000000));
    app.add_option("--png", output, "where to write the picture");
    app.add_flag("--trace", trace, "print what the movie's trace actions output");
    // Scale is limited to 0.01 through 64 times the movie's own size.
    app.add_option("--scale", scale, "picture size as a multiple of the movie's")->check(CLI::Range(0.01, 64.0));
    CLI11_PARSE(app, argc, argv);

    try {
        swf::tSWFStream stream;
        std::string error;
        if (!swftools::LoadFile(input, stream, error)) return Fail(input, error);
        // PlayAndSnapshot takes a byte vector, so the loaded stream's memory is copied into one.
        const std::vector<uint8_t> bytes(stream.Memory(), stream.Memory() + stream.Size());
        flashrt::TSnapshot snapshot;
        if (!flashrt::PlayAndSnapshot(bytes, frames, scale, snapshot, error)) return Fail(input, error);
        // Trace output is printed only after all requested frames have played.
        if (trace)
            for (const std::string& line : snapshot.Traces) std::printf("%s\n", line.c_str());
        // Without --png no picture is written and the run still exits 0.
        if (!output.empty()) {
            // The pixels are moved into the image; snapshot.Pixels is not read afterwards.
            const swftools::TPngImage image{snapshot.Width, snapshot.Height, std::move(snapshot.Pixels)};
            if (!swftools::WritePng(output, image, error)) return Fail(output, error);
        }
    } catch (const std::exception& failure) {
        // Any exception, including one raised while writing the PNG, is reported against the input
        // movie.
        return Fail(input, failure.what());
    }
    return 0;
}
