/*
 * Plays a movie without a window and captures its stage. PlayAndSnapshot loads the bytes into a
 * fresh TPlayerCore and steps the timeline frames-1 times, gathering trace output after each step.
 * It then sizes the picture from the movie's frame rectangle and has a TMovieRenderer draw the
 * stage into pixels. Traces come from the core's notification queue, and every other kind of
 * notification taken there is dropped.
 */
#include "runtime/Snapshot.h"

#include <cmath>

#include "runtime/PlayerCore.h"
#include "runtime/Renderer.h"

namespace flashrt {
namespace {

void CollectTraces(TPlayerCore& core, std::vector<std::string>& traces) {
    for (const TNotification& notification : core.TakeNotifications())
        if (notification.Kind == TNotification::TKind::Trace) traces.push_back(Utf16ToUtf8(notification.Command));
}

}  // namespace

bool PlayAndSnapshot(const std::vector<uint8_t>& movie, int32_t frames, double scale, TSnapshot& snapshot,
                     std::string& error) {
    // Reset so that a failed call leaves no pixels or traces from an earlier one.
    snapshot = TSnapshot{};
    TPlayerCore core;
    core.FinishLoad(movie);
    if (core.Movie() == nullptr) {
        error = core.LoadError();
        return false;
    }
    // The traces of the first frame, entered during FinishLoad, are gathered before any step. When
    // frames is 1 or less, the loop below runs zero times.
    CollectTraces(core, snapshot.Traces);
    for (int32_t frame = 1; frame < frames; ++frame) {
        core.Timeline().Step();
        CollectTraces(core, snapshot.Traces);
    }
    const TMovieModel& model = *core.Movie();
    // The rectangle is in twentieths of a pixel: a width of 11000 at scale 1.5 gives 11000 / 20 *
    // 1.5 = 825 pixels.
    const double width = std::round((model.XMax - model.XMin) / 20.0 * scale);
    const double height = std::round((model.YMax - model.YMin) / 20.0 * scale);
    // The test is written as a negation so that a NaN size, which comes from a NaN scale, fails
    // too. A zero or negative scale gives a side below 1.
    if (!(width >= 1 && height >= 1 && width <= kMaxSnapshotSide && height <= kMaxSnapshotSide &&
          width * height <= double(kMaxSnapshotPixels))) {
        error = "the picture would be " + std::to_string(std::lround(width)) + "x" + std::to_string(std::lround(height)) +
                " pixels";
        return false;
    }
    snapshot.Width = int32_t(width);
    snapshot.Height = int32_t(height);
    TMovieRenderer renderer;
    TPictureScene scene = MakeScene(core.Geometry(), 0, 0, snapshot.Width, snapshot.Height, core.EffectiveBackgroundColor());
    scene.Antialias = QualityAntialiases(core.Properties().Quality);
    snapshot.Pixels = renderer.RenderPixels(scene, core.Stage());
    return true;
}

}  // namespace flashrt
