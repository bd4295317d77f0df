/*
 * Drives the script engine with hand-assembled action text and checks what it traces and logs.
 * TRun wires a TRecordingHost and a five-frame TStillClip into a fresh TScriptEngine and makes the
 * clip the root. It then sets the action and nesting limits and runs the compiled script in its
 * constructor, so a test only reads the host's text afterwards. Table cases compare the whole
 * trace output for each file version. The other tests cover limits, actions the engine cannot
 * carry out, timeline actions on the clip, and a whole movie loaded through TPlayerCore whose
 * command notifications depend on a branch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/PlayerCore.h"
#include "runtime/ScriptEngine.h"
#include "swf/core/SWF.h"
#include "swf/tags/T_DoAction.h"
#include "tests/runtime/ScriptAssembler.h"

namespace flashrt {
namespace {

using testing::TScriptAssembler;

// Host that only records: each trace and log line gets a trailing newline, so expected outputs end
// in one. GetURL keeps url and target joined by a bar, and the timer stays at zero.
class TRecordingHost : public TScriptHost {
public:
    void Trace(const std::string& text) override { traced += text + "\n"; }
    void Log(const std::string& text) override { log += text + "\n"; }
    void GetURL(const std::string& url, const std::string& target, uint8_t) override { urls.push_back(url + "|" + target); }
    double Timer() override { return 0; }

    std::string traced;
    std::string log;
    std::vector<std::string> urls;
};

// Clip of five frames held as a zero-based index: GoTo clamps into 0..4 (7 gives 4, -1 gives 0),
// its only label is "end" at 4, and it has no frame scripts, parent, children or display
// properties.
class TStillClip : public TClipControl {
public:
    int32_t CurrentFrame() const override { return frame; }
    int32_t TotalFrames() const override { return 5; }
    void SetPlaying(bool value) override { playing = value; }
    void GoTo(int32_t value) override { frame = std::max(0, std::min(value, 4)); }
    int32_t FindLabel(const std::string& label) const override { return label == "end" ? 4 : -1; }
    std::vector<TScriptProgramRef> FrameScripts(int32_t) const override { return {}; }
    TClipObject* Parent() const override { return nullptr; }
    TClipObject* Child(const std::string&) const override { return nullptr; }
    std::string InstanceName() const override { return ""; }
    void SetInstanceName(const std::string&) override {}
    bool GetDisplay(TClipProperty, double&) const override { return false; }
    void SetDisplay(TClipProperty, double) override {}

    int32_t frame = 0;
    bool playing = true;
};

// Runs `script` in a movie of `version` and returns what it traced.
struct TRun {
    // The members are declared host, clip, engine and are built in that order, so host already
    // exists when the engine receives it; moving engine above host would hand it an unconstructed
    // host. The second limit is the nesting depth whose value 64 the recursion test finds in the
    // log.
    TRun(uint8_t version, const std::string& script, uint64_t actionLimit = 100000) : engine(host, version) {
        TClipObject* root = engine.NewClip(clip);
        engine.SetRoot(root);
        engine.SetLimits(actionLimit, 64);
        engine.Run(TScriptAssembler(script).Compile(version), root);
    }
    TRecordingHost host;
    TStillClip clip;
    TScriptEngine engine;
};

struct TScriptCase {
    const char* Name;
    uint8_t Version;
    const char* Script;
    const char* Traced;
};

// Each script is assembler text in which ~ stands for a space inside a string operand: "s:caught~"
// plus "boom" traces "caught boom". In the closure case the counter lives in make's local n, so c
// traces 2 on its second call while a global n stays undefined. Pairs of cases that differ only in
// version pin behaviour that changes at version 7.
const TScriptCase kLanguageCases[] = {
    {"while loop", 6, R"(
        push s:i n:0
        setvariable
        push s:sum n:0
        setvariable
        label top
        push s:i
        getvariable
        push n:5
        less2
        not
        if done
        push s:sum s:sum
        getvariable
        push s:i
        getvariable
        add2
        setvariable
        push s:i s:i
        getvariable
        increment
        setvariable
        jump top
        label done
        push s:sum
        getvariable
        trace)",
     "10\n"},
    {"closure keeps its own counter", 6, R"(
        function make -> makeEnd
        push s:n n:0
        definelocal
        function - -> innerEnd
        push s:n s:n
        getvariable
        increment
        setvariable
        push s:n
        getvariable
        return
        label innerEnd
        return
        label makeEnd
        push n:0 s:make
        callfunction
        push s:c
        swap
        setvariable
        push n:0 s:c
        callfunction
        pop
        push n:0 s:c
        callfunction
        trace
        push s:n
        getvariable
        trace)",
     "2\nundefined\n"},
    {"recursion with registers", 6, R"(
        function2 fact 2 0 n:1 -> fEnd
        push r:1 n:1
        greater
        not
        if base
        push r:1 r:1 n:1
        subtract
        push n:1 s:fact
        callfunction
        multiply
        return
        label base
        push n:1
        return
        label fEnd
        push n:10 n:1 s:fact
        callfunction
        trace)",
     "3628800\n"},
    {"throw, catch and finally", 7, R"(
        try e finally -> tryEnd catchEnd finEnd
        push s:boom
        throw
        push s:not~reached
        trace
        label tryEnd
        push s:caught~ s:e
        getvariable
        add2
        trace
        label catchEnd
        push s:finally
        trace
        label finEnd
        push s:after
        trace)",
     "caught boom\nfinally\nafter\n"},
    {"finally runs when the try block ends normally", 7, R"(
        try e finally -> tryEnd catchEnd finEnd
        push s:body
        trace
        jump catchEnd
        label tryEnd
        push s:not~caught
        trace
        label catchEnd
        push s:finally
        trace
        label finEnd
        push s:after
        trace)",
     "body\nfinally\nafter\n"},
    {"an exception leaves the functions it is thrown through", 7, R"(
        function thrower -> thrEnd
        push s:deep
        throw
        label thrEnd
        try e - -> t1 t2 t3
        push n:0 s:thrower
        callfunction
        pop
        push s:not~reached
        trace
        label t1
        push s:e
        getvariable
        trace
        label t2
        label t3)",
     "deep\n"},
    {"constructors, prototypes and instanceof", 6, R"(
        function P -> pEnd
        push s:this
        getvariable
        push s:x n:3
        setmember
        label pEnd
        function - -> gEnd
        push s:this
        getvariable
        push s:x
        getmember
        return
        label gEnd
        store 1
        pop
        push s:P
        getvariable
        push s:prototype
        getmember
        push s:get r:1
        setmember
        push n:0 s:P
        new
        push s:o
        swap
        setvariable
        push n:0 s:o
        getvariable
        push s:get
        callmethod
        trace
        push s:o
        getvariable
        push s:P
        getvariable
        instanceof
        trace)",
     "3\ntrue\n"},
    {"arrays sort and join", 6, R"(
        push n:2 n:1 n:3 n:3
        initarray
        store 1
        pop
        push n:0 r:1 s:sort
        callmethod
        pop
        push r:1
        trace
        push r:1 s:length
        getmember
        trace)",
     "1,2,3\n3\n"},
    {"undefined in strings before version 7", 6, "push s:[ undef\nadd2\npush s:]\nadd2\ntrace", "[]\n"},
    {"undefined in strings from version 7", 7, "push s:[ undef\nadd2\npush s:]\nadd2\ntrace", "[undefined]\n"},
    {"names ignore case before version 7", 6, "push s:Abc n:1\nsetvariable\npush s:aBC\ngetvariable\ntrace", "1\n"},
    {"names keep case from version 7", 7, "push s:Abc n:1\nsetvariable\npush s:aBC\ngetvariable\ntrace",
     "undefined\n"},
    {"numbers print as players print them", 6, R"(
        push n:0.1 n:0.2
        add2
        trace
        push n:1 n:3
        divide
        trace
        push n:1e21
        trace
        push n:-0.0000001
        trace
        push n:0.00001
        trace
        push n:123456789012345
        trace
        push n:1 n:0
        divide
        trace
        push s:0x1F
        tonumber
        trace
        push s:12abc
        tonumber
        trace)",
     "0.3\n0.333333333333333\n1e+21\n-1e-7\n0.00001\n123456789012345\nInfinity\n31\nNaN\n"},
    {"equality and typeof", 6, R"(
        push null undef
        equals2
        trace
        push s:1 n:1
        equals2
        trace
        push s:1 n:1
        strictequals
        trace
        push undef
        typeof
        trace
        push n:0 s:Object
        new
        typeof
        trace)",
     "true\ntrue\nfalse\nundefined\nobject\n"},
    {"slash paths and targets", 6, R"(
        push s:v n:5
        setvariable
        push s:/:v
        getvariable
        trace
        push s:_root.v
        getvariable
        trace)",
     "5\n5\n"},
};

// Every case gets its own TRun, so variables never leak from one case into the next. The log must
// stay empty, and the limit and failure tests below show that stopped runs are reported there.
TEST(ScriptEngine, LanguageCasesTraceWhatPlayersTrace) {
    for (const TScriptCase& c : kLanguageCases) {
        SCOPED_TRACE(c.Name);
        TRun run(c.Version, c.Script);
        EXPECT_EQ(run.host.traced, c.Traced);
        EXPECT_EQ(run.host.log, "");
    }
}

TEST(ScriptEngine, EndlessLoopsAndRecursionAreStoppedAndLogged) {
    // The loop never ends, so with a limit of 5000 the engine has to stop it and say so in the
    // log.
    TRun loop(6, "label top\njump top", 5000);
    EXPECT_NE(loop.host.log.find("more than 5000 actions"), std::string::npos) << loop.host.log;

    // f calls itself before reaching its end label, so nesting passes the depth of 64 that TRun
    // sets, and the trace after the outer call never runs.
    TRun recursion(6, R"(
        function f -> fEnd
        push n:0 s:f
        callfunction
        label fEnd
        push n:0 s:f
        callfunction
        push s:goes~on
        trace)");
    EXPECT_NE(recursion.host.log.find("nested deeper than 64"), std::string::npos) << recursion.host.log;
    EXPECT_EQ(recursion.host.traced, "") << "a stopped script does not go on";

    // The engine keeps working after a stopped run.
    loop.engine.Run(TScriptAssembler("push s:next\ntrace").Compile(6), loop.engine.Root());
    // The engine that stopped the endless loop still runs a new script to its end, so a stop does
    // not keep it from running later scripts.
    EXPECT_EQ(loop.host.traced, "next\n");
}

TEST(ScriptEngine, ActionsItCannotCarryOutEndTheScript) {
    // A branch into the middle of an action and an unknown action code.
    swf::tActionsItem list(nullptr, swf::kAnyStyle);
    // Assembles straight into the action list instead of compiling, so the list can be altered
    // before CompileActions sees it.
    TScriptAssembler("push s:before\ntrace\njump x\nlabel x\npush s:after\ntrace", &list);
    // Item 2 is the jump, after the push and the trace; clearing its resolved flag is what turns
    // it into the branch the engine refuses, so only "before" is traced.
    list.ItemAs<swf::tJumpAction>(2)->SetResolved(false);
    list.AddNew(0xFF);
    TRecordingHost host;
    TStillClip clip;
    TScriptEngine engine(host, 6);
    TClipObject* root = engine.NewClip(clip);
    engine.Run(CompileActions(list, 6), root);
    EXPECT_EQ(host.traced, "before\n");
    EXPECT_NE(host.log.find("branch into the middle of an action"), std::string::npos) << host.log;

    swf::tActionsItem unknown(nullptr, swf::kAnyStyle);
    TScriptAssembler("push s:before\ntrace", &unknown);
    // 0x85 sits between the two traces, so reaching it must stop the run before the second trace.
    unknown.AddNew(0x85);
    TScriptAssembler("push s:after\ntrace", &unknown);
    // The host is reused, so traced keeps the first run's line and gains another. Clearing the log
    // makes the search below see only this run's messages.
    host.log.clear();
    engine.Run(CompileActions(unknown, 6), root);
    EXPECT_EQ(host.traced, "before\nbefore\n");
    EXPECT_NE(host.log.find("action 0x85 cannot be carried out"), std::string::npos) << host.log;
}

TEST(ScriptEngine, TimelineActionsDriveTheirClip) {
    // stop clears playing, and goto 2 and gotolabel end both go through the clip. The label comes
    // last and resolves to 4 through FindLabel. _currentframe then traces 5, one more than the
    // zero-based frame the clip stores.
    TRun run(6, R"(
        stop
        goto 2
        gotolabel end
        push s:_currentframe
        getvariable
        trace)");
    EXPECT_FALSE(run.clip.playing);
    EXPECT_EQ(run.clip.frame, 4);
    EXPECT_EQ(run.host.traced, "5\n");
}

// `if (false) { fscommand("quit"); }` in a movie written with the SWF library.
std::vector<uint8_t> CommandMovie(bool condition) {
    // Builds an uncompressed version 6 movie from a DoAction tag (code 12) followed by a tag of
    // code 1.
    swf::tSWF document;
    document.Header()->SetCompressed(false);
    document.Header()->SetVersion(6);
    const int32_t tag = document.Tags()->AddTag(12);
    auto* doAction = document.Tags()->ItemAs<swf::tDoActionTag>(tag);
    // The script pushes the condition, negates it and jumps to skip when the negation is true. So
    // the geturl2 of "FSCommand:quit" with an empty target runs only when condition is true.
    TScriptAssembler(std::string("push b:") + (condition ? "1" : "0") + R"(
        not
        if skip
        push s:FSCommand:quit s:
        geturl2
        label skip)",
                     &doAction->Actions());
    document.Tags()->AddTag(1);
    swf::tSWFStream stream;
    // Write has to succeed for the bytes copied from the stream's memory to form a whole movie.
    EXPECT_TRUE(document.Write(stream));
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

TEST(ScriptEngine, ABranchNotTakenSendsNoCommand) {
    for (const bool condition : {false, true}) {
        SCOPED_TRACE(condition);
        TPlayerCore core;
        // Loading runs the first frame's actions, so any command is already among the
        // notifications taken straight after. Its text arrives as "quit", without the FSCommand:
        // prefix.
        core.FinishLoad(CommandMovie(condition));
        ASSERT_NE(core.Movie(), nullptr) << core.LoadError();
        std::vector<std::u16string> commands;
        for (const TNotification& n : core.TakeNotifications())
            if (n.Kind == TNotification::TKind::FSCommand) commands.push_back(n.Command);
        EXPECT_EQ(commands, condition ? std::vector<std::u16string>{u"quit"} : std::vector<std::u16string>{});
    }
}

}  // namespace
}  // namespace flashrt
