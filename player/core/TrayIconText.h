// What the notification-area icon carries besides its window and icon handles: the flags and
// the texts, cut to the sizes of the platform's 504-byte notification record.
#pragma once

#include <cstdint>
#include <string>

#include "app/PlayerSettings.h"

namespace player {

constexpr uint32_t kTrayRecordSize = 504;
constexpr uint32_t kTrayIconId = 57051;
constexpr uint32_t kTrayCallbackMessage = 1024 + 100;
constexpr uint32_t kTrayFlags = 0x7;            // message, icon, tooltip
constexpr uint32_t kTrayBalloonFlag = 0x10;     // balloon information
constexpr uint32_t kTrayBalloonInfoIcon = 0x1;  // information icon
constexpr size_t kTrayTipCapacity = 127;        // characters, a terminator follows
constexpr size_t kTrayBalloonTextCapacity = 255;
constexpr size_t kTrayBalloonTitleCapacity = 63;

struct TTrayIconText {
    uint32_t Flags = kTrayFlags;
    std::string Tip;
    std::string BalloonText;
    std::string BalloonTitle;
    uint32_t BalloonIconFlags = 0;
    bool operator==(const TTrayIconText&) const = default;
};

// The tooltip is the settings tooltip, or `applicationTitle` when that is empty; the balloon
// is there only when the settings switch it on.
TTrayIconText MakeTrayIconText(const app::TPlayerSettings& settings, const std::string& applicationTitle);

}  // namespace player
