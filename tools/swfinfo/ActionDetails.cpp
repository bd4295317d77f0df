/*
 * Turns the actions of a tag into JSON entries and turns each entry back into one text line.
 * DescribeActions walks the list once and records index, code and class for each action. It asks
 * Fields for a short payload string chosen by the action's dynamic type. For branching actions it
 * also adds a target, as one value for a single branch and as an array otherwise. FormatActionLine
 * reads only those keys, so it expects entries in exactly the shape DescribeActions builds. Quoted
 * and Joined cut long strings and lists.
 */
#include "tools/swfinfo/ActionDetails.h"

#include <string>

#include "swf/actions/A_ConstantPool.h"
#include "swf/actions/A_DefineFunction.h"
#include "swf/actions/A_DefineFunction2.h"
#include "swf/actions/A_GetURL.h"
#include "swf/actions/A_GetURL2.h"
#include "swf/actions/A_GoToFrame2.h"
#include "swf/actions/A_GoToLabel.h"
#include "swf/actions/A_GotoFrame.h"
#include "swf/actions/A_Push.h"
#include "swf/actions/A_SetTarget.h"
#include "swf/actions/A_StoreRegister2.h"
#include "swf/actions/A_Try.h"
#include "swf/actions/A_WaitForFrame.h"
#include "swf/actions/A_WaitForFrame2.h"
#include "swf/actions/A_With.h"
#include "swf/actions/F_PushItems.h"

namespace swftools {

namespace {

// Long strings and lists are cut so that one action stays one readable line.
constexpr size_t kMaxStringLength = 40;
// Joined prints at most this many items of any list and then gives the total.
constexpr int32_t kMaxListItems = 8;

// Cuts the text to its first 40 bytes and appends "..." before adding the quotes, so a 41-byte
// string shows 40 bytes, then ..., then the closing quote. Quotes inside the value are not
// escaped.
std::string Quoted(const swf::tStringMainItem& text) {
    std::string value = text.AsString();
    if (value.size() > kMaxStringLength) value = value.substr(0, kMaxStringLength) + "...";
    return "\"" + value + "\"";
}

// Always at least two upper-case hex digits: 5 prints as 0x05 and 300 as 0x12C.
std::string Hex(uint32_t value) { return Printed("0x%02X", value); }

// %.17g gives enough significant digits to tell any two doubles apart, so 0.1 prints as
// 0.10000000000000001.
std::string Number(double value) { return Printed("%.17g", value); }

// Joins the first items of a list made by `describe(index)`, noting how many were left out.
template <class Describe>
std::string Joined(int32_t count, Describe describe) {
    std::string text;
    // Stops at kMaxListItems however large count is; a count of zero or less yields an empty
    // string.
    for (int32_t i = 0; i < count && i < kMaxListItems; ++i) text += (i > 0 ? ", " : "") + describe(i);
    // With 10 items the text ends after the eighth with ", ... (10)": the number is the total, not
    // how many were left out.
    if (count > kMaxListItems) text += ", ... (" + std::to_string(count) + ")";
    return text;
}

// Tries the push item classes in turn by dynamic type. Floats get an f suffix to set them apart
// from doubles, registers print as rN, and constant-pool indexes of either width print as cN.
std::string PushValue(const swf::tSWFItem& value) {
    if (const auto* text = dynamic_cast<const swf::tPOString*>(&value)) return Quoted(*text);
    if (const auto* number = dynamic_cast<const swf::tPOFloat*>(&value)) return Number(number->Value()) + "f";
    if (const auto* number = dynamic_cast<const swf::tPODouble*>(&value)) return Number(number->Value());
    if (const auto* number = dynamic_cast<const swf::tPOU32*>(&value)) return std::to_string(number->Value());
    if (const auto* reg = dynamic_cast<const swf::tPOStoreRegister*>(&value)) return "r" + std::to_string(reg->Value());
    if (const auto* flag = dynamic_cast<const swf::tPOBoolean*>(&value)) return flag->Value() != 0 ? "true" : "false";
    if (const auto* index = dynamic_cast<const swf::tPODictionaryU8*>(&value)) return "c" + std::to_string(index->Value());
    if (const auto* index = dynamic_cast<const swf::tPODictionaryU16*>(&value)) return "c" + std::to_string(index->Value());
    if (dynamic_cast<const swf::tPONull*>(&value) != nullptr) return "null";
    if (dynamic_cast<const swf::tPONone*>(&value) != nullptr) return "undefined";
    return value.ClassName();  // property values: the class names the property
}

// Packs the flags into one number with the first flag in the highest bit. Each step shifts left
// and adds the next flag, and PreloadGlobal then takes bit 0. A flag counts as set only when Flag
// returns exactly 1. With three flags and only the first one set, the bits would build 1, 10, 100
// and finally 1000, printed as 0x08.
std::string FunctionFlags(const swf::tDefineFunction2Action& function) {
    uint32_t flags = 0;
    for (int32_t flag = 0; flag < swf::tDefineFunction2Action::kFlagCount; ++flag) {
        flags = flags << 1 | (function.Flag(static_cast<swf::tDefineFunction2Action::tFlag>(flag)) == 1);
    }
    return Hex(flags << 1 | (function.PreloadGlobal() == 1));
}

// The tests run in order and the first match wins, so a class derived from a class tested later
// gets the earlier form. Any action that matches none of the tests yields an empty string, and
// FormatActionLine leaves it off.
std::string Fields(const swf::tAction& action) {
    using namespace swf;
    if (const auto* a = dynamic_cast<const tGotoFrameAction*>(&action)) return "frame " + std::to_string(a->Frame());
    // The URL comes first and then the target, each quoted and cut to 40 bytes.
    if (const auto* a = dynamic_cast<const tGetURLAction*>(&action)) return Quoted(a->URL()) + " " + Quoted(a->Target());
    if (const auto* a = dynamic_cast<const tStoreRegister2Action*>(&action)) return "r" + std::to_string(a->RegisterNumber());
    if (const auto* a = dynamic_cast<const tWaitForFrameAction*>(&action)) {
        return "frame " + std::to_string(a->Frame()) + ", skip " + std::to_string(a->SkipCount());
    }
    if (const auto* a = dynamic_cast<const tWaitForFrame2Action*>(&action)) return "skip " + std::to_string(a->SkipCount());
    if (const auto* a = dynamic_cast<const tSetTargetAction*>(&action)) return Quoted(a->TargetName());
    if (const auto* a = dynamic_cast<const tGoToLabelAction*>(&action)) return Quoted(a->Label());
    if (const auto* a = dynamic_cast<const tGetURL2Action*>(&action)) return "flags " + Hex(a->Flags());
    if (const auto* a = dynamic_cast<const tGoToFrame2Action*>(&action)) return "flags " + Hex(a->Flags());
    if (const auto* a = dynamic_cast<const tConstantPoolAction*>(&action)) {
        const t0TrmStringsItem& strings = a->Strings();
        // Each pool string is quoted; after the first eight, only the total count follows.
        return Joined(strings.Count(), [&](int32_t i) { return Quoted(*strings.String(i)); });
    }
    if (const auto* a = dynamic_cast<const tPushAction*>(&action)) {
        const tPushArrayItems& values = a->Values();
        return Joined(values.Count(), [&](int32_t i) { return PushValue(*values.Item(i)); });
    }
    if (const auto* a = dynamic_cast<const tDefineFunctionAction*>(&action)) {
        // Parameter names print bare, unlike the quoted function name.
        const t0TrmStringsItem& params = a->Params();
        return Quoted(a->FunctionName()) + " (" +
               Joined(params.Count(), [&](int32_t i) { return params.String(i)->AsString(); }) + "), size " +
               std::to_string(a->CodeSize());
    }
    if (const auto* a = dynamic_cast<const tDefineFunction2Action*>(&action)) {
        const tRegisterParamS& params = a->Params();
        // Each parameter shows its register and then its name, for example "r1 x".
        const auto param = [&](int32_t i) {
            return "r" + std::to_string(params.Param(i)->Register()) + " " + params.Param(i)->ParamName().AsString();
        };
        return Quoted(a->FunctionName()) + " (" + Joined(params.Count(), param) + "), registers " +
               std::to_string(a->RegisterCount()) + ", flags " + FunctionFlags(*a) + ", size " +
               std::to_string(a->CodeSize());
    }
    if (const auto* a = dynamic_cast<const tTryAction*>(&action)) {
        // The catch target is a register when CatchInRegister is set; otherwise it is the quoted
        // catch name.
        const std::string target = a->CatchInRegister() ? "r" + std::to_string(a->CatchRegister()) : Quoted(a->CatchName());
        // The three numbers are the try, catch and finally block sizes, in that order.
        return "catch " + target + ", sizes " + std::to_string(a->BlockSize(tTryAction::bTry)) + "/" +
               std::to_string(a->BlockSize(tTryAction::bCatch)) + "/" + std::to_string(a->BlockSize(tTryAction::bFinally));
    }
    if (const auto* a = dynamic_cast<const tWithAction*>(&action)) return "size " + std::to_string(a->Size());
    // This is the offset as stored; DescribeActions adds the resolved targets separately.
    if (const auto* a = dynamic_cast<const tBranchOffsetAction*>(&action)) return "offset " + std::to_string(a->BranchOffset());
    if (const auto* a = dynamic_cast<const tUnknownAction*>(&action)) {
        // For an action of unknown kind, only the number of bytes it holds is shown.
        return std::to_string(a->Data().StoredData().Size()) + " bytes";
    }
    return "";
}

// A resolved branch gives its target index; an unresolved one the word and its distance.
Report Target(const swf::tBranchingAction& action, int32_t n) {
    const swf::tActionBranch& branch = action.Branch(n);
    // A resolved branch yields a bare number; an unresolved one yields an object {"unresolved":
    // distance}, which TargetText tells apart by its not being a number.
    if (branch.Resolved) return branch.Target;
    return {{"unresolved", action.BranchDistance(n)}};
}

std::string TargetText(const Report& target) {
    // Anything that is not a number must be the unresolved object, so {"unresolved": 12} prints as
    // "unresolved (distance 12)".
    if (target.is_number()) return std::to_string(target.get<int>());
    return "unresolved (distance " + std::to_string(target["unresolved"].get<int64_t>()) + ")";
}

}  // namespace

Report DescribeActions(const swf::tActionsItem& actions) {
    Report list = Report::array();
    // Indexes are positions in this list, counted from 0.
    for (int32_t i = 0; i < actions.Count(); ++i) {
        const swf::tAction& action = *actions.Action(i);
        // "fields" is always present, even when empty, because FormatActionLine reads it
        // unconditionally.
        Report entry = {{"index", i}, {"code", action.ActionCode()}, {"class", action.ClassName()},
                        {"fields", Fields(action)}};
        if (const auto* branching = dynamic_cast<const swf::tBranchingAction*>(&action)) {
            // A single branch is stored as one value and more branches as an array. An action that
            // reports zero branches gets an empty array.
            if (branching->BranchCount() == 1) {
                entry["target"] = Target(*branching, 0);
            } else {
                Report targets = Report::array();
                for (int32_t n = 0; n < branching->BranchCount(); ++n) targets.push_back(Target(*branching, n));
                entry["target"] = std::move(targets);
            }
        }
        list.push_back(std::move(entry));
    }
    return list;
}

std::string FormatActionLine(const Report& action) {
    // Fixed columns: the index right-aligned in 5, the code with at least two hex digits, and the
    // class padded to 24. Index 3 with code 0x96 starts the line as "    3  0x96  ".
    std::string line = Printed("%5d  0x%02X  %-24s", action["index"].get<int>(), action["code"].get<unsigned>(),
                               action["class"].get<std::string>().c_str());
    const std::string fields = action["fields"].get<std::string>();
    if (!fields.empty()) line += " " + fields;
    if (action.contains("target")) {
        const Report& target = action["target"];
        std::string text;
        if (target.is_array()) {
            // Several targets are joined with slashes, as in "4/9"; an empty array leaves a bare
            // "->" once the line is trimmed.
            for (const Report& each : target) text += (text.empty() ? "" : "/") + TargetText(each);
        } else {
            text = TargetText(target);
        }
        line += " -> " + text;
    }
    // Drops the trailing spaces that %-24s or an empty target list leaves at the end of the line.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace swftools
