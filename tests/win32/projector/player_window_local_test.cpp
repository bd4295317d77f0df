// The player window made in this process from a settings record: its menu bar and
// context menu (Wine keeps menus per process, so they cannot be read from outside),
// the zoom commands with the control panel and dragging by the client area.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32/Application.h"
#include "player/core/PlayerWindowIds.h"
#include "player/swf_plr_main.h"

namespace {

// One menu entry with its submenu. The defaulted == compares whole trees.
struct TItem {
    std::string caption;
    bool checked = false;
    std::vector<TItem> items;
    bool operator==(const TItem&) const = default;
};

// Reads the menu recursively. A null menu, as GetSubMenu gives for an entry without a submenu,
// yields no items.
std::vector<TItem> Items(HMENU menu) {
    std::vector<TItem> items;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char caption[128] = {};
        GetMenuStringA(menu, i, caption, sizeof caption, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        // Separators are recorded as "-" whatever text they report.
        items.push_back({(state & MF_SEPARATOR) ? "-" : caption, (state & MF_CHECKED) != 0, Items(GetSubMenu(menu, i))});
    }
    return items;
}

std::vector<std::string> Captions(const std::vector<TItem>& items) {
    std::vector<std::string> captions;
    for (const TItem& item : items) captions.push_back(item.caption);
    return captions;
}

class PlayerWindowLocal : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::Application().Initialize(GetModuleHandleA(nullptr)); }

    // Both menus on and the given command mask, so the mask alone decides the entries.
    static app::TPlayerSettings Settings(uint16_t mask) {
        app::TPlayerSettings settings;
        settings.mainMenu = true;
        settings.contextMenu = true;
        settings.commandMask = mask;
        return settings;
    }
};

// Each mask gets its own window. Every group lists its caption, then its entries, and a mask that
// leaves a group empty drops the whole group.
TEST_F(PlayerWindowLocal, CommandMaskHidesEntriesAndEmptyGroups) {
    struct Case {
        uint16_t mask;
        std::vector<std::vector<std::string>> groups;  // caption, then its items
    };
    const std::vector<Case> cases = {
        {0x0000, {}},
        {0x1813, {{"File", "Close"}, {"View", "Zoom In", "Zoom Out"}, {"Control", "Play"}}},
        {0x0008, {{"View", "Quality"}}},
        {0x2460, {{"File", "Print..."}, {"Control", "Rewind", "-", "Loop"}, {"Help", "About Tarlen Flash Player..."}}},
        {0x3FFF,
         {{"File", "Print...", "-", "Close"},
          {"View", "Show All", "Zoom In", "Zoom Out", "-", "Quality"},
          {"Control", "Play", "-", "Rewind", "Forward", "Back", "-", "Loop"},
          {"Help", "About Tarlen Flash Player..."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // An empty path makes a window with no movie.
        player::TfrmPlr window(Settings(c.mask), "");
        std::vector<std::vector<std::string>> groups;
        for (const TItem& group : Items(GetMenu(window.Handle()))) {
            groups.push_back({group.caption});
            for (const TItem& item : group.items) groups.back().push_back(item.caption);
        }
        EXPECT_EQ(groups, c.groups);
    }
}

TEST_F(PlayerWindowLocal, ContextMenuAndCheckMarks) {
    app::TPlayerSettings settings = Settings(0x3FFF);
    settings.loop = true;
    player::TfrmPlr window(settings, "");
    // The player and the control panel share one popup menu.
    const HMENU popup = window.plr().PopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(window.pnControls().PopupMenu(), popup);
    const std::vector<TItem> items = Items(popup);
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"Zoom In", "Zoom Out", "Show All", "-", "Quality", "-", "Play",
                                                         "Loop", "-", "Rewind", "Forward", "Back", "-", "Sound",
                                                         "Print...", "-", "About Tarlen Flash Player...", "Close"}));
    // The popup's Quality submenu has two choices with High Quality checked, while the menu bar's
    // has three.
    EXPECT_EQ(items[4].items, (std::vector<TItem>{{"Low", false, {}}, {"High Quality", true, {}}}));
    EXPECT_TRUE(items[7].checked);   // Loop, from the record
    EXPECT_TRUE(items[13].checked);  // Sound, on at start-up
    EXPECT_FALSE(items[6].checked);  // Play: nothing plays without a movie

    // Choosing Low moves the radio check; the menus are rebuilt from the commands.
    SendMessageA(window.Handle(), WM_COMMAND, player::ids::MenuId(player::TCommand::LowQ), 0);
    // The popup is fetched again because changing a command rebuilds the menus.
    const std::vector<TItem> quality = Items(window.plr().PopupMenu())[4].items;
    EXPECT_EQ(quality, (std::vector<TItem>{{"Low", true, {}}, {"High Quality", false, {}}}));
    const std::vector<TItem> bar = Items(GetMenu(window.Handle()));
    // bar[1] is View, and its fifth entry is Quality.
    EXPECT_EQ(bar[1].items[4].items,
              (std::vector<TItem>{{"Low", true, {}}, {"Medium", false, {}}, {"High Quality", false, {}}}));
}

// A command state changing while a menu is open (the movie stopping, say) must not
// destroy the menu under the user; the menus follow once it closes.
TEST_F(PlayerWindowLocal, OpenMenusAreRebuiltOnlyAfterTheyClose) {
    player::TfrmPlr window(Settings(0x3FFF), "");
    const HMENU open = window.plr().PopupMenu();
    // Marks a menu as open. The Loop change arriving during it must leave the same popup in place
    // and alive.
    SendMessageA(window.Handle(), WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(window.Handle(), WM_COMMAND, player::ids::MenuId(player::TCommand::Loop), 0);
    EXPECT_EQ(window.plr().PopupMenu(), open);
    EXPECT_TRUE(IsMenu(open));
    // WM_INITMENUPOPUP updates the check marks of the open menu in place.
    SendMessageA(window.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(open), 0);
    EXPECT_TRUE(Items(open)[7].checked);  // the open menu still shows the new check
    SendMessageA(window.Handle(), WM_EXITMENULOOP, TRUE, 0);
    // Once the menu loop ends, a new popup replaces the old one and keeps the new check.
    EXPECT_NE(window.plr().PopupMenu(), open);
    EXPECT_TRUE(Items(window.plr().PopupMenu())[7].checked);
}

TEST_F(PlayerWindowLocal, WithoutMenuSettingsThereAreNone) {
    // Default settings turn both menus off, so the bar and both popups are absent.
    player::TfrmPlr window(app::TPlayerSettings{}, "");
    EXPECT_EQ(GetMenu(window.Handle()), nullptr);
    EXPECT_EQ(window.plr().PopupMenu(), nullptr);
    EXPECT_EQ(window.pnControls().PopupMenu(), nullptr);
}

TEST_F(PlayerWindowLocal, ZoomCommandsMoveTheZoomSliderWithinItsRangeWhenThePanelShows) {
    app::TPlayerSettings settings = Settings(0);  // hidden commands still run from code and buttons
    settings.showControlPanel = true;
    player::TfrmPlr window(settings, "");
    auto run = [&](player::TCommand command) {
        SendMessageA(window.Handle(), WM_COMMAND, player::ids::MenuId(command), 0);
        return window.zoom_slider().Position();
    };
    // Each zoom command moves the slider by 20, within the range 0 to 300. ZoomAll goes back to 0,
    // and ZoomOut at 0 stays at 0.
    EXPECT_EQ(run(player::TCommand::ZoomIn), 20);
    EXPECT_EQ(run(player::TCommand::ZoomIn), 40);
    EXPECT_EQ(run(player::TCommand::ZoomOut), 20);
    for (int i = 0; i < 20; ++i) run(player::TCommand::ZoomIn);
    EXPECT_EQ(window.zoom_slider().Position(), 300);
    EXPECT_EQ(run(player::TCommand::ZoomAll), 0);
    EXPECT_EQ(run(player::TCommand::ZoomOut), 0);
}

TEST_F(PlayerWindowLocal, DraggingByTheClientAreaTurnsItIntoCaption) {
    for (bool drag : {false, true}) {
        app::TPlayerSettings settings;
        settings.dragByClientArea = drag;
        player::TfrmPlr window(settings, "");
        POINT inside{100, 100};
        // WM_NCHITTEST takes screen coordinates, so the client point (100, 100) is converted
        // first.
        ClientToScreen(window.Handle(), &inside);
        const LRESULT hit = SendMessageA(window.Handle(), WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y));
        // The same point counts as caption only when dragging by the client area is on.
        EXPECT_EQ(hit, drag ? HTCAPTION : HTCLIENT) << drag;
    }
}

}  // namespace
