// Speed of the script interpreter on loop-heavy code: actions executed per
// second (the "items" rate) of a counting loop with arithmetic and variables,
// by the names rules of version 6 (case folded) and 7.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/ScriptEngine.h"
#include "swf/actions/A_If.h"
#include "swf/actions/A_Jump.h"
#include "swf/actions/A_Push.h"
#include "swf/actions/F_PushItems.h"

namespace {

using namespace flashrt;

// Trace, log and URL requests are dropped and the timer stays at 0, so no host output is timed.
class TQuietHost : public TScriptHost {
public:
    void Trace(const std::string&) override {}
    void Log(const std::string&) override {}
    void GetURL(const std::string&, const std::string&, uint8_t) override {}
    double Timer() override { return 0; }
};

// Stands for a stopped, one-frame clip with no labels, scripts, parent, children or name. Display
// properties are never available and every setter does nothing.
class TStillClip : public TClipControl {
public:
    int32_t CurrentFrame() const override { return 0; }
    int32_t TotalFrames() const override { return 1; }
    void SetPlaying(bool) override {}
    void GoTo(int32_t) override {}
    int32_t FindLabel(const std::string&) const override { return -1; }
    std::vector<TScriptProgramRef> FrameScripts(int32_t) const override { return {}; }
    TClipObject* Parent() const override { return nullptr; }
    TClipObject* Child(const std::string&) const override { return nullptr; }
    std::string InstanceName() const override { return ""; }
    void SetInstanceName(const std::string&) override {}
    bool GetDisplay(TClipProperty, double&) const override { return false; }
    void SetDisplay(TClipProperty, double) override {}
};

// Appends a Push of strings and numbers ("s:" prefix for strings).
void Push(swf::tActionsItem& list, std::initializer_list<std::string> values) {
    // The action added here is read back as a Push. Values starting with "s:" become strings with
    // the prefix cut, and the rest go through std::stod, which throws on text that is not a
    // number. Example: {"s:i", "0"} gives the string "i", then the number 0.
    const int32_t at = list.AddNew(0x96);
    auto& items = list.ItemAs<swf::tPushAction>(at)->Values().Items();
    for (const std::string& value : values) {
        if (value.rfind("s:", 0) == 0) {
            auto item = std::make_unique<swf::tPOString>(nullptr, swf::kAnyStyle);
            item->SetString(value.substr(2));
            items.push_back(std::move(item));
        } else {
            auto item = std::make_unique<swf::tPODouble>(nullptr, swf::kAnyStyle);
            item->SetValue(std::stod(value));
            items.push_back(std::move(item));
        }
    }
}

// i = 0; sum = 0; while (i < n) { sum = sum + i * 2; i++; }  -- 17 actions a turn
std::unique_ptr<swf::tActionsItem> CountingLoop(int n) {
    auto made = std::make_unique<swf::tActionsItem>(nullptr, swf::kAnyStyle);
    swf::tActionsItem& list = *made;
    Push(list, {"s:i", "0"});
    list.AddNew(0x1D);
    Push(list, {"s:sum", "0"});
    list.AddNew(0x1D);
    // top is the index of the first action of the loop test, where the closing Jump returns each
    // turn.
    const int32_t top = list.Count();
    Push(list, {"s:i"});
    list.AddNew(0x1C);
    Push(list, {std::to_string(n)});
    list.AddNew(0x48);  // Less2
    list.AddNew(0x12);  // Not
    // The If's target can only be set at the end, once the list's length is known.
    const int32_t exit = list.AddNew(0x9D);
    Push(list, {"s:sum", "s:sum"});
    list.AddNew(0x1C);
    Push(list, {"s:i"});
    list.AddNew(0x1C);
    Push(list, {"2"});
    list.AddNew(0x0C);  // Multiply
    list.AddNew(0x47);  // Add2
    list.AddNew(0x1D);
    Push(list, {"s:i", "s:i"});
    list.AddNew(0x1C);
    list.AddNew(0x50);  // Increment
    list.AddNew(0x1D);
    const int32_t back = list.AddNew(0x99);
    // The targets are given as action indices. The If's target is list.Count(), one past the last
    // action, so taking it leaves the list; Not turns i < n around, so it fires once i reaches n.
    list.ItemAs<swf::tJumpAction>(back)->SetIndexBranchOffset(top);
    list.ItemAs<swf::tIfAction>(exit)->SetIndexBranchOffset(list.Count());
    return made;
}

void RunLoop(benchmark::State& state, uint8_t version) {
    TQuietHost host;
    TStillClip control;
    // The engine, clip and compiled program are made once, outside timing, and reused by every
    // pass. Each run starts by setting i and sum to 0, so every pass does the same work.
    TScriptEngine engine(host, version);
    TClipObject* clip = engine.NewClip(control);
    engine.SetRoot(clip);
    engine.SetLimits(UINT64_MAX, 256);
    // n = 100000 turns, compiled for the version under test.
    const TScriptProgramRef program = CompileActions(*CountingLoop(100000), version);
    uint64_t actions = 0;
    for (auto _ : state) {
        // ActionsExecuted accumulates across runs, so each pass counts only its own difference.
        const uint64_t before = engine.ActionsExecuted();
        engine.Run(program, clip);
        actions += engine.ActionsExecuted() - before;
    }
    // Items are actions, so the items rate reads as actions executed per second.
    state.SetItemsProcessed(static_cast<int64_t>(actions));
}

void BM_CountingLoopVersion6(benchmark::State& state) { RunLoop(state, 6); }
void BM_CountingLoopVersion7(benchmark::State& state) { RunLoop(state, 7); }

BENCHMARK(BM_CountingLoopVersion6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountingLoopVersion7)->Unit(benchmark::kMillisecond);

}  // namespace
