// Sound and video tags: event sounds, sound styles, stream heads and blocks,
// video streams and frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "TagBytes.h"
#include "swf/tags/T_DefineSound.h"
#include "swf/tags/T_DefineVideoStream.h"
#include "swf/tags/T_SoundStreamBlock.h"
#include "swf/tags/T_SoundStreamHead.h"
#include "swf/tags/T_StartSound.h"
#include "swf/tags/T_VideoFrame.h"

namespace swf {
namespace {

using test::Load;
using test::RoundTrip;
using test::WrittenBytes;
using Bytes = std::vector<uint8_t>;

// Each call to the returned function builds a fresh tag of type T with kAnyStyle, so every case
// parses into an unused object.
template <class T>
std::function<std::unique_ptr<tTag>()> Maker() {
    return [] { return std::make_unique<T>(nullptr, kAnyStyle); };
}

TEST(SoundVideoTagsTest, BodiesWriteBackUnchanged) {
    struct Case {
        std::function<std::unique_ptr<tTag>()> make;
        Bytes body;
    };
    const Case cases[] = {
        // MP3 stream head: playback byte, format byte (2 << 4 | rate 3, 16 bit, stereo), count, LatencySeek.
        {Maker<tSoundStreamHead2Tag>(), {0x0F, 0x2F, 0x40, 0x02, 0xFE, 0xFF}},
        // ADPCM stream head: no LatencySeek.
        {Maker<tSoundStreamHeadTag>(), {0x0A, 0x1A, 0x10, 0x00}},
        // DefineSound: id, format byte, four-byte count, samples.
        {Maker<tDefineSoundTag>(), {0x03, 0x00, 0x2E, 0x00, 0x01, 0x00, 0x00, 0x11, 0x22}},
        {Maker<tSoundStreamBlockTag>(), {0x01, 0x02, 0x03}},
        // StartSound with in point, out point, loops and a one-point envelope.
        {Maker<tStartSoundTag>(),
         {0x04, 0x00, 0x2F, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x10, 0x00, 0x00,
          0x00, 0x00, 0x80, 0x00, 0x40}},
        {Maker<tDefineVideoStreamTag>(), {0x01, 0x00, 0x10, 0x00, 0x40, 0x01, 0xF0, 0x00, 0x05, 0x02}},
        {Maker<tVideoFrameTag>(), {0x01, 0x00, 0x07, 0x00, 0xAA, 0xBB}},
        {Maker<tVideoFrameTag>(), {0x01, 0x00, 0x07, 0x00}},
    };
    for (const Case& c : cases) {
        auto tag = c.make();
        // RoundTrip reads the body into the tag and returns what the tag writes back. The copy
        // made afterwards must write the same bytes.
        EXPECT_EQ(RoundTrip(*tag, c.body), c.body) << tag->ClassName();
        auto copy = tag->MakeCopy<tTag>(nullptr, kAnyStyle);
        EXPECT_EQ(WrittenBytes(*copy), c.body) << tag->ClassName();
    }
}

TEST(SoundVideoTagsTest, SampleCountFormDependsOnTheTag) {
    tSoundStreamHead2Tag head(nullptr, kAnyStyle);
    RoundTrip(head, {0x0F, 0x2F, 0x40, 0x02, 0xFE, 0xFF});
    EXPECT_EQ(head.TagCode(), 45);
    EXPECT_EQ(head.SoundParameters().SoundFormat(), kSoundFormatMP3);
    // The sample count is little-endian: bytes 0x40 0x02 give 0x0240. LatencySeek then follows as
    // 0xFE 0xFF, giving 0xFFFE.
    EXPECT_EQ(head.SoundParameters().SampleCount(), 0x0240u);
    EXPECT_EQ(head.SoundParameters().LatencySeek(), 0xFFFE);

    // DefineSound never has a LatencySeek, even for MP3: the four bytes are the count.
    tDefineSoundTag sound(nullptr, kAnyStyle);
    RoundTrip(sound, {0x03, 0x00, 0x2E, 0x00, 0x01, 0x00, 0x00, 0x11, 0x22});
    // 0x2E is MP3, rate 3, 16-bit, mono. The four bytes 00 01 00 00 are the count 0x100, and the
    // remaining two bytes are the samples.
    EXPECT_EQ(sound.AudioData().SoundParameters().SampleCount(), 0x100u);
    EXPECT_EQ(sound.AudioData().SoundData().StoredData().Size(), 2u);

    tSoundStreamHeadTag legacy(nullptr, kAnyStyle);
    RoundTrip(legacy, {0x0A, 0x1A, 0x10, 0x00});
    EXPECT_EQ(legacy.TagCode(), 18);

    legacy.SoundParameters().SetSampleCount(0x10000);
    tSWFStream out;
    // The legacy head's count is read from two bytes, and 0x10000 does not fit in 16 bits, so
    // Write fails rather than wrap it to 0.
    EXPECT_FALSE(legacy.Write(out));
}

TEST(SoundVideoTagsTest, SoundStyleReadsPointsInOrderAndRecomputesTheEnvelopeFlag) {
    tStartSoundTag start(nullptr, kAnyStyle);
    // Flags 0x2F set SyncStop, HasEnvelope, HasLoops, HasOutPoint and HasInPoint. The fields
    // follow in the order in point, out point, loop count, then the envelope's point count and
    // points.
    RoundTrip(start, {0x04, 0x00, 0x2F, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x10,
                      0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x40});
    auto& info = start.SoundInfo();
    EXPECT_EQ(info.InPoint(), 1u);
    EXPECT_EQ(info.OutPoint(), 2u);
    EXPECT_EQ(info.LoopCount(), 3);
    ASSERT_TRUE(info.HasEnvelope());
    // The point is a four-byte position (0x10), then the left level 0x8000 and the right level
    // 0x4000, each little-endian.
    EXPECT_EQ(info.Envelope().Point(0)->RightLevel(), 0x4000);

    // HasEnvelope with no points is written clear.
    tStartSoundTag empty(nullptr, kAnyStyle);
    tSWFStream in;
    // Flags 0x08 claim an envelope, but the count byte is 0.
    Load(in, {0x04, 0x00, 0x08, 0x00});
    ASSERT_TRUE(empty.Read(in));
    EXPECT_TRUE(empty.SoundInfo().HasEnvelope());
    EXPECT_EQ(WrittenBytes(empty), (Bytes{0x04, 0x00, 0x00}));
    // Write recomputes the flag from the actual point count, so the empty envelope is dropped from
    // both the bytes and the item.
    EXPECT_FALSE(empty.SoundInfo().HasEnvelope());
}

TEST(SoundVideoTagsTest, ReservedBitsAreLoggedAndKept) {
    struct Case {
        std::function<std::unique_ptr<tTag>()> make;
        Bytes body;
    };
    const Case cases[] = {
        {Maker<tStartSoundTag>(), {0x04, 0x00, 0xC0}},
        {Maker<tSoundStreamHeadTag>(), {0x5A, 0x1A, 0x10, 0x00}},
        {Maker<tDefineVideoStreamTag>(), {0x01, 0x00, 0x10, 0x00, 0x40, 0x01, 0xF0, 0x00, 0x85, 0x02}},
    };
    for (const Case& c : cases) {
        auto tag = c.make();
        test::LogCapture log;
        // The reserved bits are logged as ecReservedNotZero and also written back, so the round
        // trip stays byte-exact.
        EXPECT_EQ(RoundTrip(*tag, c.body), c.body) << tag->ClassName();
        EXPECT_TRUE(log.Has(ecReservedNotZero)) << tag->ClassName();
    }
}

TEST(SoundVideoTagsTest, ShortBodiesFailTheRead) {
    const std::function<std::unique_ptr<tTag>()> makers[] = {
        Maker<tDefineSoundTag>(), Maker<tSoundStreamHead2Tag>(), Maker<tDefineVideoStreamTag>(),
        Maker<tVideoFrameTag>(), Maker<tStartSoundTag>(),
    };
    for (const auto& make : makers) {
        auto tag = make();
        tSWFStream in;
        // Three bytes are too few for any of these bodies, so every Read must report failure.
        Load(in, {0x01, 0x00, 0x2C});
        EXPECT_FALSE(tag->Read(in)) << tag->ClassName();
    }
}

}  // namespace
}  // namespace swf
