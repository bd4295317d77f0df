// The texts of the details panel and the frame counter, and the refresh tick's
// decisions. Numbers with decimals take the user's decimal separator.
#pragma once

#include <cstdint>
#include <string>

namespace player {

// "1023 Byte(s)", "1,00 KB", "1.00 MB", "3.00 GB" by the 1024 thresholds.
std::string SizeText(uint32_t bytes, char decimalSeparator);
// Two decimals: "24.00".
std::string FpsText(float framesPerSecond, char decimalSeparator);
// "550 x 400 px".
std::string ActualSizeText(int32_t width, int32_t height);
// "1045 / 1200".
std::string FrameCounterText(int32_t currentFrame, int32_t totalFrames);
// "True" / "False".
const char* BooleanText(bool value);

// The progress slider's range for a movie: 0 to the last frame, never below 0.
int32_t ProgressMaximum(int32_t totalFrames);

// A looping movie that stopped on its last frame is rewound and played again.
bool ShouldRestartLoop(int32_t frameNum, int32_t totalFrames, bool loop, bool playing);

}  // namespace player
