// Runs every movie of the reference trace corpus for 10 frames and compares its
// trace output byte for byte with the recorded one. It reports how many match and
// requires the movies of the language core listed below to match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/PlayerCore.h"

namespace flashrt {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kFramesPlayed = 10;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The trace output of `movie` played for kFramesPlayed frames.
std::string PlayForTrace(const fs::path& movie) {
    const std::string bytes = ReadAll(movie);
    TPlayerCore core;
    std::string output;
    const auto collect = [&] {
        for (const TNotification& n : core.TakeNotifications())
            if (n.Kind == TNotification::TKind::Trace) output += Utf16ToUtf8(n.Command) + "\n";
    };
    core.FinishLoad(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    collect();
    if (TScriptEngine* engine = core.ScriptEngine()) engine->SetLimits(300000, 256);
    for (int32_t frame = 1; frame < kFramesPlayed; ++frame) {
        core.Timeline().Step();
        collect();
    }
    return output;
}

// Movies of the language core (operators, conversions, variables, functions,
// objects, arrays, strings) that must keep matching.
const char* const kCoreMovies[] = {
    // operators and conversions
    "equality-old-6", "round-direction-7", "number-tostring-radix-7", "double", "string-greater-7", "undefined-tostring",
    "function-tostring-7",
    // variables, scopes and paths
    "case1-6", "case1-7", "scope-chain-how-are-variables-assigned-7", "scope-chain-with-and-scope-chain-7",
    "scope-chain-just-how-deep-7", "setvariable-function-7", "getvariable-dotdot-5", "with-delete-7",
    "jump-out-of-with", "constantpool-functions-7", "stack-segment-7",
    // functions, exceptions and objects
    "definefunction2-overwrite", "empty-function-7", "this-localfunction-5", "catch-in-caller-7",
    "try-throw-in-finally-7", "crash-0.7.1-throw-7", "constructor-madness-5", "constructor-madness-7",
    "extends-simple", "prototypes", "super-equals-this-7", "delete-object-7", "forin-delete-7",
    "foreach-proto-simple-7", "foreach-propflags-7",
    // arrays and strings
    "array-splice-7", "array-sort-unique-abort-7", "charat-7", "string-construct-7", "string-lastIndexOf-7",
    "string-fake-7",
};

TEST(ScriptCorpus, TraceOutputMatchesTheReference) {
    const fs::path corpus = fs::path(SWF_CORPUS_DIR);
    const fs::path expected = corpus / "swfdec-trace-ref";
    const fs::path movies = corpus / "swfdec" / "test" / "trace";
    if (!fs::is_directory(expected) || !fs::is_directory(movies)) GTEST_SKIP() << "no trace corpus";

    std::vector<fs::path> traces;
    for (const auto& entry : fs::directory_iterator(expected))
        if (entry.path().extension() == ".trace") traces.push_back(entry.path());
    std::sort(traces.begin(), traces.end());

    std::set<std::string> matched;
    std::ostringstream failed;
    for (const fs::path& trace : traces) {
        const std::string movieName = trace.stem().string();  // NAME.swf
        const fs::path movie = movies / movieName;
        if (!fs::exists(movie)) continue;
        const std::string name = fs::path(movieName).stem().string();
        const std::string output = PlayForTrace(movie);
        if (output == ReadAll(trace)) {
            matched.insert(name);
        } else {
            failed << name << "\n";
            // For looking into a difference: the output of every movie that differs.
            if (const char* directory = std::getenv("SCRIPT_CORPUS_OUTPUT"))
                std::ofstream(fs::path(directory) / (name + ".out"), std::ios::binary) << output;
        }
    }
    std::printf("reference traces matched: %zu of %zu\n", matched.size(), traces.size());
    if (const char* list = std::getenv("SCRIPT_CORPUS_FAILURES")) {
        std::ofstream(list) << failed.str();
    }
    for (const char* name : kCoreMovies) EXPECT_TRUE(matched.count(name) == 1) << name << " no longer matches";
}

}  // namespace
}  // namespace flashrt
