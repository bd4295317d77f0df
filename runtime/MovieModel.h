// What the runtime keeps of a movie: just enough to run its timeline, its frame
// scripts and its event sounds. Filled by ReadMovie (MovieReader.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <optional>
#include <vector>

#include "runtime/Characters.h"
#include "runtime/ScriptProgram.h"

namespace flashrt {

// One display-list change of a frame: PlaceObject, PlaceObject2 or a RemoveObject.
// A field left empty keeps what the object at the depth has (or the default for
// a new object).
struct TPlacement {
    enum class TKind : uint8_t { Place, Remove };
    TKind Kind = TKind::Place;
    int32_t Depth = 0;
    // Place without Move puts a new object at the depth; Move changes the object
    // there (replacing its character when one is given).
    bool Move = false;
    std::optional<uint16_t> CharacterId;
    std::optional<TMatrix> Matrix;
    std::optional<TColorTransform> ColorTransform;
    std::optional<uint16_t> Ratio;
    std::optional<uint16_t> ClipDepth;
    std::optional<std::string> Name;
};

struct TFrame {
    // Applied in order when the frame is entered, before its scripts run.
    std::vector<TPlacement> Placements;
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

// A timeline: the frames of the main movie or of a sprite.
struct TTimelineDef {
    std::vector<TFrame> Frames;  // one per ShowFrame

    int32_t TotalFrames() const { return static_cast<int32_t>(Frames.size()); }
    // The frame carrying `label` (compared without case), or -1.
    int32_t FindLabel(const std::string& label) const;
};

struct TSpriteDef : TCharacter, TTimelineDef {
    TSpriteDef() : TCharacter(TCharacterKind::Sprite) {}
};

struct TMovieModel : TTimelineDef {
    // Different for every movie read in this process, so caches keyed by a
    // character's address can tell movies apart.
    uint64_t Serial = 0;
    uint8_t Version = 0;
    bool Compressed = false;
    uint32_t FileLength = 0;                       // as the header states it
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // frame rectangle, twips
    double FrameRate = 12.0;                        // frames per second
    bool HasBackground = false;
    uint32_t BackgroundColor = 0xFFFFFF;            // 0xRRGGBB
    std::map<uint16_t, TSoundClip> Sounds;
    TCharacterDictionary Characters;

    const TCharacter* Character(uint16_t id) const;
};

}  // namespace flashrt
