#include "app/IconFile.h"

#include "app/BlockChain.h"
#include "app/LittleEndian.h"

namespace app {

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint16_t kIconResourceType = 1;

uint32_t Dimension(uint8_t stored) { return stored == 0 ? 256 : stored; }

// Orders candidates for `size`: exact fits, then larger ones by ascending size,
// then smaller ones by descending size; deeper colour breaks ties.
bool Better(const TIconImage& a, const TIconImage& b, uint32_t size) {
    auto rank = [size](const TIconImage& i) {
        if (i.width == size) return int64_t{0};
        if (i.width > size) return int64_t{i.width};
        return int64_t{1} << 20 | (int64_t{size} - i.width);
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.bitCount > b.bitCount;
}

}  // namespace

std::vector<TIconImage> ReadIconDirectory(std::span<const uint8_t> file) {
    std::vector<TIconImage> images;
    if (file.size() < kDirectorySize || ReadLE(file.data(), 2) != 0 || ReadLE(file.data() + 2, 2) != kIconResourceType)
        return images;
    const uint32_t count = ReadLE(file.data() + 4, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kDirectorySize + size_t{i} * kEntrySize;
        if (!RegionFits(entry, kEntrySize, file.size())) break;
        const uint8_t* at = file.data() + entry;
        const uint32_t bytes = ReadLE(at + 8, 4);
        const uint32_t offset = ReadLE(at + 12, 4);
        if (bytes == 0 || !RegionFits(offset, bytes, file.size())) continue;
        images.push_back({Dimension(at[0]), Dimension(at[1]), static_cast<uint16_t>(ReadLE(at + 6, 2)),
                          file.subspan(offset, bytes)});
    }
    return images;
}

std::optional<TIconImage> ChooseIconImage(const std::vector<TIconImage>& images, uint32_t size) {
    const TIconImage* best = nullptr;
    for (const TIconImage& image : images)
        if (best == nullptr || Better(image, *best, size)) best = &image;
    if (best == nullptr) return std::nullopt;
    return *best;
}

}  // namespace app
