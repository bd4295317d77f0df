// The instruction loop: one case per action code, and the scope, block and
// exception machinery around it.
#include <algorithm>
#include <cmath>
#include <random>

#include "runtime/ScriptEngine.h"
#include "runtime/ScriptFrame.h"

namespace flashrt {
namespace {

// Values on the stack of one run beyond this mean a runaway script.
constexpr size_t kMaxStack = 1 << 20;
// Objects made since the last collection before a loop collects.
constexpr size_t kCollectInLoopEvery = 200000;

// ParseFSCommandURL matches this prefix in any case, and strips its length (the array size minus
// the terminating NUL) from the front of the URL.
constexpr char kFSCommandPrefix[] = "FSCommand:";

// Clip property names by their GetProperty/SetProperty numbers.
const char* const kPropertyNames[kClipPropertyCount] = {
    "_x",         "_y",      "_xscale",      "_yscale",    "_currentframe", "_totalframes", "_alpha",  "_visible",
    "_width",     "_height", "_rotation",    "_target",    "_framesloaded", "_name",        "_droptarget", "_url",
    "_highquality", "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse"};

// Serves the comparison and logic actions whose result type depends on the version. Less2,
// Greater, Equals2 and StrictEquals push a Boolean in every version instead.
TValue Bool(TScriptEngine& engine, bool value) {
    // Before version 5 comparisons and logic give 1 and 0.
    return engine.Version() < 5 ? TValue::Number(value ? 1 : 0) : TValue::Boolean(value);
}

// UTF-8 helpers for the multibyte string actions.
size_t Utf8Length(const std::string& text) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so each lead byte or ASCII
    // byte starts one character. For example, "héllo" is 6 bytes but gives 5. A stray continuation
    // byte adds nothing.
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// Byte offset of character `index` (clamped to the end).
size_t Utf8Offset(const std::string& text, size_t index) {
    // Each step moves past one byte and then past any continuation bytes after it. In "héllo" (é
    // is two bytes), index 2 stops at byte 3, and any index past the end gives text.size().
    size_t i = 0;
    for (size_t n = 0; n < index && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Decodes only the first character. Sequences cut short by the end of the text are not decoded,
// and neither are bytes that fit no pattern; for those, the first raw byte is returned as it is.
uint32_t Utf8Decode(const std::string& text) {
    if (text.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    if (p[0] < 0x80) return p[0];
    // Two-byte form. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    if ((p[0] & 0xE0) == 0xC0 && size >= 2) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    if ((p[0] & 0xF0) == 0xE0 && size >= 3) return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    if ((p[0] & 0xF8) == 0xF0 && size >= 4)
        return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    return p[0];
}

}  // namespace

// Picks the 1- to 4-byte form by the code's range. For example, 0xE9 becomes 0xC0|3 = C3 followed
// by 0x80|0x29 = A9.
std::string Utf8Encode(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Codes above 0x10FFFF are clamped first, so the lead byte never goes past 0xF4 and the
        // shifted bits always fit the four-byte pattern.
        code = std::min<uint32_t>(code, 0x10FFFF);
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Never reads below the current frame's StackBase. Popping from an empty frame stack yields
// undefined instead of taking an operand that belongs to a caller's frame.
TValue TScriptEngine::Pop(const TFrame& frame) {
    if (top_ <= frame.StackBase) return {};
    return stack_[--top_];
}

TValue& TScriptEngine::Peek(const TFrame& frame) {
    // With nothing on the frame's stack, an undefined slot is pushed, so a reference can always be
    // returned. The stack grows by one in that case.
    if (top_ <= frame.StackBase) Push(TValue());
    return stack_[top_ - 1];
}

std::vector<TValue> TScriptEngine::PopArgs(const TFrame& frame) {
    // The requested count is clamped to the values the frame actually has. NaN or a negative count
    // gives 0, and large values are capped at 1e9 before the cast. For example, a count of 5 with
    // 3 values available pops 3.
    const double requested = ToNumber(Pop(frame));
    const size_t available = top_ - frame.StackBase;
    const size_t count = std::isnan(requested) || requested < 0 ? 0 : std::min<size_t>(static_cast<size_t>(std::min(requested, 1e9)), available);
    std::vector<TValue> args;
    args.reserve(count);
    for (size_t i = 0; i < count; ++i) args.push_back(Pop(frame));
    return args;
}

// ----- variables ---------------------------------------------------------------

bool TScriptEngine::LookupIn(TScriptObject* object, const std::string& name, TValue& value) {
    // Walks the prototype chain at most 256 links deep, so a cyclic chain cannot loop forever. On
    // each object, computed properties (GetSpecial) win over stored ones. A getter is called with
    // the object that holds it as `this` and no arguments.
    for (int depth = 0; object != nullptr && depth < 256; ++depth, object = object->Proto()) {
        if (object->GetSpecial(*this, name, value)) return true;
        if (TProperty* property = object->FindOwn(name)) {
            value = property->Getter != nullptr ? Call(TValue::Object(property->Getter), TValue::Object(object), {})
                                                : property->Value;
            return true;
        }
    }
    return false;
}

bool TScriptEngine::LookupVariable(TFrame& frame, const std::string& name, TValue& value, TScriptObject** holder) {
    // Records the holder only when the name is found, so callers see it unchanged on failure.
    auto found = [&](TScriptObject* object) {
        if (!LookupIn(object, name, value)) return false;
        if (holder != nullptr) *holder = object;
        return true;
    };
    // Search order: scope objects from innermost (last pushed) to outermost, then the current
    // target, then the global object.
    for (auto it = frame.Scope.rbegin(); it != frame.Scope.rend(); ++it)
        if (found(*it)) return true;
    return found(frame.Target) || found(global_);
}

bool TScriptEngine::ResolveQualified(TFrame& frame, const std::string& name, TScriptObject*& base, std::string& last) {
    // The last colon splits a slash path from the variable name. For example, "/a/b:x" gives the
    // clip /a/b and "x". The result is true even when the clip is not found, and base is then
    // null.
    const size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        base = FindClip(name.substr(0, colon), frame.Target);
        last = name.substr(colon + 1);
        return true;
    }
    const size_t dot = name.rfind('.');
    // The dot must be neither first nor last. "a.b.c" resolves "a.b" through GetVariable,
    // recursively, and then takes "c", while ".x" and "x." stay plain names.
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        base = GetVariable(frame, name.substr(0, dot)).ObjectValue();
        last = name.substr(dot + 1);
        return true;
    }
    return false;
}

TValue TScriptEngine::GetVariable(TFrame& frame, const std::string& name) {
    // "_root" and any name that LevelNumber maps to 0 give the main timeline. "_global" is special
    // only from version 6. Other underscore names fall through to the normal lookup.
    if (!name.empty() && name[0] == '_') {
        if (name == "_root" || LevelNumber(name) == 0) return TValue::Object(root_);
        if (name == "_global" && version_ >= 6) return TValue::Object(global_);
    } else if (name == "this") {
        // Inside a function, a scope variable named "this" wins over the call's This value. At the
        // top level, no lookup is made and the current target is `this`.
        TValue value;
        if (frame.Activation != nullptr && LookupVariable(frame, name, value)) return value;
        return frame.Activation != nullptr ? frame.This : TValue::Object(frame.Target);
    }
    TValue value;
    if (LookupVariable(frame, name, value)) return value;
    // Plain names that no scope holds read as undefined.
    if (name.find_first_of("/:.") == std::string::npos) return {};
    // A slash path without a colon names a clip itself, for example "/a/b". The colon and dot
    // forms name a variable and are resolved next.
    if (name.find(':') == std::string::npos && name.find('/') != std::string::npos)
        return TValue::Object(FindClip(name, frame.Target));
    TScriptObject* base = nullptr;
    std::string last;
    if (!ResolveQualified(frame, name, base, last) || base == nullptr) return {};
    return Get(base, last);
}

void TScriptEngine::SetVariable(TFrame& frame, const std::string& name, const TValue& value) {
    TScriptObject* base = nullptr;
    std::string last;
    // Qualified names are written to the resolved object directly, with no scope search.
    if (name.find_first_of(":.") != std::string::npos && ResolveQualified(frame, name, base, last)) {
        Set(base, last, value);
        return;
    }
    // HasProperty looks through prototypes, so an inherited name counts as present and the write
    // lands on that scope object.
    for (auto it = frame.Scope.rbegin(); it != frame.Scope.rend(); ++it) {
        if (HasProperty(*it, name)) {
            Set(*it, name, value);
            return;
        }
    }
    // A name that no scope holds is created on the current target, not on the global object.
    Set(frame.Target, name, value);
}

void TScriptEngine::DefineLocal(TFrame& frame, const std::string& name, const TValue& value) {
    // Inside a function, the name becomes an own property of the activation, shadowing any outer
    // variable of that name. At the top level, it behaves like an assignment on the target.
    if (frame.Activation != nullptr) {
        frame.Activation->DefineOwn(name, value);
    } else {
        Set(frame.Target, name, value);
    }
}

bool TScriptEngine::DeleteVariable(TFrame& frame, const std::string& name) {
    // Only own properties are deleted, with prototypes not searched. The first holder in scope,
    // target, global order decides, and its DeleteOwn result is returned.
    for (auto it = frame.Scope.rbegin(); it != frame.Scope.rend(); ++it)
        if ((*it)->FindOwn(name) != nullptr) return (*it)->DeleteOwn(name);
    if (frame.Target != nullptr && frame.Target->FindOwn(name) != nullptr) return frame.Target->DeleteOwn(name);
    if (global_->FindOwn(name) != nullptr) return global_->DeleteOwn(name);
    return false;
}

TClipObject* TScriptEngine::TargetClip(TFrame& frame, const TValue& target) {
    // Objects that are not clips give null. An empty string means the current target, which gives
    // null if that target is not a clip. Other values are converted to a path relative to the
    // target.
    if (target.IsObject()) return dynamic_cast<TClipObject*>(target.ObjectValue());
    const std::string path = ToString(target);
    if (path.empty()) return dynamic_cast<TClipObject*>(frame.Target);
    return FindClip(path, frame.Target);
}

// ----- blocks and exceptions ------------------------------------------------------

// Called while blocks are open: closes the ones the program counter has left.
// False when leaving a finally block resumes a return or a throw.
bool TScriptEngine::LeaveBlocks(TFrame& frame) {
    using TBlock = TFrame::TBlock;
    // Works from the innermost block outward and stops as soon as the program counter is still
    // inside the innermost one.
    while (!frame.Blocks.empty()) {
        TBlock& block = frame.Blocks.back();
        const int32_t pc = frame.Pc;
        if (block.Kind == TBlock::TKind::With) {
            if (pc >= block.Begin && pc < block.End) return true;
            frame.Scope.pop_back();
            frame.Blocks.pop_back();
            continue;
        }
        // Try blocks pass through the stages Try, Catch and Finally. Each stage owns a range:
        // [Begin, TryEnd), [TryEnd, CatchEnd) and [CatchEnd, FinallyEnd).
        const TTryDefinition& t = *block.Try;
        switch (block.Stage) {
        case TBlock::TStage::Try:
            if (pc >= block.Begin && pc < t.TryEnd) return true;
            // Falling off the try block or jumping over the catch block is a normal end.
            if (t.HasFinally) {
                block.Stage = TBlock::TStage::Finally;
                // Falling into the catch range means the try ended normally, so the code after the
                // whole block follows the finally. Any other exit resumes at its own destination.
                // For example, with TryEnd 10, CatchEnd 14 and FinallyEnd 20, pc 10 runs 14..19
                // and then 20, while a jump to 30 runs 14..19 and then 30.
                block.ResumePc = pc >= t.TryEnd && pc <= t.CatchEnd ? block.End : pc;
                frame.Pc = t.CatchEnd;
                continue;
            }
            // With no finally, landing in the catch range skips the catch entirely.
            if (pc >= t.TryEnd && pc < t.CatchEnd) frame.Pc = block.End;
            frame.Blocks.pop_back();
            continue;
        case TBlock::TStage::Catch:
            if (pc >= t.TryEnd && pc < t.CatchEnd) return true;
            if (t.HasFinally) {
                block.Stage = TBlock::TStage::Finally;
                block.ResumePc = pc == t.CatchEnd ? block.End : pc;  // jumps out of the catch block go on there
                frame.Pc = t.CatchEnd;
                continue;
            }
            frame.Blocks.pop_back();
            continue;
        case TBlock::TStage::Finally: {
            // On leaving the finally range, a recorded throw or return takes over from the normal
            // flow. A jump out of the finally keeps its own destination instead of ResumePc.
            if (pc >= t.CatchEnd && pc < t.FinallyEnd) return true;
            const TCompletion pending = block.Pending;
            const TValue value = block.PendingValue;
            if (pc == t.FinallyEnd) frame.Pc = block.ResumePc;
            frame.Blocks.pop_back();
            if (pending == TCompletion::Throw) {
                Throw(value);
                // The exception is raised again from the enclosing blocks. If no handler in this
                // frame takes it, the frame ends with Throw.
                if (!Unwind(frame)) return false;
            } else if (pending == TCompletion::Return) {
                if (!ReturnThroughFinally(frame, value)) return false;
            }
            continue;
        }
        }
    }
    return true;
}

bool TScriptEngine::Unwind(TFrame& frame) {
    using TBlock = TFrame::TBlock;
    while (!frame.Blocks.empty()) {
        TBlock& block = frame.Blocks.back();
        if (block.Kind == TBlock::TKind::With) {
            frame.Scope.pop_back();
            frame.Blocks.pop_back();
            continue;
        }
        const TTryDefinition& t = *block.Try;
        // A throw in a try stage with a catch moves the thrown value out of the engine. Clearing
        // completion_ lets Execute go on at the catch code.
        if (block.Stage == TBlock::TStage::Try && t.HasCatch) {
            block.Stage = TBlock::TStage::Catch;
            const TValue exception = thrown_;
            completion_ = TCompletion::Normal;
            thrown_ = TValue();
            if (t.CatchInRegister) {
                // A catch register beyond the frame's registers drops the value.
                if (t.CatchRegister < frame.Registers.size()) frame.Registers[t.CatchRegister] = exception;
            } else {
                DefineLocal(frame, *t.CatchName, exception);
            }
            frame.Pc = t.TryEnd;
            return true;
        }
        // A throw in a try stage without a catch, or inside the catch, still runs the finally,
        // with the throw recorded as pending. A throw inside the finally discards the block and
        // goes outward.
        if (block.Stage != TBlock::TStage::Finally && t.HasFinally) {
            block.Stage = TBlock::TStage::Finally;
            block.Pending = TCompletion::Throw;
            block.PendingValue = thrown_;
            completion_ = TCompletion::Normal;
            thrown_ = TValue();
            frame.Pc = t.CatchEnd;
            return true;
        }
        frame.Blocks.pop_back();
    }
    return false;
}

// A return inside a try block with a finally block runs that block first.
// False when the function returns now.
bool TScriptEngine::ReturnThroughFinally(TFrame& frame, const TValue& value) {
    using TBlock = TFrame::TBlock;
    // Inner blocks without a pending finally are closed on the way out, and With blocks also
    // remove their scope object. Only a try with a finally that has not yet started stops the
    // return.
    while (!frame.Blocks.empty()) {
        TBlock& block = frame.Blocks.back();
        if (block.Kind == TBlock::TKind::Try && block.Stage != TBlock::TStage::Finally && block.Try->HasFinally) {
            block.Stage = TBlock::TStage::Finally;
            block.Pending = TCompletion::Return;
            block.PendingValue = value;
            frame.Pc = block.Try->CatchEnd;
            return true;
        }
        if (block.Kind == TBlock::TKind::With) frame.Scope.pop_back();
        frame.Blocks.pop_back();
    }
    // Execute turns Return back into Normal after reading it, so the caller's frame runs on.
    frame.ReturnValue = value;
    completion_ = TCompletion::Return;
    return false;
}

// ----- the loop -----------------------------------------------------------------

TCompletion TScriptEngine::Execute(TFrame& frame) {
    // Pending blocks are closed before the bounds check, so a jump past the end of the code still
    // runs an open finally.
    const std::vector<TInstruction>& code = frame.Program->Code;
    for (;;) {
        if (!frame.Blocks.empty() && !LeaveBlocks(frame)) break;
        if (frame.Pc < 0 || frame.Pc >= frame.End) break;
        // actionsThisRun_ is not reset here, so the limit covers nested calls and frame scripts
        // run from this frame.
        if (++actionsThisRun_ > actionLimit_) {
            Abort("more than " + std::to_string(actionLimit_) + " actions in one run (endless loop?)");
            break;
        }
        const TInstruction& op = code[static_cast<size_t>(frame.Pc++)];
        const bool goOn = ExecuteOne(frame, op);
        // Throws raised by natives through Throw are handled here too. If Unwind finds a handler,
        // the loop continues at its code; otherwise the frame ends with Throw.
        if (completion_ == TCompletion::Throw) {
            if (Unwind(frame)) continue;
            break;
        }
        if (!goOn || completion_ != TCompletion::Normal) break;
    }
    TCompletion completion = completion_;
    // Throw and Abort stay set in completion_, so they end the calling frames as well.
    if (completion == TCompletion::Return) completion_ = TCompletion::Normal;
    return completion;
}

void TScriptEngine::DefineFunction(TFrame& frame, const TInstruction& op) {
    // The function gets this frame's program, scope, current constant pool and target. It also
    // gets a fresh prototype object whose hidden "constructor" points back at it.
    const TFunctionDefinition& definition = frame.Program->Functions[op.Data];
    TScriptFunction* function =
        heap_->New<TScriptFunction>(frame.ProgramRef, definition, frame.Scope, frame.Pool, frame.Target);
    function->SetProto(functionProto_);
    TScriptObject* prototype = NewObject();
    prototype->DefineOwn("constructor", TValue::Object(function), kDontEnum);
    function->DefineOwn("prototype", TValue::Object(prototype), kDontEnum);
    const TValue value = TValue::Object(function);
    // An anonymous definition is a function expression and leaves its value on the stack. A named
    // one becomes a local (activation or target).
    if (definition.Name->empty()) {
        Push(value);
    } else {
        DefineLocal(frame, *definition.Name, value);
    }
    // Skips the body, since it runs only when the function is called.
    frame.Pc = op.Target;
}

void TScriptEngine::RunFrameOf(TFrame& frame, const TValue& where) {
    // A "clip:frame" string runs the frame of another clip, for example "/menu:intro". The scripts
    // run synchronously here, unlike GoTo, which only queues them.
    TClipObject* clip = dynamic_cast<TClipObject*>(frame.Target);
    TValue frameValue = where;
    if (where.IsString()) {
        const std::string& text = where.StringValue();
        const size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            clip = FindClip(text.substr(0, colon), frame.Target);
            frameValue = TValue::String(text.substr(colon + 1));
        }
    }
    const int32_t number = FrameOf(clip, frameValue);
    if (clip == nullptr || clip->Control() == nullptr || number < 0) return;
    for (const TScriptProgramRef& program : clip->Control()->FrameScripts(number)) {
        Run(program, clip);
        // After an abort, the clip's remaining frame scripts are not run.
        if (completion_ == TCompletion::Abort) return;
    }
}

// One action; false ends the frame (completion_ says how).
bool TScriptEngine::ExecuteOne(TFrame& frame, const TInstruction& op) {
    // Counts every action of the engine's lifetime. The per-run limit is counted separately in
    // Execute.
    ++actionsTotal_;
    // Both helpers give null when the target is not a clip or its clip has left the stage, so the
    // timeline actions below do nothing then.
    auto clip = [&]() { return dynamic_cast<TClipObject*>(frame.Target); };
    auto control = [&]() -> TClipControl* {
        TClipObject* c = clip();
        return c != nullptr ? c->Control() : nullptr;
    };
    auto popNumber = [&]() { return ToNumber(Pop(frame)); };
    auto popString = [&]() { return ToString(Pop(frame)); };

    switch (op.Code) {
    case 0x00: return false;  // End

    // --- timeline ---
    case 0x04:  // NextFrame
        if (TClipControl* c = control()) {
            // At the last frame, GoTo's clamp keeps the clip there; either way, it stops playing.
            c->GoTo(c->CurrentFrame() + 1);
            c->SetPlaying(false);
        }
        return true;
    case 0x05:  // PreviousFrame
        if (TClipControl* c = control()) {
            c->GoTo(c->CurrentFrame() - 1);
            c->SetPlaying(false);
        }
        return true;
    case 0x06:
        // Starts the target clip playing.
        if (TClipControl* c = control()) c->SetPlaying(true);
        return true;
    case 0x07:
        // Stops the target clip.
        if (TClipControl* c = control()) c->SetPlaying(false);
        return true;
    case 0x08: return true;  // ToggleQuality: the renderer has one quality
    case 0x09: host_.StopSounds(); return true;
    case 0x81:  // GotoFrame
        // op.Target already holds the 0-based frame here.
        if (TClipControl* c = control()) c->GoTo(op.Target);
        return true;
    case 0x8C: {  // GotoLabel
        TClipControl* c = control();
        // An unknown label (-1) leaves the clip where it is.
        const int32_t frameNumber = c != nullptr ? c->FindLabel(*frame.Program->Strings[op.Data]) : -1;
        if (frameNumber >= 0) c->GoTo(frameNumber);
        return true;
    }
    case 0x9F: {  // GotoFrame2
        const TValue where = Pop(frame);
        TClipObject* target = clip();
        TValue frameValue = where;
        if (where.IsString()) {
            // A string with a colon names another clip, for example "/a:5" means frame 5 of /a.
            // Bit 0 of op.Byte then decides between play and stop.
            const size_t colon = where.StringValue().rfind(':');
            if (colon != std::string::npos) {
                target = FindClip(where.StringValue().substr(0, colon), frame.Target);
                frameValue = TValue::String(where.StringValue().substr(colon + 1));
            }
        }
        const int32_t number = FrameOf(target, frameValue);
        if (target != nullptr && target->Control() != nullptr && number >= 0) {
            target->Control()->GoTo(number);
            target->Control()->SetPlaying((op.Byte & 1) != 0);
        }
        return true;
    }
    case 0x8A:  // WaitForFrame
    case 0x8D: {  // WaitForFrame2
        // If the frame is not loaded, op.Byte instructions are skipped. For example, with wanted
        // frame 10, 8 frames loaded and Byte 2, the next two actions are skipped. By default
        // FramesLoaded equals TotalFrames, so only frames past the end count as missing.
        int32_t wanted = op.Target;
        if (op.Code == 0x8D) wanted = FrameOf(clip(), Pop(frame));
        TClipControl* c = control();
        if (c != nullptr && wanted >= c->FramesLoaded()) frame.Pc += op.Byte;
        return true;
    }
    // An abort inside the called frame's scripts ends this script too.
    case 0x9E: RunFrameOf(frame, Pop(frame)); return completion_ != TCompletion::Abort;  // Call
    case 0x8B: {  // SetTarget
        const std::string& path = *frame.Program->Strings[op.Data];
        // Paths resolve relative to the current target, so successive SetTargets chain. An empty
        // path or an unknown clip gives the script's original target.
        frame.Target = path.empty() ? frame.OriginalTarget : FindClip(path, frame.Target);
        if (frame.Target == nullptr) frame.Target = frame.OriginalTarget;  // unknown targets leave it unchanged
        return true;
    }
    case 0x20: {  // SetTarget2
        // Any value is accepted. Objects that are not clips, and paths that find nothing, give the
        // original target.
        const TValue target = Pop(frame);
        TScriptObject* found = TargetClip(frame, target);
        if (target.IsString() && target.StringValue().empty()) found = frame.OriginalTarget;
        frame.Target = found != nullptr ? found : frame.OriginalTarget;
        return true;
    }
    case 0x83:  // GetURL
        // The URL and the window are two consecutive entries of the string table.
        host_.GetURL(*frame.Program->Strings[op.Data], *frame.Program->Strings[op.Data + 1], 0);
        return true;
    case 0x9A: {  // GetURL2
        const std::string target = popString();
        const std::string url = popString();
        // Pops the window first and then the URL. The top two bits of op.Byte give the method:
        // 0x40 gives 1 (GET) and 0x80 gives 2 (POST).
        host_.GetURL(url, target, static_cast<uint8_t>(op.Byte >> 6));
        return true;
    }
    case 0x22: {  // GetProperty
        const double index = popNumber();
        TClipObject* target = TargetClip(frame, Pop(frame));
        // The index is truncated, so 0.9 reads _x. Indexes outside 0..21 push undefined, and the
        // read goes through GetMember as `clip._x` would.
        const int property = std::isnan(index) ? -1 : static_cast<int>(index);
        if (target == nullptr || property < 0 || property >= kClipPropertyCount) {
            Push(TValue());
        } else {
            Push(GetMember(TValue::Object(target), kPropertyNames[property]));
        }
        return true;
    }
    case 0x23: {  // SetProperty
        // Operands are popped value first, then index, then target. The write goes straight to
        // SetSpecial, bypassing stored properties and setters.
        const TValue value = Pop(frame);
        const double index = popNumber();
        TClipObject* target = TargetClip(frame, Pop(frame));
        const int property = std::isnan(index) ? -1 : static_cast<int>(index);
        if (target != nullptr && property >= 0 && property < kClipPropertyCount) {
            target->SetSpecial(*this, kPropertyNames[property], value);
        }
        return true;
    }
    case 0x24: {  // CloneSprite
        // The depth is on top, then the new name, then the source. Duplicate's result is dropped,
        // and the default Duplicate makes nothing.
        const double depth = popNumber();
        const std::string name = popString();
        TClipObject* source = TargetClip(frame, Pop(frame));
        if (source != nullptr && source->Control() != nullptr)
            source->Control()->Duplicate(name, static_cast<int32_t>(ToInteger(depth)));
        return true;
    }
    case 0x25: {  // RemoveSprite
        TClipObject* target = TargetClip(frame, Pop(frame));
        // Whether the clip goes is up to its control; the result is ignored.
        if (target != nullptr && target->Control() != nullptr) target->Control()->Remove();
        return true;
    }
    case 0x27: {  // StartDrag: nothing follows the mouse in this player; the operands are consumed
        // The first two operands are dropped. A true third operand means four more values follow
        // on the stack, and they are dropped too.
        Pop(frame);
        Pop(frame);
        if (ToBoolean(Pop(frame)))
            for (int i = 0; i < 4; ++i) Pop(frame);
        return true;
    }
    case 0x28: return true;  // EndDrag
    case 0x45: {  // TargetPath
        const TValue value = Pop(frame);
        // Only clip objects give a path, in dotted form. Anything else pushes undefined.
        auto* target = dynamic_cast<TClipObject*>(value.ObjectValue());
        Push(target != nullptr ? TValue::String(TargetPath(target, false)) : TValue());
        return true;
    }

    // --- stack and registers ---
    case 0x96: {  // Push
        // The whole batch is checked before the first value is pushed.
        if (top_ + op.Count > kMaxStack) return Abort("stack overflow");
        const TPushOperand* operand = frame.Program->Operands.data() + op.Data;
        for (uint32_t i = 0; i < op.Count; ++i, ++operand) {
            switch (operand->Kind) {
            case TPushOperand::TKind::Value: Push(operand->Value); break;
            case TPushOperand::TKind::Register:
                // Registers beyond the frame's set read as undefined.
                Push(operand->Index < frame.Registers.size() ? frame.Registers[operand->Index] : TValue());
                break;
            case TPushOperand::TKind::Constant:
                // Indexes past the current pool push undefined. The pool in force is the one the
                // last ConstantPool action chose, or the one a function captured.
                if (operand->Index < frame.Pool->size()) {
                    Push(TValue::String((*frame.Pool)[operand->Index]));
                } else {
                    Push(TValue());
                }
                break;
            }
        }
        return true;
    }
    // Discards the top value.
    case 0x17: Pop(frame); return true;
    case 0x4C:  // PushDuplicate
        if (top_ + 1 > kMaxStack) return Abort("stack overflow");
        // Copied before pushing: Push may reallocate stack_ and leave Peek's reference dangling.
        Push(TValue(Peek(frame)));
        return true;
    case 0x4D: {  // StackSwap
        // Missing operands come back as undefined, so an empty frame stack gains two undefined
        // values.
        TValue a = Pop(frame);
        TValue b = Pop(frame);
        Push(std::move(a));
        Push(std::move(b));
        return true;
    }
    case 0x87:  // StoreRegister
        // Stores without popping. Register numbers beyond the frame's registers are ignored.
        if (op.Byte < frame.Registers.size()) frame.Registers[op.Byte] = Peek(frame);
        return true;
    // Selects which pool later Push actions read from.
    case 0x88: frame.Pool = frame.Program->Pools[op.Data]; return true;

    // --- arithmetic ---
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x3F: {
        // Both operands become numbers, and the top one is the right operand.
        const double b = popNumber();
        const double a = popNumber();
        double result = 0;
        switch (op.Code) {
        case 0x0A: result = a + b; break;
        case 0x0B: result = a - b; break;
        case 0x0C: result = a * b; break;
        case 0x0D:
            // Only before version 5 does x/0 give the string "#ERROR#". Later versions get the
            // IEEE result, infinity or NaN.
            if (b == 0 && version_ < 5) {
                Push(TValue::String("#ERROR#"));
                return true;
            }
            result = a / b;
            break;
        // fmod keeps the sign of the dividend. For example, 7 % -3 gives 1 and -7 % 3 gives -1.
        default: result = std::fmod(a, b); break;
        }
        Push(TValue::Number(result));
        return true;
    }
    case 0x47: {  // Add2
        // Objects first become primitives. A string on either side makes it a concatenation, so
        // "1"+2 gives "12", while 1+2 gives 3.
        const TValue b = ToPrimitive(Pop(frame));
        const TValue a = ToPrimitive(Pop(frame));
        if (a.IsString() || b.IsString()) {
            Push(TValue::String(ToString(a) + ToString(b)));
        } else {
            Push(TValue::Number(ToNumber(a) + ToNumber(b)));
        }
        return true;
    }
    // Increment; the next case decrements.
    case 0x50: Push(TValue::Number(popNumber() + 1)); return true;
    case 0x51: Push(TValue::Number(popNumber() - 1)); return true;
    // Truncates to an integer, then converts to number and to string.
    case 0x18: Push(TValue::Number(ToInteger(popNumber()))); return true;
    case 0x4A: Push(TValue::Number(popNumber())); return true;
    case 0x4B: Push(TValue::String(ToStringRef(Pop(frame)))); return true;
    case 0x30: {  // RandomNumber
        // One generator is shared by every engine and seeded once. A limit of 10 gives an integer
        // from 0 to 9, and a limit of 0 or less, or NaN, gives 0.
        static std::mt19937 random{std::random_device{}()};
        const double limit = ToInteger(popNumber());
        const double value = limit > 0 ? std::floor(std::uniform_real_distribution<double>(0, limit)(random)) : 0;
        Push(TValue::Number(value));
        return true;
    }
    // Whole milliseconds since the movie started.
    case 0x34: Push(TValue::Number(std::floor(host_.Timer()))); return true;  // GetTime

    // --- comparison and logic ---
    case 0x0E: {
        // Numeric equality, so NaN never equals anything, itself included.
        const double b = popNumber();
        const double a = popNumber();
        Push(Bool(*this, a == b));
        return true;
    }
    case 0x0F: {
        const double b = popNumber();
        const double a = popNumber();
        Push(Bool(*this, a < b));
        return true;
    }
    case 0x10: {
        // Both operands were evaluated before this action, so there is no short-circuit.
        const bool b = ToBoolean(Pop(frame));
        const bool a = ToBoolean(Pop(frame));
        Push(Bool(*this, a && b));
        return true;
    }
    case 0x11: {
        const bool b = ToBoolean(Pop(frame));
        const bool a = ToBoolean(Pop(frame));
        Push(Bool(*this, a || b));
        return true;
    }
    case 0x12: Push(Bool(*this, !ToBoolean(Pop(frame)))); return true;
    case 0x48:    // Less2
    case 0x67: {  // Greater
        // Greater swaps its operands, so a > b is tested as b < a. Two strings compare bytewise,
        // so "10" < "9" is true. With NaN, Less2 from version 5 pushes undefined and every other
        // case pushes false.
        TValue b = ToPrimitive(Pop(frame));
        TValue a = ToPrimitive(Pop(frame));
        if (op.Code == 0x67) std::swap(a, b);
        if (a.IsString() && b.IsString()) {
            Push(TValue::Boolean(a.StringValue() < b.StringValue()));
            return true;
        }
        const double x = ToNumber(a), y = ToNumber(b);
        if (std::isnan(x) || std::isnan(y)) {
            Push(version_ >= 5 && op.Code == 0x48 ? TValue() : TValue::Boolean(false));
        } else {
            Push(TValue::Boolean(x < y));
        }
        return true;
    }
    case 0x49: {
        // Loose equality, with conversions.
        const TValue b = Pop(frame);
        const TValue a = Pop(frame);
        Push(TValue::Boolean(LooseEquals(a, b)));
        return true;
    }
    case 0x66: {
        // Strict equality, with no conversions.
        const TValue b = Pop(frame);
        const TValue a = Pop(frame);
        Push(TValue::Boolean(StrictEquals(a, b)));
        return true;
    }
    case 0x60:
    case 0x61:
    case 0x62:
    case 0x63:
    case 0x64:
    case 0x65: {
        // Both operands become 32-bit integers, and shift counts keep only their low five bits, so
        // 1 << 33 gives 2.
        const int32_t b = ToInt32(popNumber());
        const int32_t a = ToInt32(popNumber());
        double result = 0;
        switch (op.Code) {
        case 0x60: result = a & b; break;
        case 0x61: result = a | b; break;
        case 0x62: result = a ^ b; break;
        // Shifting as unsigned keeps negative left operands defined; the cast back gives the
        // signed result.
        case 0x63: result = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)); break;
        case 0x64: result = a >> (b & 31); break;
        // The unsigned shift yields values above INT32_MAX, for example -1 >>> 0 gives 4294967295.
        default: result = static_cast<uint32_t>(a) >> (b & 31); break;
        }
        Push(TValue::Number(result));
        return true;
    }

    // --- strings ---
    case 0x13:
    case 0x29:
    case 0x68: {  // StringEquals, StringLess, StringGreater
        // Compares bytewise. The result type follows the version, as in Bool.
        const std::string b = popString();
        const std::string a = popString();
        const bool result = op.Code == 0x13 ? a == b : op.Code == 0x29 ? a < b : a > b;
        Push(Bool(*this, result));
        return true;
    }
    case 0x21: {
        // Concatenates after plain string conversion, with no primitive step.
        const std::string b = popString();
        const std::string a = popString();
        Push(TValue::String(a + b));
        return true;
    }
    // Length in bytes; the next case counts UTF-8 characters.
    case 0x14: Push(TValue::Number(static_cast<double>(popString().size()))); return true;
    case 0x31: Push(TValue::Number(static_cast<double>(Utf8Length(popString())))); return true;
    case 0x15:
    case 0x35: {  // StringExtract, MBStringExtract: 1-based index and count
        // The index is 1-based and clamped, so 0 acts like 1, and a negative count takes the rest.
        // For example, "hello" with index 2 and count 3 gives start 1, take 3, "ell".
        const double count = ToInteger(popNumber());
        const double index = ToInteger(popNumber());
        const std::string text = popString();
        const bool multibyte = op.Code == 0x35;
        const double length = static_cast<double>(multibyte ? Utf8Length(text) : text.size());
        const double start = std::clamp(index - 1, 0.0, length);
        const double take = count < 0 ? length - start : std::min(count, length - start);
        if (multibyte) {
            // Character positions become byte offsets, so multibyte characters are never split.
            const size_t from = Utf8Offset(text, static_cast<size_t>(start));
            const size_t to = Utf8Offset(text, static_cast<size_t>(start + take));
            Push(TValue::String(text.substr(from, to - from)));
        } else {
            Push(TValue::String(text.substr(static_cast<size_t>(start), static_cast<size_t>(take))));
        }
        return true;
    }
    case 0x32: {
        const std::string text = popString();
        // Gives the first byte; empty text gives 0.
        Push(TValue::Number(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
        return true;
    }
    // Gives the first UTF-8 character's code, 0 for empty text.
    case 0x36: Push(TValue::Number(Utf8Decode(popString()))); return true;
    case 0x33: {
        // Keeps the low 8 bits, so 321 gives 65, "A". Code 0 gives an empty string, and codes
        // 0x80..0xFF give one raw byte, not UTF-8.
        const uint32_t code = ToUint32(popNumber()) & 0xFF;
        Push(TValue::String(code == 0 ? std::string() : std::string(1, static_cast<char>(code))));
        return true;
    }
    case 0x37: {
        // Keeps the low 16 bits, so 0x10041 gives "A". Code 0 gives an empty string.
        const uint32_t code = ToUint32(popNumber()) & 0xFFFF;
        Push(TValue::String(code == 0 ? std::string() : Utf8Encode(code)));
        return true;
    }

    // --- variables ---
    case 0x1C: Push(GetVariable(frame, popString())); return true;
    case 0x1D: {
        // The value is on top and the name beneath it.
        const TValue value = Pop(frame);
        SetVariable(frame, popString(), value);
        return true;
    }
    case 0x3C: {
        const TValue value = Pop(frame);
        DefineLocal(frame, popString(), value);
        return true;
    }
    case 0x41: {  // DefineLocal2
        // Declares the name without a value. An existing own property keeps its value, so
        // repeating a declaration changes nothing.
        const std::string name = popString();
        TScriptObject* holder = frame.Activation != nullptr ? frame.Activation : frame.Target;
        if (holder != nullptr && holder->FindOwn(name) == nullptr) holder->DefineOwn(name, TValue());
        return true;
    }
    case 0x3A: {  // Delete
        // Deletes an own property only. A value that is not an object pushes false.
        const std::string name = popString();
        TScriptObject* object = Pop(frame).ObjectValue();
        Push(TValue::Boolean(object != nullptr && object->DeleteOwn(name)));
        return true;
    }
    // Deletes by variable name, through DeleteVariable's scope order.
    case 0x3B: Push(TValue::Boolean(DeleteVariable(frame, popString()))); return true;
    case 0x4E: {  // GetMember
        // Works on primitives too, through GetMember.
        const std::string name = popString();
        const TValue object = Pop(frame);
        Push(GetMember(object, name));
        return true;
    }
    case 0x4F: {  // SetMember
        // Writes to non-objects are dropped.
        const TValue value = Pop(frame);
        const std::string name = popString();
        const TValue object = Pop(frame);
        if (object.IsObject()) Set(object.ObjectValue(), name, value);
        return true;
    }

    // --- objects ---
    case 0x42: {  // InitArray
        // The first value popped becomes element 0.
        std::vector<TValue> elements = PopArgs(frame);
        Push(TValue::Object(NewArray(std::move(elements))));
        return true;
    }
    case 0x43: {  // InitObject
        // Each member takes two stack values, so the count is clamped to half of what is
        // available. Each value is popped before its name, last pair first, so when a name is
        // repeated, the pair pushed earliest is set last and wins.
        const double requested = popNumber();
        const size_t available = (top_ - frame.StackBase) / 2;
        const size_t count = std::isnan(requested) || requested < 0 ? 0 : std::min<size_t>(static_cast<size_t>(std::min(requested, 1e9)), available);
        TScriptObject* object = NewObject();
        for (size_t i = 0; i < count; ++i) {
            const TValue value = Pop(frame);
            Set(object, popString(), value);
        }
        Push(TValue::Object(object));
        return true;
    }
    // Pushes the type name as a string.
    case 0x44: Push(TValue::String(TypeOf(Pop(frame)))); return true;
    case 0x46:    // Enumerate
    case 0x55: {  // Enumerate2
        // Pushes a null marker, then the names, so a for..in loop pops until null. Enumerate reads
        // a variable by name, and Enumerate2 takes the object itself. A non-object leaves only the
        // marker, and the loop runs zero times.
        const TValue source = Pop(frame);
        TScriptObject* object = op.Code == 0x46 ? GetVariable(frame, ToString(source)).ObjectValue() : source.ObjectValue();
        Push(TValue::Null());
        if (object == nullptr) return true;
        const std::vector<std::string> names = EnumerableNames(object);
        if (top_ + names.size() > kMaxStack) return Abort("stack overflow");
        for (const std::string& name : names) Push(TValue::String(name));
        return true;
    }
    case 0x54: {  // InstanceOf
        // The walk starts at the object's prototype, so an object is never an instance of itself.
        // Primitives and constructors without an object prototype give false.
        const TValue constructor = Pop(frame);
        const TValue object = Pop(frame);
        const TValue prototype = constructor.IsObject() ? Get(constructor.ObjectValue(), "prototype") : TValue();
        bool result = false;
        TScriptObject* at = object.ObjectValue() != nullptr ? object.ObjectValue()->Proto() : nullptr;
        for (int depth = 0; at != nullptr && depth < 256 && prototype.IsObject(); ++depth, at = at->Proto())
            if (at == prototype.ObjectValue()) result = true;
        Push(TValue::Boolean(result));
        return true;
    }
    case 0x2B: {  // CastOp
        // The operand order is the reverse of InstanceOf. The same prototype walk decides, and on
        // a match the object itself is pushed, otherwise null.
        const TValue object = Pop(frame);
        const TValue constructor = Pop(frame);
        const TValue prototype = constructor.IsObject() ? Get(constructor.ObjectValue(), "prototype") : TValue();
        bool result = false;
        TScriptObject* at = object.ObjectValue() != nullptr ? object.ObjectValue()->Proto() : nullptr;
        for (int depth = 0; at != nullptr && depth < 256 && prototype.IsObject(); ++depth, at = at->Proto())
            if (at == prototype.ObjectValue()) result = true;
        Push(result ? object : TValue::Null());
        return true;
    }
    case 0x2C: {  // ImplementsOp: the interfaces are recorded on the class's prototype
        // The interfaces are kept as an array under a hidden name. InstanceOf above does not
        // consult them.
        const TValue constructor = Pop(frame);
        std::vector<TValue> interfaces = PopArgs(frame);
        if (TScriptObject* prototype = GetMember(constructor, "prototype").ObjectValue())
            prototype->DefineOwn("__implements__", TValue::Object(NewArray(std::move(interfaces))), kDontEnum);
        return true;
    }
    case 0x69: {  // Extends
        // The subclass gets a fresh prototype chained to the superclass's prototype, with a hidden
        // __constructor__ that super calls can use. The prototype DefineFunction made, with its
        // "constructor" link, is replaced. Non-object operands do nothing.
        const TValue superclass = Pop(frame);
        const TValue subclass = Pop(frame);
        if (!subclass.IsObject() || !superclass.IsObject()) return true;
        TScriptObject* prototype = heap_->New<TScriptObject>();
        prototype->SetProto(Get(superclass.ObjectValue(), "prototype").ObjectValue());
        prototype->DefineOwn("__constructor__", superclass, kDontEnum);
        subclass.ObjectValue()->DefineOwn("prototype", TValue::Object(prototype), kDontEnum);
        return true;
    }

    // --- functions and calls ---
    case 0x9B:
    case 0x8E:
        // op.Target marks the end of the body and must not lie before the next action.
        if (op.Target < frame.Pc) return Abort("function body ends inside an action");
        DefineFunction(frame, op);
        return true;
    case 0x3D: {  // CallFunction
        // A name found through a scope search is called with its holder (scope object, target or
        // global) as `this`. Qualified names like "a.b" fall back to GetVariable, leaving the
        // holder null. A value that is not a function pushes undefined instead of throwing.
        const std::string name = popString();
        std::vector<TValue> args = PopArgs(frame);
        // The function runs with the object it was found on as `this`.
        TScriptObject* holder = nullptr;
        TValue function;
        if (!LookupVariable(frame, name, function, &holder)) function = GetVariable(frame, name);
        if (!function.IsObject() || !function.ObjectValue()->IsFunction()) {
            Push(TValue());
            return true;
        }
        Push(CallWithArgs(function, TValue::Object(holder), args.data(), args.size()));
        return true;
    }
    case 0x52: {  // CallMethod
        // On a super object, `this` stays the original object and the method comes from super's
        // prototype. An empty name calls the superclass constructor. On other values, an empty or
        // undefined name calls the value itself.
        const TValue nameValue = Pop(frame);
        const TValue object = Pop(frame);
        std::vector<TValue> args = PopArgs(frame);
        const bool noName = nameValue.IsUndefined() || (nameValue.IsString() && nameValue.StringValue().empty());
        TValue self = object;
        TValue function;
        if (auto* super = dynamic_cast<TSuperObject*>(object.ObjectValue())) {
            self = super->Self();
            function = noName ? super->Constructor() : Get(super->Proto(), ToString(nameValue));
        } else if (noName) {
            function = object;  // the value itself is called, with no object for `this`
            self = TValue();
        } else {
            function = GetMember(object, ToString(nameValue));
        }
        if (!function.IsObject() || !function.ObjectValue()->IsFunction()) {
            Push(TValue());
            return true;
        }
        Push(CallWithArgs(function, self, args.data(), args.size()));
        return true;
    }
    case 0x40: {  // NewObject
        // The constructor is looked up by variable name, through the full scope chain.
        const std::string name = popString();
        std::vector<TValue> args = PopArgs(frame);
        Push(ConstructWithArgs(GetVariable(frame, name), args.data(), args.size()));
        return true;
    }
    case 0x53: {  // NewMethod
        // An empty or undefined name constructs the object itself, not one of its members.
        const TValue nameValue = Pop(frame);
        const TValue object = Pop(frame);
        std::vector<TValue> args = PopArgs(frame);
        const bool noName = nameValue.IsUndefined() || (nameValue.IsString() && nameValue.StringValue().empty());
        const TValue constructor = noName ? object : GetMember(object, ToString(nameValue));
        Push(ConstructWithArgs(constructor, args.data(), args.size()));
        return true;
    }
    case 0x3E: {  // Return
        // The value is popped even at the top level, where returning false ends Execute with
        // completion still Normal.
        const TValue value = Pop(frame);
        if (frame.Activation == nullptr) return false;  // a return at the top level ends the script
        return ReturnThroughFinally(frame, value);
    }

    // --- control flow ---
    case 0x99:  // Jump
        // Negative targets abort the run.
        if (op.Target < 0) return Abort("branch into the middle of an action");
        // A loop of the outermost script collects: no action below it holds values
        // outside the stack and the frames while it runs.
        if (op.Target < frame.Pc && frames_.size() == 1 && nativeDepth_ == 0 &&
            heap_->Size() > allocatedAtLastCollect_ + kCollectInLoopEvery)
            CollectGarbage();
        // The target indexes instructions, and Execute stops when it lies outside [0, End).
        frame.Pc = op.Target;
        return true;
    case 0x9D:  // If
        // A false condition falls through. A negative target is checked only when the branch is
        // taken.
        if (!ToBoolean(Pop(frame))) return true;
        if (op.Target < 0) return Abort("branch into the middle of an action");
        frame.Pc = op.Target;
        return true;
    case 0x94: {  // With
        // Values that give no object skip the whole body. Otherwise the object stays in scope
        // while Pc is in [Pc, Target), and LeaveBlocks or Unwind removes it.
        TScriptObject* object = ToObject(Pop(frame));
        if (op.Target < frame.Pc) return Abort("with block ends inside an action");
        if (object == nullptr) {
            frame.Pc = op.Target;
            return true;
        }
        frame.Scope.push_back(object);
        frame.Blocks.push_back(TFrame::TBlock::Open(TFrame::TBlock::TKind::With, frame.Pc, op.Target));
        return true;
    }
    case 0x8F: {  // Try
        // The checks keep the ranges ordered, Begin ≤ TryEnd ≤ CatchEnd ≤ FinallyEnd, which
        // LeaveBlocks and Unwind depend on. The block spans up to FinallyEnd.
        const TTryDefinition& t = frame.Program->Tries[op.Data];
        if (t.TryEnd < frame.Pc || t.CatchEnd < t.TryEnd || t.FinallyEnd < t.CatchEnd)
            return Abort("try blocks end inside an action");
        TFrame::TBlock block = TFrame::TBlock::Open(TFrame::TBlock::TKind::Try, frame.Pc, t.FinallyEnd);
        block.Try = &t;
        frame.Blocks.push_back(block);
        return true;
    }
    // Only records the throw; Execute then passes it to Unwind.
    case 0x2A: Throw(Pop(frame)); return true;

    case 0x26: {  // Trace
        // Undefined is always printed as "undefined", whatever ToString would give.
        const TValue value = Pop(frame);
        host_.Trace(value.IsUndefined() ? "undefined" : ToString(value));
        return true;
    }

    default: {
        // Any code not handled above ends the run. The message gives the code in two hex digits,
        // for example "action 0x70 cannot be carried out".
        static const char kHex[] = "0123456789ABCDEF";
        return Abort(std::string("action 0x") + kHex[op.Code >> 4] + kHex[op.Code & 15] + " cannot be carried out");
    }
    }
}

bool ParseFSCommandURL(const std::string& url, std::string& command) {
    // The prefix is compared ignoring case, so "fscommand:quit" gives "quit", and "FSCommand:"
    // alone succeeds with an empty command.
    const size_t prefixLength = sizeof kFSCommandPrefix - 1;
    if (url.size() < prefixLength || !SameNameIgnoringCase(url.substr(0, prefixLength), kFSCommandPrefix)) return false;
    command = url.substr(prefixLength);
    return true;
}

}  // namespace flashrt
