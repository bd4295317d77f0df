/*
 * Formats the details panel's numbers into short strings and decides the progress range and loop
 * restart for the refresh tick.
 */
#include "player/core/DetailsText.h"

#include <algorithm>
#include <cstdio>

namespace player {

namespace {

std::string Printf(const char* format, auto... values) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, values...);
    // snprintf returns the length it wanted, which may exceed the 64-byte buffer, so the text is
    // cut to 63 characters; an encoding error gives an empty string.
    return std::string(text, length < 0 ? 0 : std::min<size_t>(length, sizeof text - 1));
}

// Every '.' is replaced, so this is only applied to purely numeric texts.
std::string WithSeparator(std::string text, char decimalSeparator) {
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

}  // namespace

std::string SizeText(uint32_t bytes, char decimalSeparator) {
    constexpr double kKilo = 1024.0, kMega = 1048576.0, kGiga = 1073741824.0;
    if (bytes < 1024u) return Printf("%d Byte(s)", static_cast<int>(bytes));
    const double n = bytes;
    // Example: 1536 bytes gives 1.5 KB, written "1.50 KB" or "1,50 KB" depending on the separator.
    if (n < kMega) return WithSeparator(Printf("%.2f KB", n / kKilo), decimalSeparator);
    if (n < kGiga) return WithSeparator(Printf("%.2f MB", n / kMega), decimalSeparator);
    return WithSeparator(Printf("%.2f GB", n / kGiga), decimalSeparator);
}

std::string FpsText(float framesPerSecond, char decimalSeparator) {
    return WithSeparator(Printf("%.2f", static_cast<double>(framesPerSecond)), decimalSeparator);
}

std::string ActualSizeText(int32_t width, int32_t height) { return Printf("%d x %d px", width, height); }

std::string FrameCounterText(int32_t currentFrame, int32_t totalFrames) {
    return Printf("%d / %d", currentFrame, totalFrames);
}

const char* BooleanText(bool value) { return value ? "True" : "False"; }

int32_t ProgressMaximum(int32_t totalFrames) { return totalFrames > 0 ? totalFrames - 1 : 0; }

bool ShouldRestartLoop(int32_t frameNum, int32_t totalFrames, bool loop, bool playing) {
    // frameNum is zero-based here: with 1200 frames the last frame is 1199, the same value
    // ProgressMaximum gives.
    return totalFrames > 0 && frameNum == totalFrames - 1 && loop && !playing;
}

}  // namespace player
