// The compiled form of an action list: one instruction per action, branch
// targets as instruction indices, payloads decoded once. Frame scripts, init
// scripts, clip events and button actions all share it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ScriptValue.h"

namespace swf {
class tActionsItem;
}

namespace flashrt {

// One pushed operand as stored: a value, or a reference resolved at run time.
struct TPushOperand {
    enum class TKind : uint8_t { Value, Register, Constant };
    TKind Kind = TKind::Value;
    uint16_t Index = 0;  // register number or constant pool index
    TValue Value;
};

struct TFunctionDefinition {
    TStringRef Name;
    std::vector<TStringRef> ParamNames;
    std::vector<uint8_t> ParamRegisters;  // DefineFunction2: 0 means a named local
    bool Registered = false;              // DefineFunction2
    uint8_t RegisterCount = 0;
    uint8_t Flags[8] = {};                // preload/suppress flags in stored order
    bool PreloadGlobal = false;
    int32_t Begin = 0;  // first instruction of the body
    int32_t End = 0;    // instruction after the body
};

struct TTryDefinition {
    int32_t TryEnd = 0;      // instruction after the try block
    int32_t CatchEnd = 0;    // instruction after the catch block
    int32_t FinallyEnd = 0;  // instruction after the finally block
    bool HasCatch = false;
    bool HasFinally = false;
    bool CatchInRegister = false;
    uint8_t CatchRegister = 0;
    TStringRef CatchName;
};

struct TInstruction {
    uint8_t Code = 0;
    uint8_t Byte = 0;     // register number, flags or skip count
    int32_t Target = 0;   // branch target, block end, or frame number
    uint32_t Data = 0;    // index into the program's side tables
    uint32_t Count = 0;   // pushes: number of operands from Data
};

struct TScriptProgram {
    std::vector<TInstruction> Code;
    std::vector<TPushOperand> Operands;
    std::vector<TStringRef> Strings;
    std::vector<std::shared_ptr<const std::vector<TStringRef>>> Pools;
    std::vector<TFunctionDefinition> Functions;
    std::vector<TTryDefinition> Tries;
    uint8_t Version = 0;
};

using TScriptProgramRef = std::shared_ptr<const TScriptProgram>;

// Compiles `actions` read from a movie of `version`. Never fails: records that
// cannot be run become instructions that end the script with a logged reason.
TScriptProgramRef CompileActions(const swf::tActionsItem& actions, uint8_t version);

}  // namespace flashrt
