// swfplay: plays a movie headless in the reference runtime's core for a number
// of frames; with --trace it prints what the movie's scripts trace, each value
// followed by a line feed. Script problems are reported on standard error.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "runtime/PlayerCore.h"
#include "swf/core/D_Storages.h"
#include "tools/common/MovieFile.h"

namespace {

constexpr int kFailed = 1;

int Fail(const std::string& file, const std::string& problem) {
    std::fprintf(stderr, "swfplay: %s: %s\n", file.c_str(), problem.c_str());
    return kFailed;
}

int Play(const std::string& path, int32_t frames, bool trace) {
    swf::tSWFStream stream;
    std::string error;
    if (!swftools::LoadFile(path, stream, error)) return Fail(path, error);
    const std::vector<uint8_t> bytes(stream.Memory(), stream.Memory() + stream.Size());

    flashrt::TPlayerCore core;
    if (trace) {
        core.SetTraceSink([](const std::string& text) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
        });
    }
    core.SetScriptLogSink([&path](const std::string& text) { std::fprintf(stderr, "swfplay: %s: %s\n", path.c_str(), text.c_str()); });
    core.FinishLoad(bytes);
    if (!core.LoadError().empty() && core.Movie() == nullptr) return Fail(path, core.LoadError());
    for (int32_t frame = 1; frame < frames; ++frame) core.AdvanceFrame();
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays an SWF movie headless in the reference runtime's core."};
    std::string input;
    int32_t frames = 10;
    bool trace = false;
    app.add_option("MOVIE", input, "movie to play")->required();
    app.add_option("--frames", frames, "frames to play (the first one included)")->check(CLI::Range(1, 1000000));
    app.add_flag("--trace", trace, "print the values the movie traces");
    CLI11_PARSE(app, argc, argv);
    try {
        return Play(input, frames, trace);
    } catch (const std::exception& e) {
        return Fail(input, e.what());
    }
}
