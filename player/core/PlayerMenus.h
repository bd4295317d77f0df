// The menu bar and the context menu of the player window as data: which entries
// exist, which command each is bound to, and which of them show for the current
// command states.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "player/core/PlayerCommands.h"

namespace player {

struct TMenuEntry {
    std::string name;                 // component name when it has one ("mnFile")
    std::string caption;              // empty: the command's caption
    std::optional<TCommand> command;  // bound command, if any
    bool separator = false;
    bool qualitySubmenu = false;      // shown by the mask's quality bit
    std::vector<TMenuEntry> items;

    bool IsSubmenu() const { return !items.empty(); }
};

// mnMain: its entries are the top-level groups mnFile, mnView, mnControl, mnHelp.
const TMenuEntry& MainMenu();
// mnPopup.
const TMenuEntry& PopupMenu();

// What the menus show, beyond the command states.
struct TMenuView {
    const TActionList& actions;
    bool qualityVisible;

    std::string Caption(const TMenuEntry& entry) const;
    // Separators are disabled; submenus are enabled.
    bool Enabled(const TMenuEntry& entry) const;
    // A top-level group of the menu bar shows only when one of its direct items is
    // both enabled and visible, so separators never keep it.
    bool Visible(const TMenuEntry& entry) const;
    bool Checked(const TMenuEntry& entry) const;
    // The visible items of a menu, without leading, trailing or doubled separators.
    std::vector<const TMenuEntry*> ShownItems(const TMenuEntry& menu) const;
};

}  // namespace player
