/*
 * Checks the text builders behind the About lines, the tray icon record and the saved-position
 * key. Each test sets a few settings fields or a path, calls one builder and compares the exact
 * strings, flags and length caps it returns.
 */
#include <gtest/gtest.h>

#include "player/core/AboutTexts.h"
#include "player/core/SavedPositionKey.h"
#include "player/core/TrayIconText.h"

namespace player {
namespace {

TEST(AboutTexts, LinesFromTheSettings) {
    app::TPlayerSettings settings;
    EXPECT_EQ(AboutApplicationLine(settings), "Orvella Flash Player created by Tarlen RIV Azirazi");
    settings.title = "My Show";
    EXPECT_EQ(AboutApplicationLine(settings), "My Show");

    // The company line always joins both parts with " / ", even when one is empty; only two empty
    // parts give an empty line.
    EXPECT_EQ(AboutCompanyLine("", ""), "");
    EXPECT_EQ(AboutCompanyLine("A", ""), "A / ");
    EXPECT_EQ(AboutCompanyLine("", "B"), " / B");
    EXPECT_EQ(AboutCompanyLine("A", "B"), "A / B");
    EXPECT_EQ(AboutCompanyLine(std::string(30, 'x'), std::string(30, 'y')),
              std::string(30, 'x') + " / " + std::string(30, 'y'));  // 63: fits exactly
    // Past 63 characters the line is cut from the end: 31 + 3 + 40 = 74, so 11 characters of the
    // second part go, leaving 29.
    EXPECT_EQ(AboutCompanyLine(std::string(31, 'x'), std::string(40, 'y')), std::string(31, 'x') + " / " + std::string(29, 'y'));

    EXPECT_EQ(AboutVersionLine({1, 0, 0, 0}), "v. 1.0.0.0");
    EXPECT_EQ(AboutVersionLine({12, 3, -1, 2147483647}), "v. 12.3.-1.2147483647");
}

TEST(TrayIconText, TooltipFallsBackToTheApplicationTitle) {
    app::TPlayerSettings settings;
    TTrayIconText text = MakeTrayIconText(settings, "Orvella Flash player");
    EXPECT_EQ(text, (TTrayIconText{0x7, "Orvella Flash player", "", "", 0}));

    settings.trayTooltip = std::string(128, 't');  // the field holds 128, the record 127
    settings.balloonText = "hidden while the balloon is off";
    text = MakeTrayIconText(settings, "ignored");
    EXPECT_EQ(text.Tip, std::string(127, 't'));
    EXPECT_EQ(text.Flags, 0x7u);
    EXPECT_EQ(text.BalloonText, "");
}

TEST(TrayIconText, BalloonAddsItsFlagIconAndTexts) {
    app::TPlayerSettings settings;
    settings.trayBalloon = true;
    settings.balloonTitle = std::string(64, 'T');
    settings.balloonText = std::string(255, 'b');
    const TTrayIconText text = MakeTrayIconText(settings, "App");
    // Turning the balloon on adds 0x10 to the 0x7 of the plain record, giving 0x17.
    EXPECT_EQ(text.Flags, 0x17u);
    EXPECT_EQ(text.BalloonIconFlags, 1u);
    // The balloon title is capped at 63 characters, while 255 characters of balloon text pass
    // through whole.
    EXPECT_EQ(text.BalloonTitle, std::string(63, 'T'));
    EXPECT_EQ(text.BalloonText, std::string(255, 'b'));
    EXPECT_EQ(kTrayIconId, 57051u);
    EXPECT_EQ(kTrayCallbackMessage, 1124u);
}

TEST(SavedPositionKey, OneKeyPerProjectorPath) {
    // Each backslash of the projector path becomes an underscore and the result is appended to one
    // fixed prefix, so the folders stay part of the key.
    EXPECT_EQ(SavedPositionKey("C:\\Games\\Demo\\demo.exe"),
              "Software\\Vevive Davozuri\\RIV azirazi\\C:_Games_Demo_demo.exe");
    EXPECT_NE(SavedPositionKey("C:\\a\\demo.exe"), SavedPositionKey("C:\\b\\demo.exe"));
}

}  // namespace
}  // namespace player
