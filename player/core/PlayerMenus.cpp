/*
 * Builds the two menu trees once, on first request, and answers what each entry shows for the
 * current command states. Entries bound to a command take their caption, enabled, visible and
 * checked state from the TActionList. Entries without a command are submenus or separators. An
 * ordinary submenu's visibility is worked out from its direct items, recursing into nested
 * submenus, and ShownItems filters a menu's items for display.
 */
#include "player/core/PlayerMenus.h"

namespace player {

namespace {

// An empty caption makes the entry fall back to the command table's caption when it is shown.
TMenuEntry Item(TCommand command, std::string caption = {}) {
    TMenuEntry entry;
    entry.caption = std::move(caption);
    entry.command = command;
    return entry;
}

TMenuEntry Separator() {
    TMenuEntry entry;
    entry.separator = true;
    return entry;
}

TMenuEntry Submenu(std::string name, std::string caption, std::vector<TMenuEntry> items) {
    TMenuEntry entry;
    entry.name = std::move(name);
    entry.caption = std::move(caption);
    entry.items = std::move(items);
    return entry;
}

// The flag makes this submenu's visibility follow the mask's quality bit instead of its items.
TMenuEntry Quality(std::string name, std::vector<TMenuEntry> items) {
    TMenuEntry entry = Submenu(std::move(name), "Quality", std::move(items));
    entry.qualitySubmenu = true;
    return entry;
}

TMenuEntry BuildMainMenu() {
    using C = TCommand;
    return Submenu("mnMain", "", {
        Submenu("mnFile", "File", {Item(C::Print), Separator(), Item(C::Close)}),
        Submenu("mnView", "View", {Item(C::ZoomAll), Item(C::ZoomIn), Item(C::ZoomOut), Separator(),
                                   Quality("mnQuality1", {Item(C::LowQ), Item(C::MedQ), Item(C::HighQ)})}),
        Submenu("mnControl", "Control", {Item(C::Play, "Play"), Separator(), Item(C::Rewind, "Rewind"),
                                         Item(C::Forward, "Forward"), Item(C::Back, "Back"), Separator(),
                                         Item(C::Loop, "Loop")}),
        Submenu("mnHelp", "Help", {Item(C::About)}),
    });
}

TMenuEntry BuildPopupMenu() {
    using C = TCommand;
    return Submenu("mnPopup", "", {
        Item(C::ZoomIn), Item(C::ZoomOut), Item(C::ZoomAll), Separator(),
        Quality("mnQuality2", {Item(C::LowQ), Item(C::HighQ)}), Separator(),
        Item(C::Play, "Play"), Item(C::Loop, "Loop"), Separator(),
        Item(C::Rewind, "Rewind"), Item(C::Forward, "Forward"), Item(C::Back, "Back"), Separator(),
        Item(C::Sound, "Sound"), Item(C::Print), Separator(),
        Item(C::About), Item(C::Close),
    });
}

}  // namespace

const TMenuEntry& MainMenu() {
    // Built on the first call and kept for the program's lifetime, so the returned reference stays
    // valid.
    static const TMenuEntry menu = BuildMainMenu();
    return menu;
}

const TMenuEntry& PopupMenu() {
    static const TMenuEntry menu = BuildPopupMenu();
    return menu;
}

std::string TMenuView::Caption(const TMenuEntry& entry) const {
    // The entry's own caption wins, so Play shows "Play" although its table caption is empty; an
    // entry with neither returns its own empty caption.
    if (!entry.caption.empty() || !entry.command) return entry.caption;
    return CommandInfo(*entry.command).caption;
}

bool TMenuView::Enabled(const TMenuEntry& entry) const {
    if (entry.separator) return false;
    // An entry without a command, that is a submenu, is always enabled.
    return entry.command ? actions.State(*entry.command).enabled : true;
}

bool TMenuView::Visible(const TMenuEntry& entry) const {
    if (entry.command) return actions.Visible(*entry.command);
    if (entry.qualitySubmenu) return qualityVisible;
    if (entry.IsSubmenu()) {
        // A nested submenu counts when it is visible itself, since Enabled is always true for it.
        for (const TMenuEntry& item : entry.items)
            if (Enabled(item) && Visible(item)) return true;
        return false;
    }
    return true;  // separators
}

bool TMenuView::Checked(const TMenuEntry& entry) const { return entry.command && actions.Checked(*entry.command); }

std::vector<const TMenuEntry*> TMenuView::ShownItems(const TMenuEntry& menu) const {
    std::vector<const TMenuEntry*> shown;
    for (const TMenuEntry& item : menu.items) {
        if (!Visible(item)) continue;
        // Drops a separator that would open the list or follow another one; when only hidden items
        // lie between two separators, just the first is kept.
        if (item.separator && (shown.empty() || shown.back()->separator)) continue;
        shown.push_back(&item);
    }
    // Example: separator, A, separator, separator, B, separator gives A, separator, B.
    if (!shown.empty() && shown.back()->separator) shown.pop_back();
    return shown;
}

}  // namespace player
