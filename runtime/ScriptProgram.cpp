/*
 * Turns a parsed action list into a TScriptProgram. Run makes one TInstruction per action at the
 * same index, and Compile picks the action's concrete type with dynamic_cast and stores its
 * payload. Branches become instruction indices in Target. Variable-size payloads go to side tables
 * (Operands, Strings, Pools, Functions, Tries), and the instruction keeps the first table index in
 * Data, plus Count for pushes. The program is filled through a mutable reference and handed out
 * only as a shared const pointer, so nothing sees it half built.
 */
#include "runtime/ScriptProgram.h"

#include "swf/actions/A_ConstantPool.h"
#include "swf/actions/A_DefineFunction.h"
#include "swf/actions/A_DefineFunction2.h"
#include "swf/actions/A_GetURL.h"
#include "swf/actions/A_GetURL2.h"
#include "swf/actions/A_GoToFrame2.h"
#include "swf/actions/A_GoToLabel.h"
#include "swf/actions/A_GotoFrame.h"
#include "swf/actions/A_If.h"
#include "swf/actions/A_Jump.h"
#include "swf/actions/A_Push.h"
#include "swf/actions/A_SetTarget.h"
#include "swf/actions/A_StoreRegister2.h"
#include "swf/actions/A_Try.h"
#include "swf/actions/A_WaitForFrame.h"
#include "swf/actions/A_WaitForFrame2.h"
#include "swf/actions/A_With.h"
#include "swf/actions/F_PushItems.h"

namespace flashrt {
namespace {

// Strings are stored as shared immutable text, so pools, functions and values can all hold the
// same copy.
TStringRef Shared(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

class TCompiler {
public:
    TCompiler(const swf::tActionsItem& actions, TScriptProgram& program) : actions_(actions), program_(program) {}

    void Run() {
        const int32_t count = actions_.Count();
        // Code is sized once, before compiling, so instruction i is action i and references into
        // Code stay valid. AddFunction relies on this to work out an instruction's index from its
        // address.
        program_.Code.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            // Items that are not tActions keep a default instruction whose Code is 0.
            const auto* action = dynamic_cast<const swf::tAction*>(actions_.Item(i));
            TInstruction& op = program_.Code[static_cast<size_t>(i)];
            if (action == nullptr) continue;  // code 0: ends the script
            op.Code = action->ActionCode();
            Compile(*action, op);
        }
    }

private:
    // A branch that ends inside an action is kept as -1: running it stops the script.
    static int32_t Target(const swf::tBranchingAction& action, int32_t n) {
        return action.Branch(n).Resolved ? action.Branch(n).Target : -1;
    }

    // Returns the index of the appended string. Callers that add two strings in a row rely on the
    // second landing at that index plus one.
    uint32_t AddString(std::string text) {
        program_.Strings.push_back(Shared(std::move(text)));
        return static_cast<uint32_t>(program_.Strings.size() - 1);
    }

    void Compile(const swf::tAction& action, TInstruction& op) {
        using namespace swf;
        // Every test up to the With case returns as soon as it matches. From GotoFrame on, the
        // tests do not return, so each matching cast sets its own field.
        if (const auto* push = dynamic_cast<const tPushAction*>(&action)) return CompilePush(*push, op);
        if (const auto* branch = dynamic_cast<const tBranchOffsetAction*>(&action)) {
            op.Target = Target(*branch, 0);
            return;
        }
        if (const auto* pool = dynamic_cast<const tConstantPoolAction*>(&action)) {
            // Each ConstantPool action makes a new pool, and Data holds its index. Functions can
            // then keep the pool they were defined under by shared pointer
            // (TScriptFunction::Pool).
            std::vector<TStringRef> strings;
            for (int32_t i = 0; i < pool->Strings().Count(); ++i) strings.push_back(Shared(pool->Strings().String(i)->AsString()));
            program_.Pools.push_back(std::make_shared<const std::vector<TStringRef>>(std::move(strings)));
            op.Data = static_cast<uint32_t>(program_.Pools.size() - 1);
            return;
        }
        if (const auto* define = dynamic_cast<const tDefineFunction2Action*>(&action)) return CompileFunction2(*define, op);
        if (const auto* define = dynamic_cast<const tDefineFunctionAction*>(&action)) return CompileFunction(*define, op);
        if (const auto* tryAction = dynamic_cast<const tTryAction*>(&action)) return CompileTry(*tryAction, op);
        if (const auto* with = dynamic_cast<const tWithAction*>(&action)) {
            op.Target = Target(*with, 0);
            return;
        }
        if (const auto* url = dynamic_cast<const tGetURLAction*>(&action)) {
            // The URL goes in Strings[Data] and the window target in Strings[Data + 1].
            op.Data = AddString(url->URL().AsString());
            AddString(url->Target().AsString());
            return;
        }
        if (const auto* label = dynamic_cast<const tGoToLabelAction*>(&action)) {
            op.Data = AddString(label->Label().AsString());
            return;
        }
        if (const auto* target = dynamic_cast<const tSetTargetAction*>(&action)) {
            op.Data = AddString(target->TargetName().AsString());
            return;
        }
        // For GotoFrame and WaitForFrame, Target holds a frame number rather than an instruction
        // index.
        if (const auto* go = dynamic_cast<const tGotoFrameAction*>(&action)) op.Target = go->Frame();
        if (const auto* wait = dynamic_cast<const tWaitForFrameAction*>(&action)) {
            op.Target = wait->Frame();
            op.Byte = wait->SkipCount();
        }
        if (const auto* wait = dynamic_cast<const tWaitForFrame2Action*>(&action)) op.Byte = wait->SkipCount();
        if (const auto* store = dynamic_cast<const tStoreRegister2Action*>(&action)) op.Byte = store->RegisterNumber();
        if (const auto* url2 = dynamic_cast<const tGetURL2Action*>(&action)) op.Byte = url2->Flags();
        if (const auto* go2 = dynamic_cast<const tGoToFrame2Action*>(&action)) {
            op.Byte = go2->Flags();
            // The scene bias follows the flags byte when its bit is set; the library
            // keeps only the byte, so a biased goto is refused at run time.
        }
    }

    void CompilePush(const swf::tPushAction& push, TInstruction& op) {
        using namespace swf;
        // A push's operands are appended as one contiguous run. Data is where the run starts, and
        // Count is its length, measured after the loop. With 5 operands already stored and 3
        // pushed here, Data = 5, Count = 3, covering Operands[5..7].
        op.Data = static_cast<uint32_t>(program_.Operands.size());
        const tPushArrayItems& values = push.Values();
        for (int32_t i = 0; i < values.Count(); ++i) {
            const tSWFItem* item = values.Item(i);
            TPushOperand operand;
            if (const auto* s = dynamic_cast<const tPOString*>(item)) {
                operand.Value = TValue::String(s->AsString());
            } else if (const auto* f = dynamic_cast<const tPOFloat*>(item)) {
                operand.Value = TValue::Number(f->Value());
            } else if (dynamic_cast<const tPONull*>(item) != nullptr) {
                operand.Value = TValue::Null();
            } else if (const auto* r = dynamic_cast<const tPOStoreRegister*>(item)) {
                // Register and Constant operands keep only Index and leave Value undefined; the
                // run time looks up the register or pool entry.
                operand.Kind = TPushOperand::TKind::Register;
                operand.Index = r->Value();
            } else if (const auto* b = dynamic_cast<const tPOBoolean*>(item)) {
                operand.Value = TValue::Boolean(b->Value() != 0);
            } else if (const auto* d = dynamic_cast<const tPODouble*>(item)) {
                operand.Value = TValue::Number(d->Value());
            } else if (const auto* n = dynamic_cast<const tPOU32*>(item)) {
                // The unsigned value goes through int32_t, so 4294967295 is pushed as -1.
                operand.Value = TValue::Number(static_cast<int32_t>(n->Value()));
            } else if (const auto* c8 = dynamic_cast<const tPODictionaryU8*>(item)) {
                operand.Kind = TPushOperand::TKind::Constant;
                operand.Index = c8->Value();
            } else if (const auto* c16 = dynamic_cast<const tPODictionaryU16*>(item)) {
                operand.Kind = TPushOperand::TKind::Constant;
                operand.Index = c16->Value();
            } else if (const auto* property = dynamic_cast<const tPushProperty*>(item)) {
                // A tPushProperty pushes its property number as a Number.
                operand.Value = TValue::Number(property->Number());
            }  // tPONone and anything unforeseen: undefined
            program_.Operands.push_back(std::move(operand));
        }
        op.Count = static_cast<uint32_t>(program_.Operands.size()) - op.Data;
    }

    void CompileFunction(const swf::tDefineFunctionAction& define, TInstruction& op) {
        TFunctionDefinition function;
        function.Name = Shared(define.FunctionName().AsString());
        for (int32_t i = 0; i < define.Params().Count(); ++i) {
            function.ParamNames.push_back(Shared(define.Params().String(i)->AsString()));
            // Plain DefineFunction parameters are all named locals, marked with register 0 as in
            // DefineFunction2. This keeps ParamNames and ParamRegisters the same length.
            function.ParamRegisters.push_back(0);
        }
        AddFunction(define, std::move(function), op);
    }

    void CompileFunction2(const swf::tDefineFunction2Action& define, TInstruction& op) {
        using swf::tDefineFunction2Action;
        TFunctionDefinition function;
        function.Name = Shared(define.FunctionName().AsString());
        function.Registered = true;
        function.RegisterCount = define.RegisterCount();
        // Flags are copied by position, and TFunctionDefinition::Flags has 8 entries, so
        // kFlagCount must not exceed 8.
        for (int32_t f = 0; f < tDefineFunction2Action::kFlagCount; ++f)
            function.Flags[f] = define.Flag(static_cast<tDefineFunction2Action::tFlag>(f)) != 0;
        function.PreloadGlobal = define.PreloadGlobal() != 0;
        for (int32_t i = 0; i < define.Params().Count(); ++i) {
            const swf::tRegisterParam* param = define.Params().Param(i);
            function.ParamNames.push_back(Shared(param->ParamName().AsString()));
            function.ParamRegisters.push_back(param->Register());
        }
        AddFunction(define, std::move(function), op);
    }

    void AddFunction(const swf::tFunctionAction& define, TFunctionDefinition function, TInstruction& op) {
        // The body starts right after the defining instruction, whose index comes from its offset
        // into Code. End and op.Target are both the branch target past the body. For a definition
        // at index 10 with a body at 11..14, Begin = 11 and End = Target = 15. An unresolved
        // branch gives -1.
        function.Begin = static_cast<int32_t>(&op - program_.Code.data()) + 1;
        function.End = Target(define, 0);
        op.Target = function.End;
        program_.Functions.push_back(std::move(function));
        op.Data = static_cast<uint32_t>(program_.Functions.size() - 1);
    }

    void CompileTry(const swf::tTryAction& action, TInstruction& op) {
        using swf::tTryAction;
        TTryDefinition block;
        // Each block end comes from its own branch of the Try action. The instruction's Target is
        // FinallyEnd, the index after the whole statement.
        block.TryEnd = Target(action, tTryAction::bTry);
        block.CatchEnd = Target(action, tTryAction::bCatch);
        block.FinallyEnd = Target(action, tTryAction::bFinally);
        block.HasCatch = action.HasCatchBlock();
        block.HasFinally = action.HasFinallyBlock();
        block.CatchInRegister = action.CatchInRegister();
        block.CatchRegister = action.CatchRegister();
        block.CatchName = Shared(action.CatchName().AsString());
        op.Target = block.FinallyEnd;
        program_.Tries.push_back(std::move(block));
        op.Data = static_cast<uint32_t>(program_.Tries.size() - 1);
    }

    const swf::tActionsItem& actions_;
    TScriptProgram& program_;
};

}  // namespace

TScriptProgramRef CompileActions(const swf::tActionsItem& actions, uint8_t version) {
    // The movie version is stored with the code. Run completes the program before it is returned.
    auto program = std::make_shared<TScriptProgram>();
    program->Version = version;
    TCompiler(actions, *program).Run();
    return program;
}

}  // namespace flashrt
