/*
 * Tests TPlayerCore by loading builder movies the way a download would arrive: begin, binding
 * start, two data reports, then finish. Ready states, progress, FS commands and sounds queue
 * inside the core until TakeNotifications drains them, so some tests drain once before acting to
 * keep only later notifications. Time moves only through Tick, driven by the fixture's own clock,
 * which keeps playback exact. Further tests cover transport, timeline properties, calling frames,
 * the background colour and text conversion.
 */
#include <gtest/gtest.h>

#include "runtime/MovieReader.h"
#include "runtime/PlayerCore.h"
#include "tests/runtime/MovieBuilder.h"

namespace flashrt {
namespace {

using testing::TActionsBuilder;
using testing::TMovieBuilder;
using TKind = TNotification::TKind;

class TPlayerCoreTest : public ::testing::Test {
protected:
    void Load(const TMovieBuilder& builder) {
        // The first report is half the bytes out of a total rounded down to an even number. For 41
        // bytes it reports 20 of 40, which is 50 percent; the second report gives 100.
        core_.BeginLoad(u"movie.swf");
        core_.BindingStarted();
        const std::vector<uint8_t> bytes = builder.Bytes();
        core_.DataArrived(bytes.size() / 2, bytes.size() / 2 * 2);
        core_.DataArrived(bytes.size(), bytes.size());
        core_.FinishLoad(bytes);
    }
    // Drains the whole queue, so notifications of other kinds are dropped and later calls cannot
    // see them.
    std::vector<TNotification> Take(TKind kind) {
        std::vector<TNotification> kept;
        for (TNotification& notification : core_.TakeNotifications())
            if (notification.Kind == kind) kept.push_back(std::move(notification));
        return kept;
    }
    // Runs the frame clock for `milliseconds` in 10 ms ticks.
    void RunClock(uint64_t milliseconds) {
        // Ticks at now_, now_ + 10, … up to now_ + milliseconds inclusive. now_ then moves 10 ms
        // past the last tick, so the next run never repeats a time. RunClock(0) ticks once, which
        // starts the clock.
        for (uint64_t t = 0; t <= milliseconds; t += 10) core_.Tick(now_ + t);
        now_ += milliseconds + 10;
    }

    TPlayerCore core_;
    uint64_t now_ = 1000;
};

TEST_F(TPlayerCoreTest, LoadingRaisesEveryReadyStateOnceAndProgress) {
    Load(TMovieBuilder().ShowFrames(3));
    std::vector<int32_t> states, progress;
    for (const TNotification& n : core_.TakeNotifications()) {
        if (n.Kind == TKind::ReadyState) states.push_back(n.Value);
        if (n.Kind == TKind::Progress) progress.push_back(n.Value);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(progress, (std::vector<int32_t>{50, 100}));
    EXPECT_EQ(core_.PercentLoaded(), 100);
    EXPECT_EQ(core_.TotalFrames(), 3);
    EXPECT_TRUE(core_.FrameLoaded(2));
    EXPECT_FALSE(core_.FrameLoaded(3));
}

TEST_F(TPlayerCoreTest, AFailedLoadEndsCompleteWithoutAMovie) {
    core_.BeginLoad(u"broken.swf");
    core_.BindingStarted();
    // Four bytes cannot be read, so ready states 2 and 3 are skipped and the load still ends at 4.
    core_.FinishLoad({'F', 'W', 'S', 6});
    std::vector<int32_t> states;
    for (const TNotification& n : Take(TKind::ReadyState)) states.push_back(n.Value);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 4}));
    EXPECT_EQ(core_.TotalFrames(), 0);
    EXPECT_FALSE(core_.LoadError().empty());
    EXPECT_EQ(core_.Properties().Movie, u"broken.swf");
}

TEST_F(TPlayerCoreTest, ClockAdvancesAtTheFrameRateAndStopsAtTheEndWithoutLoop) {
    // The 10 is the frame rate. After the start at 1000, ticks run up to 1310, and 310 ms at 100
    // ms per frame gives frame 3. Another 2000 ms would pass the end, so playback stops on frame
    // 7.
    Load(TMovieBuilder(10).ShowFrames(8));
    core_.SetLoop(false);
    RunClock(0);    // starts the clock
    RunClock(300);  // 10 fps: three frames
    EXPECT_EQ(core_.CurrentFrame(), 3);
    RunClock(2000);
    EXPECT_EQ(core_.CurrentFrame(), 7);
    EXPECT_FALSE(core_.IsPlaying());
}

TEST_F(TPlayerCoreTest, LoopGoesBackToTheFirstFrame) {
    Load(TMovieBuilder(10).ShowFrames(4));
    RunClock(0);
    // 510 ms at 100 ms per frame gives five advances from frame 0, wrapping after frame 3.
    RunClock(500);  // frames 1, 2, 3, 0, 1
    EXPECT_EQ(core_.CurrentFrame(), 1);
    EXPECT_TRUE(core_.IsPlaying());
}

TEST_F(TPlayerCoreTest, FrameActionsRunOnEntryAndRaiseCommandsInOrder) {
    Load(TMovieBuilder(10)
             .ShowFrame()
             .DoAction(TActionsBuilder().GetURL("FSCommand:quit", "bye").Stop())
             .ShowFrame()
             .ShowFrame());
    // Drops the load notifications so that only commands raised by playback remain.
    core_.TakeNotifications();
    RunClock(0);
    RunClock(400);
    EXPECT_EQ(core_.CurrentFrame(), 1) << "the Stop in frame 1 holds the movie there";
    EXPECT_FALSE(core_.IsPlaying());
    const auto commands = Take(TKind::FSCommand);
    ASSERT_EQ(commands.size(), 1u);
    // The "FSCommand:" prefix is removed from the URL to form the command, and the target becomes
    // its arguments.
    EXPECT_EQ(commands[0].Command, u"quit");
    EXPECT_EQ(commands[0].Args, u"bye");
}

TEST_F(TPlayerCoreTest, JumpsOnEntryFollowUntilAFrameStaysAndEndlessJumpsEnd) {
    Load(TMovieBuilder(10)
             .ShowFrame()
             .DoAction(TActionsBuilder().GotoFrame(3))
             .ShowFrame()
             .ShowFrame()
             .DoAction(TActionsBuilder().GotoFrame(1))  // 1 -> 3 -> 1 -> ... never settles
             .ShowFrame());
    // Frame 2 has no actions, so it stays there. Frame 1 jumps to 3 and frame 3 jumps back to 1,
    // so the hops are cut off on either frame.
    core_.GotoFrame(2);
    EXPECT_EQ(core_.CurrentFrame(), 2);
    core_.GotoFrame(1);  // returns after a bounded number of hops
    EXPECT_TRUE(core_.CurrentFrame() == 1 || core_.CurrentFrame() == 3);
}

TEST_F(TPlayerCoreTest, TransportMethodsMoveAndStop) {
    Load(TMovieBuilder(10).Label("a").ShowFrame().ShowFrame().Label("c").ShowFrame().ShowFrame());
    // A frame past the end is clamped to the last frame, 3. Back steps one frame and stops
    // playback.
    core_.GotoFrame(99);
    EXPECT_EQ(core_.CurrentFrame(), 3);
    EXPECT_TRUE(core_.IsPlaying()) << "GotoFrame leaves playback as it was";
    core_.Back();
    EXPECT_EQ(core_.CurrentFrame(), 2);
    EXPECT_FALSE(core_.IsPlaying());
    EXPECT_EQ(core_.CurrentLabel(), u"c");
    core_.Forward();
    EXPECT_EQ(core_.CurrentFrame(), 3);
    core_.Rewind();
    EXPECT_EQ(core_.CurrentFrame(), 0);
    EXPECT_TRUE(core_.GotoLabel("C"));
    EXPECT_EQ(core_.CurrentFrame(), 2);
    // Property 4 is _currentframe, counted from 1, and 5 is _totalframes. Setting 4 to "2"
    // therefore goes to index 1.
    EXPECT_EQ(core_.GetTimelineProperty(u"/", 4), u"3");
    EXPECT_EQ(core_.GetTimelineProperty(u"_level0", 5), u"4");
    core_.SetTimelineProperty(u"/", 4, u"2");
    EXPECT_EQ(core_.CurrentFrame(), 1);
    core_.SetTimelineProperty(u"/clip", 7, u"x");
    // A property set on another path reads back as the same string.
    EXPECT_EQ(core_.GetTimelineProperty(u"/clip", 7), u"x");
}

TEST_F(TPlayerCoreTest, CallingAFrameRunsItsActionsWhereTheTimelineStands) {
    Load(TMovieBuilder(10)
             .ShowFrame()
             .Label("say")
             .DoAction(TActionsBuilder().GetURL("FSCommand:hello", "x"))
             .ShowFrame()
             .DoAction(TActionsBuilder().GotoFrame(3).Stop())
             .ShowFrame()
             .ShowFrame());
    core_.TakeNotifications();
    // Calling a label runs that frame's actions without moving the playhead: it stays at frame 0
    // and one command is raised.
    EXPECT_TRUE(core_.CallLabel("say"));
    EXPECT_EQ(core_.CurrentFrame(), 0);
    EXPECT_EQ(Take(TKind::FSCommand).size(), 1u);
    core_.CallFrame(2);
    EXPECT_EQ(core_.CurrentFrame(), 3) << "a jump in the called frame is taken";
    EXPECT_FALSE(core_.IsPlaying());
    // An out-of-range frame call changes nothing, and an unknown label returns false.
    core_.CallFrame(9);
    EXPECT_FALSE(core_.CallLabel("none"));
    EXPECT_EQ(core_.CurrentFrame(), 3);
}

// A movie may end before its first ShowFrame: it loads with no frame to stand on.
TEST_F(TPlayerCoreTest, AMovieWithoutFramesHasNoLabelAndIgnoresTransport) {
    // A label with no ShowFrame loads to completion with zero frames. Transport calls then leave
    // the playhead at 0.
    Load(TMovieBuilder(10).Label("unshown"));
    ASSERT_EQ(core_.ReadyState(), kReadyComplete);
    EXPECT_EQ(core_.TotalFrames(), 0);
    EXPECT_EQ(core_.CurrentLabel(), u"");
    core_.Forward();
    core_.GotoFrame(3);
    EXPECT_EQ(core_.CurrentFrame(), 0);
    EXPECT_EQ(core_.CurrentLabel(), u"");
}

TEST_F(TPlayerCoreTest, BackgroundComesFromThePropertyThenTheMovie) {
    // Before any load the colour is white. An explicit colour overrides the movie's own, and -1
    // clears the override.
    EXPECT_EQ(core_.EffectiveBackgroundColor(), 0xFFFFFFu);
    Load(TMovieBuilder().Background(1, 2, 3).ShowFrame());
    EXPECT_EQ(core_.EffectiveBackgroundColor(), 0x010203u);
    core_.SetBackgroundColor(0x336699);
    EXPECT_EQ(core_.EffectiveBackgroundColor(), 0x336699u);
    core_.SetBackgroundColor(-1);
    EXPECT_EQ(core_.EffectiveBackgroundColor(), 0x010203u);
}

TEST_F(TPlayerCoreTest, EventSoundsAreDecodedOnceAndQueuedWhenTheirFrameIsEntered) {
    // Sound 1 is 16-bit mono with two samples in four bytes. It is queued once when frame 0 is
    // entered at load time.
    Load(TMovieBuilder(10).DefineSound(1, 3, 3, true, false, 2, {1, 0, 2, 0}).StartSound(1).ShowFrame().ShowFrame());
    auto sounds = Take(TKind::Sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].Sound->Bytes, (std::vector<uint8_t>{1, 0, 2, 0}));
    core_.GotoFrame(0);
    auto again = Take(TKind::Sound);
    ASSERT_EQ(again.size(), 1u);
    // Re-entering frame 0 queues the same decoded sound object again; it is not decoded a second
    // time.
    EXPECT_EQ(again[0].Sound, sounds[0].Sound);
}

TEST(TextConversion, Utf8AndUtf16RoundTripAndBadBytesBecomeReplacements) {
    // The last character lies outside the basic plane, so the UTF-16 form uses a surrogate pair. A
    // lone lead byte becomes U+FFFD, and the Latin-1 byte maps to the same code point.
    const std::u16string wide = u"a\u00e9\u20ac\U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(wide)), wide);
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(Latin1ToUtf16("\xE9"), u"\u00e9");
}

}  // namespace
}  // namespace flashrt
