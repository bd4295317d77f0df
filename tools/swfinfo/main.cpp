// swfinfo: prints what the SWF library reads from movies: header, frame counts and
// the top-level tags, as text or as one JSON object per file.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/common/MovieFile.h"
#include "tools/swfinfo/MovieInfo.h"

namespace {

// Exit status when a file opened but reading reported errors or threw.
constexpr int kReadWithErrors = 1;
// Exit status when a file could not be loaded at all.
constexpr int kCannotOpen = 2;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints the header and top-level tags of SWF movies as the SWF library reads them."};
    bool json = false;
    swftools::InfoOptions options;
    std::vector<std::string> files;
    app.add_flag("--json", json, "one JSON object per file");
    app.add_flag("--log", options.log, "include the message-log lines that reading produced");
    app.add_flag("--actions", options.actions, "list the actions of every tag that holds some");
    app.add_flag("--stats", options.stats, "count shapes, fonts, bitmaps, sounds and other characters");
    app.add_option("FILE", files, "SWF movies")->required();
    CLI11_PARSE(app, argc, argv);

    // kCannotOpen overwrites any status, while kReadWithErrors is set only while status is still
    // 0, so an open failure wins whatever order the files come in.
    int status = 0;
    for (const std::string& file : files) {
        try {
            swf::tSWFStream stream;
            std::string error;
            if (!swftools::LoadFile(file, stream, error)) {
                std::fprintf(stderr, "swfinfo: %s: %s\n", file.c_str(), error.c_str());
                status = kCannotOpen;
                // The remaining files are still processed after an open failure.
                continue;
            }
            const bool readOk = swftools::WriteMovieReport(file, stream, options, json, stdout);
            if (!readOk && status == 0) status = kReadWithErrors;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "swfinfo: %s: %s\n", file.c_str(), failure.what());
            if (status == 0) status = kReadWithErrors;
        }
    }
    return status;
}
