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
constexpr int kWouldLoseBytes = 3;

int Fail(const std::string& file, const std::string& problem, int status = kFailed) {
    std::fprintf(stderr, "swfcopy: %s: %s\n", file.c_str(), problem.c_str());
    return status;
}

// The newest log line since `start`, to say what went wrong.
std::string LastLogLine(size_t start) {
    const auto& lines = swf::Debugger().Lines();
    return lines.size() > start ? lines.back().Text : "no detail in the message log";
}

// Entries that say bytes of the movie were not taken into the object model (left
// over, cut, or in an element that could not be read), so the copy lacks them.
bool LosesBytes(const swf::tDebugger::tLine& line) {
    if (line.Kind < swf::lkWarning) return false;
    switch (line.Code) {
        case swf::ecRestTooLarge:
        case swf::ecReadBeyondData:
        case swf::ecDumpCut:
        case swf::ecCantReadTag:
        case swf::ecCantReadAction:
        case swf::ecCantRead:
            return true;
        default:
            return false;
    }
}

// Prints the warnings and errors logged since `start`; true when one of them lost bytes.
bool ReportLog(const std::string& file, size_t start) {
    const auto& lines = swf::Debugger().Lines();
    bool lost = false;
    for (size_t i = start; i < lines.size(); ++i) {
        if (lines[i].Kind < swf::lkWarning) continue;
        std::fprintf(stderr, "swfcopy: %s: %s\n", file.c_str(), lines[i].Text.c_str());
        lost = lost || LosesBytes(lines[i]);
    }
    return lost;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Reads an SWF movie through the SWF library and writes it back."};
    bool compress = false;
    bool uncompress = false;
    bool force = false;
    std::string input;
    std::string output;
    auto* compressFlag = app.add_flag("--compress", compress, "write a compressed (CWS) movie");
    app.add_flag("--uncompress", uncompress, "write an uncompressed (FWS) movie")->excludes(compressFlag);
    app.add_flag("--force", force, "write the copy even when it lacks bytes of the original (exit status 0)");
    app.add_option("IN", input, "movie to read")->required();
    app.add_option("OUT", output, "movie to write")->required();
    app.footer("Exit status: 0 copied, 1 failed, 2 cannot open IN, 3 the copy would lack bytes of IN (not written).");
    CLI11_PARSE(app, argc, argv);

    try {
        swf::tSWFStream in;
        std::string error;
        if (!swftools::LoadFile(input, in, error)) return Fail(input, error, kCannotOpen);
        swf::tSWF document;
        const size_t readStart = swf::Debugger().Lines().size();
        if (!document.Read(in)) return Fail(input, "cannot read the movie: " + LastLogLine(readStart));
        const bool lost = ReportLog(input, readStart);
        if (compress || uncompress) document.Header()->SetCompressed(compress);

        swf::tSWFStream out;
        const size_t writeStart = swf::Debugger().Lines().size();
        if (!document.Write(out)) return Fail(output, "cannot write the movie: " + LastLogLine(writeStart));
        ReportLog(output, writeStart);
        if (lost && !force) {
            return Fail(input, "the copy would lack bytes of the movie (see above); not written, --force writes it",
                        kWouldLoseBytes);
        }
        if (!swftools::SaveFileReplacing(output, out, error)) return Fail(output, error);
    } catch (const std::exception& failure) {
        return Fail(input, failure.what());
    }
    return 0;
}
