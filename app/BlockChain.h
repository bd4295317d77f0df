// The data appended to a projector: a chain of typed blocks, the movie region and
// an 8-byte trailer (magic, movie size). Blocks carry their payload first and
// their type and length words after it, so the chain is walked backwards from the
// movie region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace app {

enum TBlockType : uint32_t {
    btSettings = 0xFA123440,
    btIcon = 0xFA123441,
    btCursor = 0xFA123442,
    btRuntimeCode = 0xFA123443,
    btRuntimeWarning = 0xFA123444,
    btSplash = 0xFA123445,
    btExtraRecord = 0xFA123447,
};

constexpr uint32_t kMovieTrailerMagic = 0xFA123457;
constexpr uint32_t kTrailerSize = 8;
constexpr uint32_t kBlockHeaderSize = 8;  // type word and length word
constexpr size_t kExtraRecordSize = 24;

// A type word continues the chain while it has every bit of the settings type set.
constexpr bool ContinuesChain(uint32_t type) { return (type & btSettings) == btSettings; }

// "settings", "icon", ... or "unknown".
const char* BlockTypeName(uint32_t type);

// A readable, seekable file image: the executable on disk, or bytes in memory.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly `count` bytes at `offset`; false when it cannot.
    virtual bool ReadAt(uint64_t offset, void* destination, size_t count) = 0;
};

class TMemorySource : public IByteSource {
public:
    explicit TMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, void* destination, size_t count) override;

private:
    std::span<const uint8_t> bytes_;
};

struct TRegion {
    uint64_t offset = 0;
    uint64_t size = 0;
    bool operator==(const TRegion&) const = default;
};

struct TBlockRef {
    uint32_t type = 0;
    TRegion payload;
    bool operator==(const TBlockRef&) const = default;
};

// True when [offset, offset + size) lies inside a file of `fileSize` bytes.
bool RegionFits(uint64_t offset, uint64_t size, uint64_t fileSize);

// The movie region named by the trailer. Absent when the file is shorter than the
// trailer, has no trailer magic, or names a movie size of 0 or larger than the
// bytes in front of the trailer.
std::optional<TRegion> FindMovieRegion(IByteSource& source);

// The blocks in the order they are applied: the one nearest the movie region first.
// Without a trailer there is no chain. The walk ends at a type word that does not
// continue the chain and at a length that reaches before the start of the file;
// a block of length 0 is passed over, so every step goes back at least 8 bytes.
std::vector<TBlockRef> ListBlocks(IByteSource& source);

// Reads a region (checked against the source) into `bytes`.
bool ReadRegion(IByteSource& source, const TRegion& region, std::vector<uint8_t>& bytes);

// Writing side, for the conversion tool and tests. Both fail for more than 4 GiB.
bool AppendBlock(std::vector<uint8_t>& file, uint32_t type, std::span<const uint8_t> payload);
bool AppendMovieAndTrailer(std::vector<uint8_t>& file, std::span<const uint8_t> movie);

}  // namespace app
