/*
 * Turns one frame's action list into an ordered list of effects for the player instead of acting
 * on the player directly. RunFrameActions builds a fresh TInterpreter for each call, passes every
 * action to Run in order, and then takes the collected effects. The string stack and the constant
 * pool last only for that call. Frame moves also update the interpreter's own frame, so a later
 * relative step counts from the new position.
 */
#include "runtime/ActionInterpreter.h"

#include <cmath>
#include <cstdio>

namespace flashrt {
namespace {

constexpr char kFSCommandPrefix[] = "FSCommand:";

// Whole values below 1e15 in magnitude print with no decimal point, so 3.0 gives "3". Others use
// 15 significant digits: 2.5 gives "2.5" and 1e20 gives "1e+20".
std::string NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

class TInterpreter {
public:
    TInterpreter(const TTimelineDef& timeline, int32_t currentFrame) : movie_(timeline), currentFrame_(currentFrame) {}

    void Run(const TFrameAction& action) {
        using K = TActionKind;
        switch (action.Kind) {
        case K::Stop: SetPlaying(false); break;
        case K::Play: SetPlaying(true); break;
        // A step works from currentFrame_ as earlier GoTo calls in this list left it, so GotoFrame
        // 5 followed by NextFrame yields 6. On frame 0, PreviousFrame passes -1 on unchanged.
        case K::NextFrame: GoTo(currentFrame_ + 1); SetPlaying(false); break;
        case K::PreviousFrame: GoTo(currentFrame_ - 1); SetPlaying(false); break;
        case K::GotoFrame: GoTo(action.Frame); break;
        case K::GotoLabel: {
            const int32_t frame = movie_.FindLabel(action.Text);
            // A label that is not found, signalled by a negative frame, produces no effect at all.
            if (frame >= 0) GoTo(frame);
            break;
        }
        case K::GetURL: GetURL(action.Text, action.Target); break;
        case K::Push:
            // Each value becomes text at push time, so a Constant resolves against the pool in
            // force now, not against a later one.
            for (const TPushValue& value : action.Values) stack_.push_back(ValueText(value));
            break;
        case K::Pop: PopText(); break;
        case K::ConstantPool: constants_ = action.Constants; break;
        case K::StringAdd: {
            // Right is popped first because it was pushed last: pushing "a" and then "b" gives
            // "ab".
            std::string right = PopText();
            std::string left = PopText();
            stack_.push_back(left + right);
            break;
        }
        case K::GetURL2: {
            // The target sits on top of the stack and the URL lies beneath it.
            std::string target = PopText();
            std::string url = PopText();
            GetURL(url, target);
            break;
        }
        }
    }

    std::vector<TActionEffect> TakeEffects() { return std::move(effects_); }

private:
    void SetPlaying(bool playing) {
        TActionEffect effect;
        effect.Kind = TActionEffect::TKind::SetPlaying;
        effect.Playing = playing;
        effects_.push_back(std::move(effect));
    }

    void GoTo(int32_t frame) {
        TActionEffect effect;
        effect.Kind = TActionEffect::TKind::GoTo;
        effect.Frame = frame;
        effects_.push_back(std::move(effect));
        currentFrame_ = frame;
    }

    void GetURL(const std::string& url, const std::string& target) {
        TActionEffect effect;
        effect.Kind = TActionEffect::TKind::GetURL;
        // For "FSCommand:quit", Command becomes "quit" and the target is passed on as Args.
        if (ParseFSCommandURL(url, effect.Command)) {
            effect.Kind = TActionEffect::TKind::FSCommand;
        } else {
            effect.Command = url;
        }
        effect.Args = target;
        effects_.push_back(std::move(effect));
    }

    std::string ValueText(const TPushValue& value) const {
        using K = TPushValue::TKind;
        switch (value.Kind) {
        case K::String: return value.Text;
        case K::Number: return NumberText(value.Number);
        // An index past the pool yields empty text rather than failing.
        case K::Constant: return value.Index < constants_.size() ? constants_[value.Index] : std::string();
        case K::Undefined: return {};
        }
        return {};
    }

    std::string PopText() {
        // Popping an empty stack yields an empty string, so an underflowing script goes on
        // running.
        if (stack_.empty()) return {};
        std::string top = std::move(stack_.back());
        stack_.pop_back();
        return top;
    }

    // This is held by reference; RunFrameActions keeps the timeline alive for the interpreter's
    // whole life.
    const TTimelineDef& movie_;
    int32_t currentFrame_;
    std::vector<std::string> stack_;
    std::vector<std::string> constants_;
    std::vector<TActionEffect> effects_;
};

}  // namespace

bool ParseFSCommandURL(const std::string& url, std::string& command) {
    // The length excludes the terminating null, so it counts the 10 characters of "FSCommand:".
    const size_t prefixLength = sizeof kFSCommandPrefix - 1;
    if (url.size() < prefixLength || !SameTextIgnoringCase(url.substr(0, prefixLength), kFSCommandPrefix)) return false;
    command = url.substr(prefixLength);
    return true;
}

std::vector<TActionEffect> RunFrameActions(const std::vector<TFrameAction>& actions, const TTimelineDef& movie,
                                           int32_t currentFrame) {
    TInterpreter interpreter(movie, currentFrame);
    for (const TFrameAction& action : actions) interpreter.Run(action);
    return interpreter.TakeEffects();
}

}  // namespace flashrt
