// What the runtime keeps of a movie: just enough to run its timeline, its frame
// scripts and its event sounds. Filled by ReadMovie (MovieReader.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/ScriptProgram.h"

namespace flashrt {

struct TFrame {
    std::vector<TScriptProgramRef> InitScripts;  // DoInitAction, run once before the frame's scripts
    std::vector<TScriptProgramRef> Scripts;      // DoAction, in file order
    std::vector<uint16_t> SoundStarts;  // ids of event sounds started in this frame
    std::string Label;
};

// An event sound as stored: format 0 (raw, native order taken as little-endian),
// 1 (ADPCM) or 3 (raw little-endian); other formats are kept but not played.
struct TSoundClip {
    uint8_t Format = 0;
    uint32_t SampleRate = 44100;
    bool Is16Bit = true;
    bool Stereo = false;
    uint32_t SampleCount = 0;
    std::vector<uint8_t> Data;
};

// Case-insensitive comparison of ASCII letters, as frame labels are matched.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

struct TMovieModel {
    uint8_t Version = 0;
    bool Compressed = false;
    uint32_t FileLength = 0;                       // as the header states it
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // frame rectangle, twips
    double FrameRate = 12.0;                        // frames per second
    bool HasBackground = false;
    uint32_t BackgroundColor = 0xFFFFFF;            // 0xRRGGBB
    std::vector<TFrame> Frames;                     // one per ShowFrame
    std::map<uint16_t, TSoundClip> Sounds;

    int32_t TotalFrames() const { return static_cast<int32_t>(Frames.size()); }
    // The frame carrying `label` (compared without case), or -1.
    int32_t FindLabel(const std::string& label) const;
};

}  // namespace flashrt
