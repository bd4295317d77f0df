/*
 * Finds the byte range of a source that holds a movie, then reads its header with the SWF library.
 * LocateMovie looks for a projector trailer in the last 8 bytes and falls back to the whole
 * source. ReadMovieInformation copies that range into memory, writes it into a library stream,
 * rewinds the stream and reads the document. It then copies the header fields and, on request, the
 * definition counts. TMemorySource lets a byte span serve as a source.
 */
#include "flashhost/MovieInformation.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "swf/core/SWF.h"
#include "swf/core/SWFTable.h"

namespace movieinfo {

namespace {

uint32_t LittleEndian32(const uint8_t* bytes) {
    // Example: the bytes 56 34 12 FA give 0xFA123456.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void CopyHeader(const swf::tSWF& document, uint32_t size, TMovieInformation& information) {
    const swf::tHeaderItem& header = *document.Header();
    information.Compressed = header.Compressed();
    information.FlashVersion = header.Version();
    information.FPS = header.FrameRate();
    information.XMin = header.FrameRect()->Xmin();
    information.YMin = header.FrameRect()->Ymin();
    information.XMax = header.FrameRect()->Xmax();
    information.YMax = header.FrameRect()->Ymax();
    // The size is the region length, so a projector reports only its embedded movie.
    information.Size = size;
}

}  // namespace

bool TMemorySource::ReadAt(uint64_t offset, std::span<uint8_t> into) {
    // Compares against the remaining bytes instead of summing, so offset plus length cannot wrap.
    // Example: with size 10, offset 8 and length 3, the request fails because 3 > 2. An empty read
    // at offset == size succeeds.
    if (offset > bytes_.size() || into.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), into.size(), into.begin());
    return true;
}

std::optional<TMovieRegion> LocateMovie(TMovieSource& source) {
    const uint64_t size = source.Size();
    // TMovieRegion::Length is 32 bits, so a larger source cannot be described.
    if (size > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    const TMovieRegion whole{0, static_cast<uint32_t>(size), false};
    // A source shorter than 8 bytes cannot hold a trailer.
    if (size < kTrailerSize) return whole;
    uint8_t trailer[kTrailerSize];
    if (!source.ReadAt(size - kTrailerSize, trailer)) return std::nullopt;
    const uint32_t length = LittleEndian32(trailer + 4);
    // Example: with size 1000 and a length of 900, the movie starts at 92 and ends right before
    // the trailer. A length above 992 would start before byte 0, so the whole source is used.
    if (LittleEndian32(trailer) != kProjectorMagic || length == 0 || length > size - kTrailerSize) return whole;
    return TMovieRegion{size - kTrailerSize - length, length, true};
}

bool ReadMovieInformation(TMovieSource& source, TMovieInformation& information, TMovieStatistics* statistics) {
    const std::optional<TMovieRegion> region = LocateMovie(source);
    if (!region) return false;
    std::vector<uint8_t> bytes;
    try {
        // A length near 4 GiB may not be allocatable; that case becomes false instead of an
        // exception.
        bytes.resize(region->Length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!source.ReadAt(region->Offset, bytes)) return false;

    swf::tSWFStream stream;
    if (!stream.WriteBytes(bytes.data(), region->Length)) return false;
    bytes = {};
    // Rewound after writing so Read starts at the movie's first byte.
    stream.SetPosition(0);
    swf::tSWF document(nullptr, swf::kAnyStyle);
    document.Read(stream);  // a movie it cannot read leaves the header's defaults where it stopped
    CopyHeader(document, region->Length, information);
    // The counts come from the document's tags, so they cover whatever the read reached.
    if (statistics) *statistics = swf::tSWFTable(document.Tags()).HostCounts();
    return true;
}

}  // namespace movieinfo
