/*
 * Tests ReadMovie and AnnouncedMovieLength on movies built in memory with TMovieBuilder. One
 * two-frame movie covers the header, background, label, an event sound and two action scripts. It
 * is read both plain and compressed, and the same checks run on both. The other tests feed bytes
 * that are foreign, truncated or damaged, and check rejection, partial recovery or the announced
 * length.
 */
#include <gtest/gtest.h>

#include "runtime/MovieReader.h"
#include "tests/runtime/MovieBuilder.h"

namespace flashrt {
namespace {

using testing::TActionsBuilder;
using testing::TMovieBuilder;

TMovieBuilder TwoFrameMovie() {
    // The arguments are a frame rate of 24.5, version 7 and a stage of 8000 by 6000 twips, as
    // ExpectTwoFrameMovie checks.
    TMovieBuilder builder(24.5, 7, 8000, 6000);
    // Sound 3 is format 3 at rate code 3 (44100 Hz), 16-bit stereo, with two samples: 2 samples ×
    // 2 channels × 2 bytes = 8 bytes. StartSound(3, true) in frame two is a stop record.
    builder.Background(0x12, 0x34, 0x56)
        .Label("start")
        .DefineSound(3, 3, 3, true, true, 2, {1, 0, 2, 0, 3, 0, 4, 0})
        .StartSound(3)
        .DoAction(TActionsBuilder().Stop().GotoFrame(1).GotoLabel("start"))
        .ShowFrame()
        .StartSound(3, true)
        .DoAction(TActionsBuilder().GetURL("FSCommand:quit", "now").PushStrings({"a", "b"}).GetURL2())
        .ShowFrame();
    return builder;
}

void ExpectTwoFrameMovie(const TMovieModel& movie) {
    EXPECT_EQ(movie.Version, 7);
    EXPECT_EQ(movie.XMax, 8000);
    EXPECT_EQ(movie.YMax, 6000);
    EXPECT_DOUBLE_EQ(movie.FrameRate, 24.5);
    EXPECT_TRUE(movie.HasBackground);
    EXPECT_EQ(movie.BackgroundColor, 0x123456u);
    ASSERT_EQ(movie.TotalFrames(), 2);
    EXPECT_EQ(movie.Frames[0].Label, "start");
    // Label lookup ignores case and answers -1 for an unknown label.
    EXPECT_EQ(movie.FindLabel("START"), 0);
    EXPECT_EQ(movie.FindLabel("missing"), -1);
    EXPECT_EQ(movie.Frames[0].SoundStarts, std::vector<uint16_t>{3});
    EXPECT_TRUE(movie.Frames[1].SoundStarts.empty()) << "a stop record starts nothing";

    // Scripts are kept as compiled action lists, one instruction per action.
    ASSERT_EQ(movie.Frames[0].Scripts.size(), 1u);
    // The codes are standard SWF actions: 0x07 Stop, 0x81 GotoFrame, 0x8C GoToLabel, 0x83 GetURL,
    // 0x9A GetURL2. For string actions, Data indexes Strings.
    const TScriptProgram& first = *movie.Frames[0].Scripts[0];
    ASSERT_EQ(first.Code.size(), 3u);
    EXPECT_EQ(first.Code[0].Code, 0x07);
    EXPECT_EQ(first.Code[1].Code, 0x81);
    EXPECT_EQ(first.Code[1].Target, 1);
    EXPECT_EQ(first.Code[2].Code, 0x8C);
    EXPECT_EQ(*first.Strings[first.Code[2].Data], "start");

    ASSERT_EQ(movie.Frames[1].Scripts.size(), 1u);
    const TScriptProgram& second = *movie.Frames[1].Scripts[0];
    ASSERT_EQ(second.Code.size(), 3u);
    EXPECT_EQ(second.Code[0].Code, 0x83);
    // GetURL's URL and target are stored as adjacent strings starting at Data.
    EXPECT_EQ(*second.Strings[second.Code[0].Data], "FSCommand:quit");
    EXPECT_EQ(*second.Strings[second.Code[0].Data + 1], "now");
    // The push is one instruction with Count values. Its operands start at Data, so Data + 1 is
    // the second string.
    ASSERT_EQ(second.Code[1].Count, 2u);
    EXPECT_EQ(second.Operands[second.Code[1].Data + 1].Value.StringValue(), "b");
    EXPECT_EQ(second.Code[2].Code, 0x9A);

    const TSoundClip& clip = movie.Sounds.at(3);
    EXPECT_EQ(clip.Format, 3);
    EXPECT_EQ(clip.SampleRate, 44100u);
    EXPECT_TRUE(clip.Is16Bit);
    EXPECT_TRUE(clip.Stereo);
    EXPECT_EQ(clip.SampleCount, 2u);
    EXPECT_EQ(clip.Data.size(), 8u);
}

TEST(MovieReader, ReadsHeaderFramesActionsAndSoundsOfPlainAndCompressedMovies) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "CWS" : "FWS");
        const std::vector<uint8_t> bytes = TwoFrameMovie().Bytes(compressed);
        TMovieModel movie;
        std::string error;
        ASSERT_TRUE(ReadMovie(bytes.data(), bytes.size(), movie, error)) << error;
        EXPECT_EQ(movie.Compressed, compressed);
        ExpectTwoFrameMovie(movie);
    }
}

TEST(MovieReader, RejectsWhatIsNotAMovie) {
    // Each vector is named for the way it fails. All five must fail with a message and leave no
    // frames behind.
    const std::vector<uint8_t> absurdLength = {'C', 'W', 'S', 6, 0xFF, 0xFF, 0xFF, 0x7F, 0x78, 0x9C, 0x03, 0x00};
    const std::vector<uint8_t> notZlib = {'C', 'W', 'S', 6, 40, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> wrongSignature = {'X', 'W', 'S', 6, 40, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> headerOnly = {'F', 'W', 'S', 6, 40, 0, 0, 0};
    const std::vector<uint8_t> tiny = {'F', 'W'};
    for (const auto* bytes : {&absurdLength, &notZlib, &wrongSignature, &headerOnly, &tiny}) {
        TMovieModel movie;
        std::string error;
        EXPECT_FALSE(ReadMovie(bytes->data(), bytes->size(), movie, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(movie.TotalFrames(), 0);
    }
}

TEST(MovieReader, DamagedTagsEndTheFrameListWithoutLosingEarlierFrames) {
    std::vector<uint8_t> bytes = TMovieBuilder().ShowFrames(3).Bytes();
    bytes.pop_back();  // drop the End tag
    bytes.pop_back();
    bytes.push_back(0xBF);           // a long DoAction header...
    bytes.push_back(0x03);
    bytes.push_back(0xFF);           // ...claiming far more bytes than follow
    bytes.push_back(0xFF);
    TMovieModel movie;
    std::string error;
    // The read still succeeds, keeping the three frames that came before the tag that overruns the
    // data.
    ASSERT_TRUE(ReadMovie(bytes.data(), bytes.size(), movie, error)) << error;
    EXPECT_EQ(movie.TotalFrames(), 3);
}

TEST(MovieReader, AnnouncedLengthNeedsASignatureAndEightBytes) {
    const std::vector<uint8_t> bytes = TMovieBuilder().ShowFrame().Bytes();
    // For a builder movie the announced length equals the whole file. Fewer than eight bytes, or a
    // signature that is not a movie's, gives 0.
    EXPECT_EQ(AnnouncedMovieLength(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(AnnouncedMovieLength(bytes.data(), 7), 0u);
    const uint8_t other[8] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_EQ(AnnouncedMovieLength(other, 8), 0u);
}

}  // namespace
}  // namespace flashrt
