// Action lists: reading and writing the frame and init scripts of the corpus
// (all of them, and the most action-heavy movies alone), and one long synthetic script.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "swf/actions/I_Actions.h"
#include "swf/core/F_Debugger.h"
#include "tests/swf/corpus_actions.h"

namespace {

using swf::testing::tActionBody;

// Builds the list once, on first call; when SWF_CORPUS_DIR is not a directory it stays empty, and
// every benchmark given it skips with "no corpus".
const std::vector<tActionBody>& AllBodies() {
    static const std::vector<tActionBody> bodies = [] {
        const std::filesystem::path corpus = SWF_CORPUS_DIR;
        if (!std::filesystem::is_directory(corpus)) return std::vector<tActionBody>();
        return swf::testing::CorpusActionBodies(corpus);
    }();
    return bodies;
}

// The bodies of the ten movies with the most action bytes.
const std::vector<tActionBody>& HeavyBodies() {
    // Sums each file's action bytes, sorts the (bytes, file) pairs in descending order and keeps
    // the first ten. Equal totals fall back to the file name in reverse order: A=500, B=300, C=300
    // ranks A, C, B.
    static const std::vector<tActionBody> bodies = [] {
        std::map<std::string, size_t> bytesPerFile;
        for (const tActionBody& body : AllBodies()) bytesPerFile[body.File] += body.Bytes.size();
        std::vector<std::pair<size_t, std::string>> ranked;
        for (const auto& [file, bytes] : bytesPerFile) ranked.emplace_back(bytes, file);
        std::sort(ranked.rbegin(), ranked.rend());
        ranked.resize(std::min<size_t>(ranked.size(), 10));
        std::vector<tActionBody> heavy;
        // Walks AllBodies rather than the ranking, so the kept bodies stay in corpus order and
        // every body of a chosen file is included.
        for (const tActionBody& body : AllBodies()) {
            if (std::any_of(ranked.begin(), ranked.end(), [&](const auto& r) { return r.second == body.File; })) {
                heavy.push_back(body);
            }
        }
        return heavy;
    }();
    return bodies;
}

// A script shaped like compiled ActionScript: pushes, variable access, calls and loops.
const std::vector<tActionBody>& SyntheticBodies() {
    static const std::vector<tActionBody> bodies = [] {
        swf::tActionsItem list(nullptr, swf::kAnyStyle);
        // 4000 blocks of seven actions each, 28000 actions in all.
        for (int block = 0; block < 4000; ++block) {
            const int32_t start = list.Count();
            list.AddNew(0x96);  // push (empty values are enough for framing costs)
            list.AddNew(0x1C);  // get variable
            list.AddNew(0x87);  // store register
            list.AddNew(0x52);  // call method
            // The branch goes to jump + 1, the first action of the next block (one past the end
            // for the last block); the jump goes back to its own block's first action. Both
            // targets are set as action indices.
            const int32_t branch = list.AddNew(0x9D);
            list.AddNew(0x81);  // goto frame
            const int32_t jump = list.AddNew(0x99);
            list.ItemAs<swf::tBranchOffsetAction>(branch)->SetIndexBranchOffset(jump + 1);
            list.ItemAs<swf::tBranchOffsetAction>(jump)->SetIndexBranchOffset(start);
        }
        swf::tSWFStream stream;
        list.Write(stream);
        return std::vector<tActionBody>{{"synthetic", 8, 12, {stream.Memory(), stream.Memory() + stream.Size()}}};
    }();
    return bodies;
}

// Adds to `actions` and `bytes` without resetting them, so callers start both at zero and may sum
// over several calls.
std::vector<std::unique_ptr<swf::tActionsItem>> ReadAll(const std::vector<tActionBody>& bodies, int64_t& actions,
                                                        int64_t& bytes) {
    std::vector<std::unique_ptr<swf::tActionsItem>> lists;
    for (const tActionBody& body : bodies) {
        auto list = std::make_unique<swf::tActionsItem>(nullptr, swf::kAnyStyle);
        swf::tSWFStream stream;
        stream.Attach(const_cast<uint8_t*>(body.Bytes.data()), static_cast<uint32_t>(body.Bytes.size()));
        list->Read(stream);
        actions += list->Count();
        bytes += static_cast<int64_t>(body.Bytes.size());
        lists.push_back(std::move(list));
    }
    return lists;
}

// The counts grow on every timed iteration, so their totals are divided by the whole run's time to
// give rates.
void BM_ReadActions(benchmark::State& state, const std::vector<tActionBody>& (*bodies)()) {
    if (bodies().empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    int64_t actions = 0;
    int64_t bytes = 0;
    // Each iteration reads every body anew and frees the lists when the returned vector goes away,
    // so that cost is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(ReadAll(bodies(), actions, bytes));
    state.counters["actions/s"] = benchmark::Counter(static_cast<double>(actions), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(bytes);
}

void BM_WriteActions(benchmark::State& state, const std::vector<tActionBody>& (*bodies)()) {
    if (bodies().empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    int64_t perRoundActions = 0;
    int64_t perRoundBytes = 0;
    // Reading happens once, before the timed loop, so only Write is measured.
    auto lists = ReadAll(bodies(), perRoundActions, perRoundBytes);
    for (auto _ : state) {
        for (auto& list : lists) {
            // A new stream for each list, so each write starts from an empty buffer.
            swf::tSWFStream stream;
            list->Write(stream);
            benchmark::DoNotOptimize(stream.Memory());
        }
    }
    // Per-round counts are multiplied by the iteration count, giving the same totals
    // BM_ReadActions gathers as it goes.
    state.counters["actions/s"] = benchmark::Counter(static_cast<double>(perRoundActions * state.iterations()),
                                                     benchmark::Counter::kIsRate);
    state.SetBytesProcessed(perRoundBytes * state.iterations());
}

// Each case is registered under its capture name and takes the body source as a function pointer,
// which fills its list on first call.
BENCHMARK_CAPTURE(BM_ReadActions, corpus, AllBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadActions, heavy_movies, HeavyBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadActions, synthetic, SyntheticBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteActions, corpus, AllBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteActions, heavy_movies, HeavyBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteActions, synthetic, SyntheticBodies)->Unit(benchmark::kMillisecond);

}  // namespace
