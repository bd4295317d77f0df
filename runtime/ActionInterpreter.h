// Runs the actions of one frame and reports what they ask of the player, in order.
// Only straight-line code of the common kinds is understood: branches and the
// actions the model does not keep are absent, so scripts that depend on them
// simply do less.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/MovieModel.h"

namespace flashrt {

struct TActionEffect {
    enum class TKind : uint8_t {
        SetPlaying,  // Playing
        GoTo,        // Frame (not yet clamped to the movie)
        FSCommand,   // Command, Args
        GetURL,      // Command = URL, Args = target
    };
    TKind Kind = TKind::SetPlaying;
    bool Playing = false;
    int32_t Frame = 0;
    std::string Command;
    std::string Args;
};

// The effects of `actions` run in `currentFrame` of `movie`.
std::vector<TActionEffect> RunFrameActions(const std::vector<TFrameAction>& actions, const TTimelineDef& timeline,
                                           int32_t currentFrame);

// True for a URL that carries a host command ("FSCommand:<command>", any case);
// `command` receives the part after the colon.
bool ParseFSCommandURL(const std::string& url, std::string& command);

}  // namespace flashrt
