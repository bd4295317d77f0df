/*
 * Checks that DecodeSound turns a TSoundClip into PCM bytes. Raw data is cut to whole sample
 * frames, format 2 is refused, and the ADPCM steps and the handling of short data are traced by
 * hand. Clip builds every input at 22050 Hz, which the output carries over.
 */
#include <gtest/gtest.h>

#include "runtime/SoundDecoder.h"

namespace flashrt {
namespace {

TSoundClip Clip(uint8_t format, bool is16Bit, bool stereo, uint32_t samples, std::vector<uint8_t> data) {
    TSoundClip clip;
    clip.Format = format;
    clip.SampleRate = 22050;
    clip.Is16Bit = is16Bit;
    clip.Stereo = stereo;
    clip.SampleCount = samples;
    clip.Data = std::move(data);
    return clip;
}

TEST(SoundDecoder, RawFormatsAreCopiedInWholeSampleFrames) {
    TPcmSound pcm;
    // One stereo 16-bit frame is 4 bytes, so of the five bytes given only the first four are kept.
    ASSERT_TRUE(DecodeSound(Clip(3, true, true, 1, {1, 2, 3, 4, 5}), pcm));
    EXPECT_EQ(pcm.SampleRate, 22050u);
    EXPECT_EQ(pcm.Channels, 2);
    EXPECT_EQ(pcm.BitsPerSample, 16);
    EXPECT_EQ(pcm.Bytes, (std::vector<uint8_t>{1, 2, 3, 4}));

    ASSERT_TRUE(DecodeSound(Clip(0, false, false, 3, {0x80, 0x81, 0x7F}), pcm));
    EXPECT_EQ(pcm.BitsPerSample, 8);
    EXPECT_EQ(pcm.Bytes.size(), 3u);

    EXPECT_FALSE(DecodeSound(Clip(2, true, false, 1, {0, 0}), pcm)) << "MP3 is not decoded";
}

TEST(SoundDecoder, AdpcmFollowsTheStepAndIndexTables) {
    // Code size field 0 (2-bit codes); packet header: first sample 0 (16 bits),
    // index 0 (6 bits); then codes 01 and 11:
    //   step 7:  +7 (magnitude bit) + 3 (half step)        -> 10, index 0 + 2 = 2
    //   step 9:  -(9 + 4)                                   -> -3, index 2 + 2 = 4
    // Bits: 00 | 0000000000000000 | 000000 | 01 | 11 -> 0x00 0x00 0x00 0x70 (padded).
    TPcmSound pcm;
    ASSERT_TRUE(DecodeSound(Clip(1, true, false, 3, {0x00, 0x00, 0x00, 0x70}), pcm));
    EXPECT_EQ(pcm.BitsPerSample, 16);
    // The samples 0, 10 and -3 come out as little-endian 16-bit values, with -3 as 0xFD 0xFF.
    EXPECT_EQ(pcm.Bytes, (std::vector<uint8_t>{0x00, 0x00, 0x0A, 0x00, 0xFD, 0xFF}));
}

TEST(SoundDecoder, DamagedAdpcmKeepsWhatDecoded) {
    TPcmSound pcm;
    // The clip claims 1000 samples, but its data holds only the three traced above. Decoding fails
    // yet keeps at least their 6 bytes.
    EXPECT_FALSE(DecodeSound(Clip(1, true, false, 1000, {0x00, 0x00, 0x00, 0x70}), pcm));
    EXPECT_GE(pcm.Bytes.size(), 6u);
    // pcm is reused, and the empty result shows that a failed decode clears the earlier bytes
    // instead of keeping them.
    EXPECT_FALSE(DecodeSound(Clip(1, true, false, 10, {}), pcm));
    EXPECT_TRUE(pcm.Bytes.empty());
}

}  // namespace
}  // namespace flashrt
