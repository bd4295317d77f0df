/*
 * Converts an event sound clip to PCM. Raw formats are copied as whole sample frames, and ADPCM is
 * read bit by bit from a tSWFStream and expanded to 16-bit little-endian samples. Each ADPCM
 * packet restarts every channel's predictor from a stored sample and step index. After that,
 * TAdpcmChannel::Decode turns each code into a sample and moves the index through kStepSizes using
 * the index-shift table for the code size. Channels stay interleaved in the output as they are in
 * the input.
 */
#include "runtime/SoundDecoder.h"

#include <algorithm>
#include <array>

#include "swf/core/D_Storages.h"

namespace flashrt {
namespace {

constexpr uint8_t kFormatRawNative = 0;
constexpr uint8_t kFormatAdpcm = 1;
constexpr uint8_t kFormatRawLittle = 3;
// One packet holds this many sample frames: the stored first one plus 4095 coded ones.
constexpr uint32_t kAdpcmPacketSamples = 4096;

constexpr std::array<int32_t, 89> kStepSizes = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by code magnitude, for code sizes 2 to 5 bits.
constexpr int32_t kIndexShift2[] = {-1, 2};
constexpr int32_t kIndexShift3[] = {-1, -1, 2, 4};
constexpr int32_t kIndexShift4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int32_t kIndexShift5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
// Indexed by code size minus 2, so sizes 2 to 5 pick tables of 2, 4, 8 and 16 entries, one per
// magnitude value.
constexpr const int32_t* kIndexShifts[] = {kIndexShift2, kIndexShift3, kIndexShift4, kIndexShift5};

// Predictor state of one channel: the last sample and the current position in kStepSizes.
struct TAdpcmChannel {
    int32_t Sample = 0;
    int32_t Index = 0;

    // The difference is built from the step. Each magnitude bit, from the top down, adds the
    // current step, the step halves after every bit, and one final step is always added. With
    // Index 0 (step 7) and 4-bit code 5: +7 (step becomes 3), skip (step 1), +1 (step 0), then +0,
    // so the sample rises by 8 and Index moves to 0 + kIndexShift4[5] = 4.
    int16_t Decode(uint32_t code, uint32_t bits) {
        const uint32_t signBit = 1u << (bits - 1);
        const uint32_t magnitude = code & (signBit - 1);
        int32_t step = kStepSizes[static_cast<size_t>(Index)];
        int32_t difference = 0;
        for (uint32_t bit = signBit >> 1; bit != 0; bit >>= 1) {
            if (magnitude & bit) difference += step;
            step >>= 1;
        }
        difference += step;
        // Clamped to the 16-bit range so the cast in the return cannot wrap.
        Sample = std::clamp(Sample + ((code & signBit) ? -difference : difference), -32768, 32767);
        // Kept within the 89 entries of kStepSizes.
        Index = std::clamp(Index + kIndexShifts[bits - 2][magnitude], 0, 88);
        return static_cast<int16_t>(Sample);
    }
};

// Low byte first, so 16-bit output is little-endian whatever the host's byte order.
void AppendSample(std::vector<uint8_t>& bytes, int16_t sample) {
    const auto value = static_cast<uint16_t>(sample);
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

bool DecodeAdpcm(const TSoundClip& clip, TPcmSound& pcm) {
    swf::tSWFStream stream;
    if (!clip.Data.empty() && !stream.Attach(const_cast<uint8_t*>(clip.Data.data()), static_cast<uint32_t>(clip.Data.size())))
        return false;
    // The first two bits give the code size: 0 to 3 becomes 2 to 5 bits.
    const uint32_t bits = stream.UB(2) + 2;
    if (!stream.IsOK()) return false;
    const uint32_t channels = pcm.Channels;
    std::array<TAdpcmChannel, 2> state;
    uint32_t decoded = 0;
    // The reservation is capped at 2^24 sample frames, so a huge count read from the file does not
    // allocate everything up front.
    pcm.Bytes.reserve(static_cast<size_t>(std::min<uint32_t>(clip.SampleCount, 1u << 24)) * channels * 2);
    while (decoded < clip.SampleCount) {
        for (uint32_t c = 0; c < channels; ++c) {
            const int32_t first = stream.SB(16);
            // Six bits give 0 to 63, which is inside the table, so a fresh index needs no clamp.
            const int32_t index = static_cast<int32_t>(stream.UB(6));
            if (!stream.IsOK()) return false;
            state[c].Sample = first;
            state[c].Index = index;
            AppendSample(pcm.Bytes, static_cast<int16_t>(first));
        }
        ++decoded;
        // n starts at 1 because the header's sample was the packet's first frame. Within each
        // frame, the channels' codes alternate.
        for (uint32_t n = 1; n < kAdpcmPacketSamples && decoded < clip.SampleCount; ++n, ++decoded) {
            for (uint32_t c = 0; c < channels; ++c) {
                const uint32_t code = stream.UB(bits);
                // Returning here keeps the samples already appended to pcm.Bytes.
                if (!stream.IsOK()) return false;
                AppendSample(pcm.Bytes, state[c].Decode(code, bits));
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeSound(const TSoundClip& clip, TPcmSound& pcm) {
    // Cleared first so that no bytes from an earlier decode remain.
    pcm = TPcmSound{};
    pcm.SampleRate = clip.SampleRate;
    pcm.Channels = clip.Stereo ? 2 : 1;
    switch (clip.Format) {
    case kFormatRawNative:
    case kFormatRawLittle: {
        pcm.BitsPerSample = clip.Is16Bit ? 16 : 8;
        // Bytes per sample frame: stereo 16-bit is 2 * 2 = 4, so 10 bytes of data keep 8 (two
        // frames) and drop 2.
        const size_t frameBytes = static_cast<size_t>(pcm.Channels) * (pcm.BitsPerSample / 8);
        const size_t wholeFrames = clip.Data.size() / frameBytes;
        pcm.Bytes.assign(clip.Data.begin(), clip.Data.begin() + static_cast<ptrdiff_t>(wholeFrames * frameBytes));
        return true;
    }
    case kFormatAdpcm: pcm.BitsPerSample = 16; return DecodeAdpcm(clip, pcm);
    default: return false;
    }
}

}  // namespace flashrt
