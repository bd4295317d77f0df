/*
 * Reads and writes the data appended after a projector's own code: a chain of typed blocks, then
 * the movie bytes, then an 8-byte trailer of magic and movie size. FindMovieRegion finds the movie
 * from the trailer at the end of the file. ListBlocks then walks backwards from the movie's first
 * byte, reading each block's type and length words just before the current end. Every read goes
 * through IByteSource and is checked with RegionFits first. The writers lay out the same bytes
 * forwards, so blocks must be appended before AppendMovieAndTrailer for ListBlocks to find them.
 */
#include "app/BlockChain.h"

#include <cstring>
#include <limits>

#include "app/LittleEndian.h"

namespace app {

namespace {

// Fails, leaving `value` unchanged, when the four bytes do not lie inside the source or the read
// itself fails.
bool ReadWord(IByteSource& source, uint64_t offset, uint32_t& value) {
    uint8_t bytes[4];
    if (!RegionFits(offset, 4, source.Size()) || !source.ReadAt(offset, bytes, 4)) return false;
    value = ReadLE(bytes, 4);
    return true;
}

void AppendWord(std::vector<uint8_t>& file, uint32_t value) {
    uint8_t bytes[4];
    WriteLE(bytes, value, 4);
    file.insert(file.end(), bytes, bytes + 4);
}

// A length word holds at most 4294967295, so larger payloads cannot be described.
bool FitsInWord(size_t size) { return static_cast<uint64_t>(size) <= std::numeric_limits<uint32_t>::max(); }

}  // namespace

const char* BlockTypeName(uint32_t type) {
    switch (type) {
        case btSettings: return "settings";
        case btIcon: return "icon";
        case btCursor: return "cursor";
        case btRuntimeCode: return "runtime code";
        case btRuntimeWarning: return "runtime warning";
        case btSplash: return "splash";
        case btExtraRecord: return "extra record";
        default: return "unknown";
    }
}

bool TMemorySource::ReadAt(uint64_t offset, void* destination, size_t count) {
    if (!RegionFits(offset, count, bytes_.size())) return false;
    // An empty span may have a null data pointer, and memcpy must not be given one even for zero
    // bytes.
    if (count != 0) std::memcpy(destination, bytes_.data() + offset, count);
    return true;
}

bool RegionFits(uint64_t offset, uint64_t size, uint64_t fileSize) {
    // Checking offset first keeps fileSize - offset from wrapping, and no offset + size sum can
    // overflow; offset 10, size 5, fileSize 12 gives 5 <= 2, false.
    return offset <= fileSize && size <= fileSize - offset;
}

std::optional<TRegion> FindMovieRegion(IByteSource& source) {
    const uint64_t fileSize = source.Size();
    if (fileSize < kTrailerSize) return std::nullopt;
    const uint64_t trailer = fileSize - kTrailerSize;
    uint32_t magic = 0, movieSize = 0;
    if (!ReadWord(source, trailer, magic) || magic != kMovieTrailerMagic) return std::nullopt;
    // The movie must fit in front of the trailer: a 100-byte file has its trailer at 92, so a
    // movie size of 92 places the movie at offset 0, and 93 is refused.
    if (!ReadWord(source, trailer + 4, movieSize) || movieSize == 0 || movieSize > trailer) return std::nullopt;
    return TRegion{trailer - movieSize, movieSize};
}

std::vector<TBlockRef> ListBlocks(IByteSource& source) {
    std::vector<TBlockRef> blocks;
    const std::optional<TRegion> movie = FindMovieRegion(source);
    if (!movie) return blocks;
    uint64_t end = movie->offset;  // the current block ends here
    uint32_t type = 0, length = 0;
    // The type word sits at end - 8 and the length word at end - 4; the walk stops at the first
    // type word that fails ContinuesChain.
    while (end >= kBlockHeaderSize && ReadWord(source, end - 8, type) && ContinuesChain(type) &&
           ReadWord(source, end - 4, length)) {
        const uint64_t headerStart = end - kBlockHeaderSize;
        if (length > headerStart) break;
        if (length != 0) blocks.push_back({type, {headerStart - length, length}});
        // With the movie at 100 and a length of 20, the header spans 92..100 and the payload
        // 72..92, so the next block ends at 72.
        end = headerStart - length;
    }
    return blocks;
}

bool ReadRegion(IByteSource& source, const TRegion& region, std::vector<uint8_t>& bytes) {
    // On targets with a 32-bit size_t, a region over that limit could not be held in the vector.
    if (!RegionFits(region.offset, region.size, source.Size()) || region.size > std::numeric_limits<size_t>::max())
        return false;
    bytes.resize(static_cast<size_t>(region.size));
    return source.ReadAt(region.offset, bytes.data(), bytes.size());
}

bool AppendBlock(std::vector<uint8_t>& file, uint32_t type, std::span<const uint8_t> payload) {
    if (!FitsInWord(payload.size())) return false;
    file.insert(file.end(), payload.begin(), payload.end());
    // Type and length follow the payload, which puts them just before the next block or the movie,
    // where the backward walk looks for them.
    AppendWord(file, type);
    AppendWord(file, static_cast<uint32_t>(payload.size()));
    return true;
}

bool AppendMovieAndTrailer(std::vector<uint8_t>& file, std::span<const uint8_t> movie) {
    if (!FitsInWord(movie.size())) return false;
    file.insert(file.end(), movie.begin(), movie.end());
    AppendWord(file, kMovieTrailerMagic);
    AppendWord(file, static_cast<uint32_t>(movie.size()));
    return true;
}

}  // namespace app
