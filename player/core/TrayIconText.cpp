/*
 * Builds the tray icon's flags and texts from the settings, cutting each text to its capacity in
 * the platform record.
 */
#include "player/core/TrayIconText.h"

namespace player {

TTrayIconText MakeTrayIconText(const app::TPlayerSettings& settings, const std::string& applicationTitle) {
    TTrayIconText text;
    // substr leaves shorter texts whole and trims longer ones, so a 200-character tooltip keeps
    // its first 127.
    text.Tip = (settings.trayTooltip.empty() ? applicationTitle : settings.trayTooltip).substr(0, kTrayTipCapacity);
    if (settings.trayBalloon) {
        text.Flags |= kTrayBalloonFlag;
        text.BalloonTitle = settings.balloonTitle.substr(0, kTrayBalloonTitleCapacity);
        text.BalloonText = settings.balloonText.substr(0, kTrayBalloonTextCapacity);
        text.BalloonIconFlags = kTrayBalloonInfoIcon;
    }
    return text;
}

}  // namespace player
