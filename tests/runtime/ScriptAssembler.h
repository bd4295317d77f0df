// Builds action lists with the SWF library's object model from a short text,
// one action per line, so tests can state scripts the way they read:
//   push s:hello n:1.5 b:1 null undef r:2 c:0     typed push values
//   label NAME / jump NAME / if NAME               branches by label
//   function NAME a b -> END                       DefineFunction, body up to label END
//   function2 NAME regs=N flags=HEX a:1 b:0 -> END DefineFunction2
//   try e -> TRYEND CATCHEND FINALLYEND            catch into variable e
//   with -> END / pool a b c / geturl URL TARGET / goto N / gotolabel L / store N
//   any other word: an action by name (add2, trace, callfunction, ...)
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/ScriptProgram.h"
#include "swf/actions/A_ConstantPool.h"
#include "swf/actions/A_DefineFunction.h"
#include "swf/actions/A_DefineFunction2.h"
#include "swf/actions/A_GetURL.h"
#include "swf/actions/A_GoToLabel.h"
#include "swf/actions/A_GotoFrame.h"
#include "swf/actions/A_Jump.h"
#include "swf/actions/A_Push.h"
#include "swf/actions/A_StoreRegister2.h"
#include "swf/actions/A_Try.h"
#include "swf/actions/A_With.h"
#include "swf/actions/F_PushItems.h"

namespace flashrt::testing {

// Maps action names to codes for the fallback case of Add; the map is built once on first use and
// shared by every assembler.
inline const std::map<std::string, uint8_t>& ActionCodes() {
    static const std::map<std::string, uint8_t> codes = {
        {"end", 0x00}, {"nextframe", 0x04}, {"prevframe", 0x05}, {"play", 0x06}, {"stop", 0x07},
        {"add", 0x0A}, {"subtract", 0x0B}, {"multiply", 0x0C}, {"divide", 0x0D}, {"equals", 0x0E},
        {"less", 0x0F}, {"and", 0x10}, {"or", 0x11}, {"not", 0x12}, {"pop", 0x17}, {"getvariable", 0x1C},
        {"setvariable", 0x1D}, {"stringadd", 0x21}, {"getproperty", 0x22}, {"setproperty", 0x23},
        {"trace", 0x26}, {"throw", 0x2A}, {"delete", 0x3A}, {"definelocal", 0x3C}, {"callfunction", 0x3D},
        {"return", 0x3E}, {"modulo", 0x3F}, {"new", 0x40}, {"definelocal2", 0x41}, {"initarray", 0x42},
        {"initobject", 0x43}, {"typeof", 0x44}, {"enumerate", 0x46}, {"add2", 0x47}, {"less2", 0x48},
        {"equals2", 0x49}, {"tonumber", 0x4A}, {"tostring", 0x4B}, {"dup", 0x4C}, {"swap", 0x4D},
        {"getmember", 0x4E}, {"setmember", 0x4F}, {"increment", 0x50}, {"decrement", 0x51},
        {"callmethod", 0x52}, {"newmethod", 0x53}, {"instanceof", 0x54}, {"enumerate2", 0x55},
        {"bitand", 0x60}, {"strictequals", 0x66}, {"greater", 0x67}, {"extends", 0x69}, {"geturl2", 0x9A},
        {"call", 0x9E},
    };
    return codes;
}

// Assembles in two passes. The constructor first adds an action for each line and records where
// each label falls. It then fills in every branch, block end and function end once all labels are
// known, so branches may point forward.
class TScriptAssembler {
public:
    // Assembles into `target`, or into a list of its own.
    explicit TScriptAssembler(const std::string& text, swf::tActionsItem* target = nullptr)
        : own_(target == nullptr ? std::make_unique<swf::tActionsItem>(nullptr, swf::kAnyStyle) : nullptr),
          list_(target != nullptr ? target : own_.get()) {
        // own_ is declared before list_, so it is already built when list_ takes own_.get();
        // swapping the two fields would leave list_ null when no target is given.
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) Line(line);
        // Every added action is revisited, though only jump, if, function, function2, with and try
        // take anything from Resolve.
        for (const auto& [at, verb, args] : pending_) Resolve(at, verb, args);
    }

    // Returns the target passed in, or the assembler's own list when none was.
    swf::tActionsItem& List() { return *list_; }
    // Compiles the list as it stands for the given movie version.
    TScriptProgramRef Compile(uint8_t version) const { return CompileActions(*list_, version); }

private:
    // An unknown label fails the current test but still resolves to index 0, so assembly can go
    // on.
    int32_t Label(const std::string& name) {
        const auto found = labels_.find(name);
        EXPECT_NE(found, labels_.end()) << "no label " << name;
        return found != labels_.end() ? found->second : 0;
    }

    void Line(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        // Blank lines add nothing.
        if (!(words >> verb)) return;
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word);
        if (verb == "label") {
            // A label names the index the next action will take, so "label L" followed by "add"
            // makes L that add's index. The label adds no action itself, and a repeated name keeps
            // the later index.
            labels_[args.at(0)] = list_->Count();
            return;
        }
        const int32_t at = Add(verb, args);
        // The verb and words are kept so Resolve can find the label names after every line is
        // read.
        pending_.emplace_back(at, std::move(verb), std::move(args));
    }

    // Branch targets are set once every label is known.
    void Resolve(int32_t at, const std::string& verb, const std::vector<std::string>& args) {
        {
            swf::tAction* action = list_->Action(at);
            if (verb == "jump" || verb == "if") {
                // Jump and if receive their label's index through SetIndexBranchOffset.
                static_cast<swf::tBranchOffsetAction*>(action)->SetIndexBranchOffset(Label(args.at(0)));
            } else if (verb == "function" || verb == "function2") {
                // The end label is the last word, after the parameters and the arrow.
                static_cast<swf::tFunctionAction*>(action)->SetEndIndex(Label(args.back()));
            } else if (verb == "with") {
                static_cast<swf::tWithAction*>(action)->SetEndIndex(Label(args.back()));
            } else if (verb == "try") {
                auto* block = static_cast<swf::tTryAction*>(action);
                const size_t n = args.size();
                // The last three words are the try, catch and finally end labels, whatever comes
                // before them.
                block->SetBlockEndIndex(swf::tTryAction::bTry, Label(args[n - 3]));
                block->SetBlockEndIndex(swf::tTryAction::bCatch, Label(args[n - 2]));
                block->SetBlockEndIndex(swf::tTryAction::bFinally, Label(args[n - 1]));
            }
        }
    }

    int32_t Add(const std::string& verb, const std::vector<std::string>& args) {
        using namespace swf;
        if (verb == "push") return AddPush(args);
        // 0x99 is jump and 0x9D is if; their targets wait for Resolve.
        if (verb == "jump") return list_->AddNew(0x99);
        if (verb == "if") return list_->AddNew(0x9D);
        if (verb == "geturl") {
            const int32_t at = list_->AddNew(0x83);
            auto* url = list_->ItemAs<tGetURLAction>(at);
            url->URL().SetString(args.at(0));
            // Without a second word the target is empty.
            url->Target().SetString(args.size() > 1 ? args[1] : "");
            return at;
        }
        if (verb == "goto") {
            const int32_t at = list_->AddNew(0x81);
            // std::stoi throws on a frame that is not a number, and values above 65535 wrap in the
            // cast.
            list_->ItemAs<tGotoFrameAction>(at)->SetFrame(static_cast<uint16_t>(std::stoi(args.at(0))));
            return at;
        }
        if (verb == "gotolabel") {
            const int32_t at = list_->AddNew(0x8C);
            list_->ItemAs<tGoToLabelAction>(at)->Label().SetString(args.at(0));
            return at;
        }
        if (verb == "store") {
            const int32_t at = list_->AddNew(0x87);
            list_->ItemAs<tStoreRegister2Action>(at)->SetRegisterNumber(static_cast<uint8_t>(std::stoi(args.at(0))));
            return at;
        }
        if (verb == "pool") {
            const int32_t at = list_->AddNew(0x88);
            // Each word becomes one pool string, in order, so c:0 in a later push refers to the
            // first word.
            auto& strings = list_->ItemAs<tConstantPoolAction>(at)->Strings();
            for (const std::string& s : args) {
                auto item = std::make_unique<t0TrmStringItem>(nullptr, kAnyStyle);
                item->SetString(s);
                strings.Items().push_back(std::move(item));
            }
            return at;
        }
        if (verb == "with") return list_->AddNew(0x94);
        if (verb == "try") {
            const int32_t at = list_->AddNew(0x8F);
            auto* block = list_->ItemAs<tTryAction>(at);
            // A first word of "-" means no catch block; the finally block is on only when the
            // second word is exactly "finally".
            block->SetHasCatchBlock(args.at(0) != "-");
            block->CatchName().SetString(args.at(0));
            block->SetHasFinallyBlock(args.at(1) == "finally");
            return at;
        }
        if (verb == "function") {
            const int32_t at = list_->AddNew(0x9B);
            auto* define = list_->ItemAs<tDefineFunctionAction>(at);
            // A name of "-" gives an anonymous function.
            define->FunctionName().SetString(args.at(0) == "-" ? "" : args.at(0));
            // Parameters are the words between the name and the trailing "-> END" pair. For
            // "function f a b -> END" the words are f a b -> END, so i runs over 1 and 2, giving a
            // and b.
            for (size_t i = 1; i + 2 < args.size(); ++i) {
                auto item = std::make_unique<t0TrmStringItem>(nullptr, kAnyStyle);
                item->SetString(args[i]);
                define->Params().Items().push_back(std::move(item));
            }
            return at;
        }
        if (verb == "function2") {
            const int32_t at = list_->AddNew(0x8E);
            auto* define = list_->ItemAs<tDefineFunction2Action>(at);
            define->FunctionName().SetString(args.at(0) == "-" ? "" : args.at(0));
            // The second and third words are read as a plain decimal register count and plain
            // hexadecimal flags.
            define->SetRegisterCount(static_cast<uint8_t>(std::stoi(args.at(1))));
            const int flags = std::stoi(args.at(2), nullptr, 16);
            // Bit f of the flags sets flag f: flags 5 turns on flags 0 and 2 and clears the rest.
            for (int f = 0; f < tDefineFunction2Action::kFlagCount; ++f)
                define->SetFlag(static_cast<tDefineFunction2Action::tFlag>(f), ((flags >> f) & 1) != 0 ? 1 : 0);
            for (size_t i = 3; i + 2 < args.size(); ++i) {
                // Each parameter is written NAME:REGISTER, so "b:0" binds b to register 0.
                const size_t colon = args[i].find(':');
                auto param = std::make_unique<tRegisterParam>(nullptr, kAnyStyle);
                param->ParamName().SetString(args[i].substr(0, colon));
                param->SetRegister(static_cast<uint8_t>(std::stoi(args[i].substr(colon + 1))));
                define->Params().Items().push_back(std::move(param));
            }
            return at;
        }
        const auto code = ActionCodes().find(verb);
        EXPECT_NE(code, ActionCodes().end()) << "unknown action " << verb;
        // An unknown word fails the test and adds a stop action in its place, so later indices
        // still line up with the lines.
        return list_->AddNew(code != ActionCodes().end() ? code->second : 0x07);
    }

    int32_t AddPush(const std::vector<std::string>& args) {
        using namespace swf;
        const int32_t at = list_->AddNew(0x96);
        auto& values = list_->ItemAs<tPushAction>(at)->Values().Items();
        for (const std::string& arg : args) {
            // The text after the two-character prefix, or empty for a word as short as "s:".
            const std::string rest = arg.size() > 2 ? arg.substr(2) : "";
            // rfind from position 0 can only match at the start, so each test here checks for a
            // prefix.
            if (arg.rfind("s:", 0) == 0) {
                auto item = std::make_unique<tPOString>(nullptr, kAnyStyle);
                std::string text = rest;
                for (char& c : text)
                    if (c == '~') c = ' ';  // spaces in strings are written as ~
                item->SetString(text);
                values.push_back(std::move(item));
            } else if (arg.rfind("n:", 0) == 0) {
                auto item = std::make_unique<tPODouble>(nullptr, kAnyStyle);
                // std::stod throws on text that is not a number.
                item->SetValue(std::stod(rest));
                values.push_back(std::move(item));
            } else if (arg.rfind("b:", 0) == 0) {
                auto item = std::make_unique<tPOBoolean>(nullptr, kAnyStyle);
                // Only "1" is true; "b:true" pushes false.
                item->SetValue(rest == "1" ? 1 : 0);
                values.push_back(std::move(item));
            } else if (arg.rfind("r:", 0) == 0) {
                auto item = std::make_unique<tPOStoreRegister>(nullptr, kAnyStyle);
                item->SetValue(static_cast<uint8_t>(std::stoi(rest)));
                values.push_back(std::move(item));
            } else if (arg.rfind("c:", 0) == 0) {
                auto item = std::make_unique<tPODictionaryU8>(nullptr, kAnyStyle);
                // c:N pushes constant N, as an 8-bit index into the pool.
                item->SetValue(static_cast<uint8_t>(std::stoi(rest)));
                values.push_back(std::move(item));
            } else if (arg == "null") {
                values.push_back(std::make_unique<tPONull>(nullptr, kAnyStyle));
            } else {
                values.push_back(std::make_unique<tPONone>(nullptr, kAnyStyle));
            }
        }
        return at;
    }

    std::unique_ptr<swf::tActionsItem> own_;
    swf::tActionsItem* list_;
    // Label name to the index of the action that follows it.
    std::map<std::string, int32_t> labels_;
    // Each added action's index, verb and words, in line order.
    std::vector<std::tuple<int32_t, std::string, std::vector<std::string>>> pending_;
};

}  // namespace flashrt::testing
