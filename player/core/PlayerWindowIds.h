// Control identifiers of the player window's children and menu commands, shared by
// the window and by programs that look at it from outside (tests, screenshots).
#pragma once

#include "player/core/PlayerCommands.h"

namespace player::ids {

constexpr char kWindowClass[] = "TfrmPlr";
constexpr char kDesignedCaption[] = "Tarlen Flash Player";
constexpr int kDesignedClientWidth = 650, kDesignedClientHeight = 629;
constexpr int kDesignedMinWidth = 656;
constexpr int kPlayerMinHeight = 100;
constexpr unsigned kRefreshInterval = 333;

enum : int {
    PlayerPanel = 100,
    Controls,
    Rewind = 110, Back, Stop, Play, Pause, Forward, End, SoundOn, SoundOff,
    ProgressSlider = 120, ZoomSlider,
    Thumbnail = 130,
    MovieName = 140, MovieFrames, MovieFps, MovieSize, MovieFilesize, MovieVer, MovieCompressed,
    CaptionLabels = 150,  // Label1 .. Label6 follow in the order of the details rows
};

// Menu items send WM_COMMAND with this base plus the command's index.
constexpr int kCommandBase = 1000;
constexpr int MenuId(TCommand command) { return kCommandBase + static_cast<int>(command); }

}  // namespace player::ids
