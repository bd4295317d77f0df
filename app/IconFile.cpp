/*
 * Parses .ico and .cur directories into TIconImage entries whose spans point into the caller's
 * buffer, so those spans are valid only while that buffer lives. ReadImageDirectory does the
 * parsing for both kinds. ImageFileProblem compares its result with the declared count to spot
 * dropped entries, then checks each image's data. ChooseIconImage ranks the parsed images by
 * width.
 */
#include "app/IconFile.h"

#include <algorithm>
#include <iterator>

#include "app/BlockChain.h"
#include "app/LittleEndian.h"

namespace app {

namespace {

// The directory holds a reserved word, a type word and an image count; each entry gives width and
// height bytes, a bit count at +6, a byte count at +8 and a data offset at +12.
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A size byte cannot hold 256, so the file stores 0 for it.
uint32_t Dimension(uint8_t stored) { return stored == 0 ? 256 : stored; }

bool HasDirectoryHeader(std::span<const uint8_t> file, TImageFileKind kind) {
    return file.size() >= kDirectorySize && ReadLE(file.data(), 2) == 0 &&
           ReadLE(file.data() + 2, 2) == static_cast<uint16_t>(kind);
}

// A DIB starts with the size of its header (40 or more, as later versions grew it)
// and has one plane; a PNG picture with its signature.
bool IsImageData(std::span<const uint8_t> data) {
    if (data.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), data.data()))
        return true;
    return data.size() >= kBitmapHeaderSize && ReadLE(data.data(), 4) >= kBitmapHeaderSize &&
           ReadLE(data.data() + 12, 2) == 1;
}

std::vector<TIconImage> ReadImageDirectory(std::span<const uint8_t> file, TImageFileKind kind) {
    std::vector<TIconImage> images;
    if (!HasDirectoryHeader(file, kind)) return images;
    const uint32_t count = ReadLE(file.data() + 4, 2);
    for (uint32_t i = 0; i < count; ++i) {
        // size_t{i} keeps the product wide; the count is at most 65535, so the largest entry
        // offset is 6 + 65534 * 16.
        const size_t entry = kDirectorySize + size_t{i} * kEntrySize;
        // Entries lie in sequence, so once one runs past the file every later one does too.
        if (!RegionFits(entry, kEntrySize, file.size())) break;
        const uint8_t* at = file.data() + entry;
        const uint32_t bytes = ReadLE(at + 8, 4);
        const uint32_t offset = ReadLE(at + 12, 4);
        // Only this entry is dropped; ImageFileProblem notices through the count mismatch.
        if (bytes == 0 || !RegionFits(offset, bytes, file.size())) continue;
        const auto bitCount = static_cast<uint16_t>(kind == TImageFileKind::Icon ? ReadLE(at + 6, 2) : 0);
        images.push_back({Dimension(at[0]), Dimension(at[1]), bitCount, file.subspan(offset, bytes)});
    }
    return images;
}

// Orders candidates for `size`: exact fits, then larger ones by ascending size,
// then smaller ones by descending size; deeper colour breaks ties.
bool Better(const TIconImage& a, const TIconImage& b, uint32_t size) {
    // For size 32: width 32 ranks 0, 48 ranks 48, 64 ranks 64, 16 ranks 2^20 | 16 and 24 ranks
    // 2^20 | 8, so 24 beats 16. Widths are at most 256, so no larger image reaches 2^20.
    auto rank = [size](const TIconImage& i) {
        // Only the width is compared; height plays no part.
        if (i.width == size) return int64_t{0};
        if (i.width > size) return int64_t{i.width};
        return int64_t{1} << 20 | (int64_t{size} - i.width);
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.bitCount > b.bitCount;
}

}  // namespace

std::vector<TIconImage> ReadIconDirectory(std::span<const uint8_t> file) {
    return ReadImageDirectory(file, TImageFileKind::Icon);
}

std::vector<TIconImage> ReadCursorDirectory(std::span<const uint8_t> file) {
    return ReadImageDirectory(file, TImageFileKind::Cursor);
}

std::string ImageFileProblem(std::span<const uint8_t> file, TImageFileKind kind) {
    const char* const name = kind == TImageFileKind::Icon ? "icon" : "cursor";
    if (!HasDirectoryHeader(file, kind))
        return kind == TImageFileKind::Icon ? "not an icon file (no .ico header)" : "not a cursor file (no .cur header)";
    // Read again here because ReadImageDirectory reports only the entries that survive.
    const uint32_t declared = ReadLE(file.data() + 4, 2);
    const std::vector<TIconImage> images = ReadImageDirectory(file, kind);
    if (declared == 0) return std::string("the ") + name + " file holds no image";
    // Entries that were dropped or that lie past the end of the file make the list shorter than
    // the declared count.
    if (images.size() != declared) return std::string("an image of the ") + name + " file lies outside the file";
    for (const TIconImage& image : images)
        if (!IsImageData(image.data))
            return std::string("an image of the ") + name + " file is neither a bitmap nor a PNG picture";
    return {};
}

std::optional<TIconImage> ChooseIconImage(const std::vector<TIconImage>& images, uint32_t size) {
    const TIconImage* best = nullptr;
    for (const TIconImage& image : images)
        if (best == nullptr || Better(image, *best, size)) best = &image;
    if (best == nullptr) return std::nullopt;
    return *best;
}

}  // namespace app
