// Turns an event sound into PCM an audio device takes as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/MovieModel.h"

namespace flashrt {

struct TPcmSound {
    uint32_t SampleRate = 44100;
    uint16_t Channels = 1;
    uint16_t BitsPerSample = 16;     // 8 (unsigned) or 16 (signed, little-endian)
    std::vector<uint8_t> Bytes;
};

// Formats 0 and 3 (raw) are copied, format 1 (ADPCM) is decoded to 16 bits; raw
// data is cut to whole sample frames. False for other formats and damaged ADPCM
// (whatever decoded before the damage is kept).
bool DecodeSound(const TSoundClip& clip, TPcmSound& pcm);

}  // namespace flashrt
