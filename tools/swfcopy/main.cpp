// swfcopy: reads a movie into the SWF library's object model and writes it back,
// every tag serialised again by its class; the output replaces OUT only when complete.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "tools/common/MovieFile.h"

namespace {

constexpr int kFailed = 1;
constexpr int kCannotOpen = 2;

int Fail(const std::string& file, const std::string& problem, int status = kFailed) {
    std::fprintf(stderr, "swfcopy: %s: %s\n", file.c_str(), problem.c_str());
    return status;
}

// The newest log line since `start`, to say what went wrong.
std::string LastLogLine(size_t start) {
    const auto& lines = swf::Debugger().Lines();
    return lines.size() > start ? lines.back().Text : "no detail in the message log";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Reads an SWF movie through the SWF library and writes it back."};
    bool compress = false;
    bool uncompress = false;
    std::string input;
    std::string output;
    auto* compressFlag = app.add_flag("--compress", compress, "write a compressed (CWS) movie");
    app.add_flag("--uncompress", uncompress, "write an uncompressed (FWS) movie")->excludes(compressFlag);
    app.add_option("IN", input, "movie to read")->required();
    app.add_option("OUT", output, "movie to write")->required();
    CLI11_PARSE(app, argc, argv);

    try {
        swf::tSWFStream in;
        std::string error;
        if (!swftools::LoadFile(input, in, error)) return Fail(input, error, kCannotOpen);
        swf::tSWF document;
        size_t logStart = swf::Debugger().Lines().size();
        if (!document.Read(in)) return Fail(input, "cannot read the movie: " + LastLogLine(logStart));
        if (compress || uncompress) document.Header()->SetCompressed(compress);

        swf::tSWFStream out;
        logStart = swf::Debugger().Lines().size();
        if (!document.Write(out)) return Fail(output, "cannot write the movie: " + LastLogLine(logStart));
        if (!swftools::SaveFileReplacing(output, out, error)) return Fail(output, error);
    } catch (const std::exception& failure) {
        return Fail(input, failure.what());
    }
    return 0;
}
