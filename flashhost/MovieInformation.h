// Movie information a Flash control shows about the movie it was given: header values read with
// the SWF library and, when asked, the counts of the movie's definitions. A projector file (a
// player program followed by a movie and an 8-byte trailer) is read from its embedded movie only.
// Portable: the sources it reads are abstract.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace movieinfo {

// Ends a standalone projector: the magic, then the embedded movie's length, both little-endian.
inline constexpr uint32_t kProjectorMagic = 0xFA123456;
inline constexpr uint64_t kTrailerSize = 8;

// A source of movie bytes: a file or a stream.
class TMovieSource {
public:
    virtual ~TMovieSource() = default;
    virtual uint64_t Size() = 0;
    // Fills `into` from `offset`; false when the source cannot give all of it.
    virtual bool ReadAt(uint64_t offset, std::span<uint8_t> into) = 0;
};

class TMemorySource final : public TMovieSource {
public:
    explicit TMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, std::span<uint8_t> into) override;

private:
    std::span<const uint8_t> bytes_;
};

struct TMovieRegion {
    uint64_t Offset = 0;
    uint32_t Length = 0;
    bool FromTrailer = false;  // found through a projector trailer
};

// Where the movie lies: behind a projector trailer when the source ends with one whose length
// is at least 1 and leaves room for the trailer; otherwise the whole source. Nothing when the
// source cannot be read or is too large for a movie (4 GiB or more).
std::optional<TMovieRegion> LocateMovie(TMovieSource& source);

// The ten definition counts, in the order the control keeps them: shapes, morph shapes, fonts,
// a spare count (always 0), bitmaps, sounds, videos, texts, buttons, sprites.
using TMovieStatistics = std::array<int32_t, 10>;

struct TMovieInformation {
    bool Compressed = false;
    uint8_t FlashVersion = 0;
    float FPS = 0;
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // twips
    uint32_t Size = 0;                               // bytes of the movie
    // Pixels, truncated toward zero.
    int32_t Width() const { return TwipsToPixels(XMax, XMin); }
    int32_t Height() const { return TwipsToPixels(YMax, YMin); }
    static int32_t TwipsToPixels(int32_t high, int32_t low) {
        return static_cast<int32_t>((static_cast<int64_t>(high) - low) / 20);
    }
};

// Reads the movie of `source` with the SWF library. A movie the library cannot read still gives
// what its header holds (the library's defaults for the fields it did not reach); the counts are
// computed only when `statistics` is given. False, and nothing written, when the source's bytes
// cannot be read.
bool ReadMovieInformation(TMovieSource& source, TMovieInformation& information, TMovieStatistics* statistics);

}  // namespace movieinfo
