/*
 * Holds the fixed command table and each command's changing state, and turns clicks and the
 * settings mask into state changes. Every setter copies the whole state array, edits the copy and
 * passes it to Update. Update stores the copy and fires the change callback only when something
 * differs, so setting a value a command already has stays silent. Execute reads the table to
 * decide on auto-checking, and only then runs the command's handler. ApplyCommandMask works only
 * through SetVisible, so it can fire the callback once per mask entry.
 */
#include "player/core/PlayerCommands.h"

namespace player {

namespace {

// Any non-zero value marks a radio group; the three quality commands share this one.
constexpr int kQualityGroup = 34;

// In TCommand order.
constexpr std::array<TCommandInfo, kCommandCount> kCommands = {{
    {"actClose", "File", "Close", false, 0, false},
    {"actPrint", "File", "Print...", false, 0, false},
    {"actZoomIn", "Zoom", "Zoom In", false, 0, false},
    {"actZoomOut", "Zoom", "Zoom Out", false, 0, false},
    {"actZoomAll", "Zoom", "Show All", false, 0, false},
    {"actLowQ", "Quality", "Low", true, kQualityGroup, false},
    {"actMedQ", "Quality", "Medium", true, kQualityGroup, false},
    {"actHighQ", "Quality", "High Quality", true, kQualityGroup, true},
    {"actPlay", "Playing", "", true, 0, false},
    {"actSound", "Playing", "", true, 0, false},
    {"actLoop", "Playing", "", true, 0, false},
    {"actRewind", "Playing", "", false, 0, false},
    {"actForward", "Playing", "", false, 0, false},
    {"actBack", "Playing", "", false, 0, false},
    {"actAbout", "File", "About Tarlen Flash Player...", false, 0, false},
    {"actStop", "Playing", "", false, 0, false},
    {"actEnd", "Playing", "", false, 0, false},
}};

// One mask bit per entry, applied in this order; Stop follows Play's visibility
// right after it, Quality (bit 3) is the two submenus rather than a command.
struct TMaskBit {
    TCommand command;
    int bit;
};
constexpr TMaskBit kMaskOrderBeforeQuality[] = {
    {TCommand::ZoomIn, 0}, {TCommand::ZoomOut, 1}, {TCommand::ZoomAll, 2}};
constexpr int kQualityBit = 3;
// End takes bit 9 but is applied last, after About; bit 3 has no entry because it only feeds the
// return value.
constexpr TMaskBit kMaskOrderAfterQuality[] = {
    {TCommand::Play, 4},   {TCommand::Loop, 5},   {TCommand::Rewind, 6},  {TCommand::Forward, 7},
    {TCommand::Back, 8},   {TCommand::Print, 10}, {TCommand::Sound, 11},  {TCommand::Close, 12},
    {TCommand::About, 13}, {TCommand::End, 9},
};

bool BitSet(uint16_t mask, int bit) { return (mask >> bit) & 1u; }

}  // namespace

// Indexes the table by the enumerator's value, so the table's rows must stay in enumerator order.
const TCommandInfo& CommandInfo(TCommand command) { return kCommands[static_cast<size_t>(command)]; }

TActionList::TActionList() {
    // Only the checks come from the table; visible and enabled start true from the state defaults,
    // so only HighQ starts checked.
    for (size_t i = 0; i < kCommandCount; ++i) states_[i].checked = kCommands[i].checkedAtStart;
}

void TActionList::Update(const std::array<TCommandState, kCommandCount>& states) {
    // The whole array is compared, so one call that changes several flags still notifies once.
    const bool changed = states != states_;
    states_ = states;
    if (changed && onChange_) onChange_();
}

void TActionList::SetVisible(TCommand command, bool visible) {
    auto states = states_;
    states[Index(command)].visible = visible;
    Update(states);
}

void TActionList::SetEnabled(TCommand command, bool enabled) {
    auto states = states_;
    states[Index(command)].enabled = enabled;
    Update(states);
}

void TActionList::SetChecked(TCommand command, bool checked) {
    auto states = states_;
    const int group = CommandInfo(command).groupIndex;
    // Checking a group member first clears the whole group, itself included, then sets it.
    // Unchecking touches only that command, so a group can end up with none checked.
    if (checked && group != 0)
        for (size_t i = 0; i < kCommandCount; ++i)
            if (kCommands[i].groupIndex == group) states[i].checked = false;
    states[Index(command)].checked = checked;
    Update(states);
}

bool TActionList::Execute(TCommand command) {
    const TCommandState& state = State(command);
    if (!state.enabled) return false;
    const TCommandInfo& info = CommandInfo(command);
    // For example, executing Loop while it is checked leaves it unchecked before its handler runs.
    if (info.autoCheck) {
        // A radio member is only ever checked by a click; the group keeps one checked.
        if (info.groupIndex != 0)
            SetChecked(command, true);
        else
            SetChecked(command, !state.checked);
    }
    // The handler runs after the check has changed, so it reads the new state; a command with no
    // handler still counts as run.
    if (const THandler& handler = handlers_[Index(command)]) handler();
    return true;
}

bool ApplyCommandMask(uint16_t mask, TActionList& actions) {
    for (const TMaskBit& entry : kMaskOrderBeforeQuality) actions.SetVisible(entry.command, BitSet(mask, entry.bit));
    const bool qualityVisible = BitSet(mask, kQualityBit);
    for (const TMaskBit& entry : kMaskOrderAfterQuality) {
        actions.SetVisible(entry.command, BitSet(mask, entry.bit));
        // Stop copies Play's visibility just after Play is set, so bit 4 decides both. For
        // example, mask 0x0010 shows only Play and Stop and returns false.
        if (entry.command == TCommand::Play) actions.SetVisible(TCommand::Stop, actions.Visible(TCommand::Play));
    }
    return qualityVisible;
}

}  // namespace player
