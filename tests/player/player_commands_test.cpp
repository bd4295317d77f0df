/*
 * Tests the command table and the state around it: CommandInfo gives each TCommand a caption,
 * category, auto-check flag and group, and TActionList holds handlers and the checked, enabled and
 * visible flags. ApplyCommandMask hides commands by the bits of a 16-bit mask and returns whether
 * the quality submenu shows, and TMenuView decides which entries of MainMenu and PopupMenu appear.
 * A view reads visibility from its TActionList, so the mask is applied before the view is used.
 */
#include "player/core/PlayerCommands.h"
#include "player/core/PlayerMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace player {
namespace {

using C = TCommand;

TEST(PlayerCommands, TableCarriesCaptionsCategoriesAndCheckBehaviour) {
    EXPECT_STREQ(CommandInfo(C::Print).caption, "Print...");
    EXPECT_STREQ(CommandInfo(C::ZoomAll).caption, "Show All");
    EXPECT_STREQ(CommandInfo(C::HighQ).caption, "High Quality");
    EXPECT_STREQ(CommandInfo(C::About).caption, "About Tarlen Flash Player...");
    EXPECT_STREQ(CommandInfo(C::Play).caption, "");
    EXPECT_STREQ(CommandInfo(C::End).category, "Playing");
    EXPECT_STREQ(CommandInfo(C::MedQ).category, "Quality");
    for (C command : {C::Play, C::Sound, C::Loop}) {
        EXPECT_TRUE(CommandInfo(command).autoCheck);
        EXPECT_EQ(CommandInfo(command).groupIndex, 0);
    }
    for (C command : {C::LowQ, C::MedQ, C::HighQ}) EXPECT_EQ(CommandInfo(command).groupIndex, 34);
    EXPECT_FALSE(CommandInfo(C::Stop).autoCheck);

    // A fresh TActionList starts with HighQ checked and Play unchecked.
    TActionList actions;
    EXPECT_TRUE(actions.Checked(C::HighQ));
    EXPECT_FALSE(actions.Checked(C::LowQ));
    EXPECT_FALSE(actions.Checked(C::Play));
}

// Execute flips an auto-check command before calling its handler, so the handler reads the new
// state: on, then off. A disabled command returns false without running its handler; visibility is
// not consulted.
TEST(PlayerCommands, ExecuteChecksFirstAndHonoursEnabledNotVisible) {
    TActionList actions;
    std::vector<std::string> seen;
    actions.SetHandler(C::Play, [&] { seen.push_back(actions.Checked(C::Play) ? "play:on" : "play:off"); });
    actions.SetHandler(C::Rewind, [&] { seen.push_back("rewind"); });

    EXPECT_TRUE(actions.Execute(C::Play));
    EXPECT_TRUE(actions.Execute(C::Play));
    actions.SetVisible(C::Rewind, false);  // a hidden command still runs from its button
    EXPECT_TRUE(actions.Execute(C::Rewind));
    actions.SetEnabled(C::Rewind, false);
    EXPECT_FALSE(actions.Execute(C::Rewind));
    actions.SetEnabled(C::Play, false);
    EXPECT_FALSE(actions.Execute(C::Play));
    EXPECT_FALSE(actions.Checked(C::Play));  // a disabled auto-check command keeps its check
    EXPECT_EQ(seen, (std::vector<std::string>{"play:on", "play:off", "rewind"}));
}

// Running a group member checks it and unchecks the rest, while running the checked one leaves it
// checked. Only HighQ has a handler, run once, yet LowQ and MedQ still take the check.
TEST(PlayerCommands, RadioGroupKeepsExactlyOneChecked) {
    TActionList actions;
    int runs = 0;
    actions.SetHandler(C::HighQ, [&] { ++runs; });
    actions.Execute(C::HighQ);  // the checked member is not unchecked by its own click
    EXPECT_TRUE(actions.Checked(C::HighQ));
    actions.Execute(C::LowQ);
    EXPECT_TRUE(actions.Checked(C::LowQ));
    EXPECT_FALSE(actions.Checked(C::HighQ));
    actions.Execute(C::MedQ);
    EXPECT_TRUE(actions.Checked(C::MedQ));
    EXPECT_FALSE(actions.Checked(C::LowQ));
    EXPECT_EQ(runs, 1);
    actions.SetChecked(C::Loop, true);  // outside the group nothing else changes
    EXPECT_TRUE(actions.Checked(C::MedQ));
}

// quality is the expected return of ApplyCommandMask.
struct MaskCase {
    uint16_t mask;
    std::vector<C> visible;
    bool quality;
};

// Each set bit shows its commands and every other command is hidden, the quality trio aside; bits
// combine, so 0x2040 shows both Rewind and About. Among these masks, only those with 0x0008 return
// true.
TEST(PlayerCommands, CommandMaskShowsOnlyTheCommandsOfItsBits) {
    const std::vector<MaskCase> cases = {
        {0x0000, {}, false},
        {0x1813, {C::ZoomIn, C::ZoomOut, C::Play, C::Stop, C::Sound, C::Close}, false},
        {0x0008, {}, true},
        {0x0200, {C::End}, false},
        {0x2040, {C::Rewind, C::About}, false},
        {0xFFFF,
         {C::Close, C::Print, C::ZoomIn, C::ZoomOut, C::ZoomAll, C::LowQ, C::MedQ, C::HighQ, C::Play, C::Sound, C::Loop,
          C::Rewind, C::Forward, C::Back, C::About, C::Stop, C::End},
         true},
    };
    for (const MaskCase& c : cases) {
        TActionList actions;
        EXPECT_EQ(ApplyCommandMask(c.mask, actions), c.quality) << std::hex << c.mask;
        for (size_t i = 0; i < kCommandCount; ++i) {
            const C command = static_cast<C>(i);
            // The three quality commands have no bit: only their submenus are hidden.
            const bool quality = command == C::LowQ || command == C::MedQ || command == C::HighQ;
            const bool expected = quality || std::find(c.visible.begin(), c.visible.end(), command) != c.visible.end();
            EXPECT_EQ(actions.Visible(command), expected) << std::hex << c.mask << " " << CommandInfo(command).name;
        }
    }
}

// Writes "-" for each separator the view keeps, so the expected lists also pin down where
// separators fall.
std::vector<std::string> ShownCaptions(const TMenuView& view, const TMenuEntry& menu) {
    std::vector<std::string> captions;
    for (const TMenuEntry* item : view.ShownItems(menu)) captions.push_back(item->separator ? "-" : view.Caption(*item));
    return captions;
}

// A group shows only when some item or submenu in it shows; a separator never keeps a group alive.
TEST(PlayerMenus, MenuBarGroupsHideWhenNoItemIsVisibleSeparatorsNeverCount) {
    struct Case {
        uint16_t mask;
        std::vector<std::string> groups;
    };
    const std::vector<Case> cases = {
        {0x0000, {}},
        {0xFFFF, {"File", "View", "Control", "Help"}},
        {0x0008, {"View"}},              // the quality submenu alone keeps View
        {0x0400, {"File"}},              // Print
        {0x0200, {}},                    // End is in no menu
        {0x0020, {"Control"}},           // Loop, below two separators
        {0x1813, {"File", "View", "Control"}},
    };
    for (const Case& c : cases) {
        TActionList actions;
        const TMenuView view{actions, ApplyCommandMask(c.mask, actions)};
        std::vector<std::string> groups;
        for (const TMenuEntry* group : view.ShownItems(MainMenu())) groups.push_back(view.Caption(*group));
        EXPECT_EQ(groups, c.groups) << std::hex << c.mask;
    }
}

// Even with everything visible, the popup's quality submenu shows only Low and High Quality, and
// separators sit only between visible runs.
TEST(PlayerMenus, ItemsTakeCaptionsFromCommandsAndDropStraySeparators) {
    TActionList actions;
    const TMenuView all{actions, true};
    EXPECT_EQ(ShownCaptions(all, MainMenu().items[1]),
              (std::vector<std::string>{"Show All", "Zoom In", "Zoom Out", "-", "Quality"}));
    EXPECT_EQ(ShownCaptions(all, MainMenu().items[1].items[4]),
              (std::vector<std::string>{"Low", "Medium", "High Quality"}));
    EXPECT_EQ(ShownCaptions(all, PopupMenu()),
              (std::vector<std::string>{"Zoom In", "Zoom Out", "Show All", "-", "Quality", "-", "Play", "Loop", "-",
                                        "Rewind", "Forward", "Back", "-", "Sound", "Print...", "-",
                                        "About Tarlen Flash Player...", "Close"}));
    EXPECT_EQ(ShownCaptions(all, PopupMenu().items[4]), (std::vector<std::string>{"Low", "High Quality"}));

    // The mask also hides Show All, Loop, Rewind and the rest, and the false quality flag hides
    // the Quality submenu; the separators around them collapse so that none leads, trails or
    // doubles.
    ApplyCommandMask(0x1813, actions);
    const TMenuView masked{actions, false};
    EXPECT_EQ(ShownCaptions(masked, PopupMenu()),
              (std::vector<std::string>{"Zoom In", "Zoom Out", "-", "Play", "-", "Sound", "-", "Close"}));
    EXPECT_EQ(ShownCaptions(masked, MainMenu().items[2]), (std::vector<std::string>{"Play"}));
}

}  // namespace
}  // namespace player
