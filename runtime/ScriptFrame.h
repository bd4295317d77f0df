// The interpreter's record of one running script or function call, shared by
// the engine's call machinery and its instruction loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/ScriptEngine.h"

namespace flashrt {

// DefineFunction2 flags in their stored order.
enum TFunctionFlag : int {
    ffPreloadParent,
    ffPreloadRoot,
    ffSuppressSuper,
    ffPreloadSuper,
    ffSuppressArguments,
    ffPreloadArguments,
    ffSuppressThis,
    ffPreloadThis,
};

// What `super` stands for in a method: the parent class's constructor and
// prototype, called with the method's `this`.
class TSuperObject : public TScriptObject {
public:
    TSuperObject(TValue constructor, TValue self) : constructor_(std::move(constructor)), self_(std::move(self)) {}
    const TValue& Constructor() const { return constructor_; }
    const TValue& Self() const { return self_; }
    void MarkChildren(TScriptHeap& heap) override {
        heap.Mark(constructor_);
        heap.Mark(self_);
    }

private:
    TValue constructor_;
    TValue self_;
};

// The level number of "_levelN", or -1.
int LevelNumber(const std::string& name);

// One activation of a script or function.
struct TScriptEngine::TFrame {
    const TScriptProgram* Program = nullptr;
    TScriptProgramRef ProgramRef;
    std::shared_ptr<const std::vector<TStringRef>> Pool;
    std::vector<TScriptObject*> Scope;  // outermost first; with-objects are pushed on top
    TScriptObject* Target = nullptr;    // the timeline names are looked up on
    TScriptObject* OriginalTarget = nullptr;
    TValue This;
    TScriptObject* Activation = nullptr;  // function locals; null at the top level of a script
    TScriptFunction* Callee = nullptr;
    std::vector<TValue> Registers;
    size_t StackBase = 0;
    int32_t Pc = 0;
    int32_t End = 0;
    struct TBlock {
        enum class TKind : uint8_t { With, Try } Kind = TKind::With;
        int32_t Begin = 0;
        int32_t End = 0;  // With: after the body; Try: after the finally block
        const TTryDefinition* Try = nullptr;
        enum class TStage : uint8_t { Try, Catch, Finally } Stage = TStage::Try;
        TCompletion Pending = TCompletion::Normal;  // what resumes after the finally block
        TValue PendingValue;
        int32_t ResumePc = 0;  // where a normal completion of the finally block goes

        static TBlock Open(TKind kind, int32_t begin, int32_t end) {
            TBlock block;
            block.Kind = kind;
            block.Begin = begin;
            block.End = end;
            return block;
        }
    };
    std::vector<TBlock> Blocks;
    TValue ReturnValue;
};

}  // namespace flashrt
