// The player window's commands: their table (name, category, caption, check
// behaviour), their run-time state and the rules for executing them. Menu items and
// buttons are bound to these; the window supplies what executing one does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace player {

enum class TCommand : uint8_t {
    Close, Print, ZoomIn, ZoomOut, ZoomAll, LowQ, MedQ, HighQ, Play, Sound, Loop,
    Rewind, Forward, Back, About, Stop, End,
};
constexpr size_t kCommandCount = static_cast<size_t>(TCommand::End) + 1;

struct TCommandInfo {
    const char* name;      // component name, e.g. "actPlay"
    const char* category;  // "File", "Zoom", "Quality", "Playing"
    const char* caption;   // empty when the command has none
    bool autoCheck;        // executing toggles the check before the handler runs
    int groupIndex;        // radio group, 0 for none
    bool checkedAtStart;
};

const TCommandInfo& CommandInfo(TCommand command);

struct TCommandState {
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool operator==(const TCommandState&) const = default;
};

// The command list: states plus one execute handler per command.
class TActionList {
public:
    using THandler = std::function<void()>;

    TActionList();

    const TCommandState& State(TCommand command) const { return states_[Index(command)]; }
    bool Visible(TCommand command) const { return State(command).visible; }
    bool Checked(TCommand command) const { return State(command).checked; }
    void SetVisible(TCommand command, bool visible);
    void SetEnabled(TCommand command, bool enabled);
    // Checking a member of a radio group unchecks the other members.
    void SetChecked(TCommand command, bool checked);

    void SetHandler(TCommand command, THandler handler) { handlers_[Index(command)] = std::move(handler); }

    // Runs a command as a click on a bound menu item or button does: nothing when it
    // is disabled; otherwise the auto-check step, then the handler. Visibility does
    // not matter, so a button keeps working for a command the mask hides. Returns
    // whether the command ran.
    bool Execute(TCommand command);

    // Called after a state actually changed (menus and buttons follow the states).
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    static size_t Index(TCommand command) { return static_cast<size_t>(command); }
    void Update(const std::array<TCommandState, kCommandCount>& states);

    std::array<TCommandState, kCommandCount> states_{};
    std::array<THandler, kCommandCount> handlers_{};
    std::function<void()> onChange_;
};

// Applies the command mask of the settings record: a set bit shows the command,
// a clear bit hides it. Returns whether the two "Quality" submenus stay visible.
bool ApplyCommandMask(uint16_t mask, TActionList& actions);

}  // namespace player
