// Inputs of the document benchmarks, all made at run time and never stored:
//  - a real movie: every top-level tag of the corpus movies of versions 6 to 8, in
//    corpus order, under one version-8 header (those versions share every record
//    layout that depends on the version), repeated or cut at a tag boundary to any size;
//  - the corpus itself, each movie as it stands;
//  - a synthetic movie of well-formed tags with a mix like real animations.
// Each movie comes uncompressed and compressed (deflate level 9, as the library writes).
#pragma once

#include <malloc.h>
#include <zlib.h>

#if SWF_WITH_MIMALLOC
#include <mimalloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "swf/core/D_Storages.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/I_Header.h"

namespace swf::bench {

using Bytes = std::vector<uint8_t>;

// The part of a movie after signature, version and length: what is compressed and
// what throughput is counted on.
constexpr uint32_t kBodyOffset = 8;

struct Movie {
    Bytes Plain;       // "FWS"
    Bytes Compressed;  // "CWS"
    uint64_t BodyBytes() const { return Plain.size() - kBodyOffset; }
};

// Bytes in use on the heap: with mimalloc, the blocks in use on this thread's heap,
// each at its size class (mimalloc serves malloc and operator new); otherwise the C
// heap's small blocks and mapped large ones.
inline uint64_t HeapInUse() {
#if SWF_WITH_MIMALLOC
    uint64_t total = 0;
    const auto countArea = [](const mi_heap_t*, const mi_heap_area_t* area, void*, size_t, void* sum) {
        if (area != nullptr) *static_cast<uint64_t*>(sum) += area->used * area->block_size;
        return true;
    };
    mi_heap_visit_blocks(mi_heap_get_default(), false, countArea, &total);
    return total;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

inline void PutU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(Bytes& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

inline Bytes Deflate(const uint8_t* data, size_t size) {
    uLongf length = compressBound(size);
    Bytes out(length);
    compress2(out.data(), &length, data, size, 9);
    out.resize(length);
    return out;
}

// Header of an uncompressed movie: 550 x 400 pixels at 24 frames per second.
inline Bytes PlainHeader(uint8_t version, uint32_t frames) {
    Bytes out = {'F', 'W', 'S', version, 0, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 24};
    PutU16(out, std::min<uint32_t>(frames, 0xFFFF));
    return out;
}

// Fills in the length of a complete uncompressed movie and makes its compressed twin.
inline Movie Finish(Bytes plain) {
    const auto length = static_cast<uint32_t>(plain.size());
    for (int i = 0; i < 4; ++i) plain[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    Movie movie;
    movie.Compressed.assign(plain.begin(), plain.begin() + kBodyOffset);
    movie.Compressed[0] = 'C';
    const Bytes body = Deflate(plain.data() + kBodyOffset, plain.size() - kBodyOffset);
    movie.Compressed.insert(movie.Compressed.end(), body.begin(), body.end());
    movie.Plain = std::move(plain);
    return movie;
}

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The corpus movies, in a stable order.
inline std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(SWF_CORPUS_DIR, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".swf") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A movie file in uncompressed form, as the library's header leaves it after reading;
// `tagsAt` is the offset of the first tag. False when the header cannot be read.
inline bool Uncompress(const Bytes& file, Bytes& plain, uint8_t& version, uint32_t& tagsAt) {
    tSWFStream stream;
    stream.WriteBytes(file.data(), static_cast<uint32_t>(file.size()));
    stream.SetPosition(0);
    tHeaderItem header(nullptr, kAnyStyle);
    const bool ok = header.Read(stream);
    Debugger().Clear();
    if (!ok) return false;
    plain.assign(stream.Memory(), stream.Memory() + stream.Size());
    plain[0] = 'F';
    version = header.Version();
    tagsAt = stream.Position() + 2;  // after the frame count
    return true;
}

// Code and whole size (header included) of the tag record at `at`; false when it
// does not fit in the bytes.
inline bool TagAt(const Bytes& bytes, uint64_t at, uint32_t& code, uint64_t& size) {
    if (at + 2 > bytes.size()) return false;
    const uint32_t head = bytes[at] | bytes[at + 1] << 8;
    code = head >> 6;
    uint64_t length = head & 0x3F;
    uint32_t headerSize = 2;
    if (length == 0x3F) {
        if (at + 6 > bytes.size()) return false;
        length = bytes[at + 2] | bytes[at + 3] << 8 | bytes[at + 4] << 16 | static_cast<uint32_t>(bytes[at + 5]) << 24;
        headerSize = 6;
    }
    size = headerSize + length;
    return at + size <= bytes.size();
}

// Appends the top-level tags from `at` up to the End tag or the last whole tag.
inline void AppendTags(const Bytes& plain, uint64_t at, Bytes& tags, uint32_t& frames) {
    uint32_t code = 0;
    uint64_t size = 0;
    while (TagAt(plain, at, code, size) && code != 0) {
        if (code == 1) ++frames;
        tags.insert(tags.end(), plain.begin() + static_cast<std::ptrdiff_t>(at),
                    plain.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
}

// Tags of the version 6 to 8 corpus movies, and the frames among them.
struct CorpusTags {
    Bytes Tags;
    uint32_t Frames = 0;
};

inline const CorpusTags& RealTags() {
    static const CorpusTags tags = [] {
        CorpusTags all;
        for (const auto& path : CorpusFiles()) {
            if (path.string().find("/hostile/") != std::string::npos) continue;
            Bytes plain;
            uint8_t version = 0;
            uint32_t tagsAt = 0;
            if (!Uncompress(ReadFile(path), plain, version, tagsAt) || version < 6 || version > 8) continue;
            AppendTags(plain, tagsAt, all.Tags, all.Frames);
        }
        return all;
    }();
    return tags;
}

// The real movie with about `size` bytes of tags (the corpus tags once, when `size` is
// 0): the corpus tags as often as they fit, the last pass cut at a tag boundary.
inline Movie RealMovie(uint64_t size = 0) {
    const Bytes& source = RealTags().Tags;
    const uint64_t target = size == 0 ? source.size() : size;
    Bytes tags;
    tags.reserve(target + 64);
    uint32_t frames = 0;
    while (tags.size() < target && !source.empty()) {
        uint32_t code = 0;
        uint64_t tagSize = 0;
        for (uint64_t at = 0; tags.size() < target && TagAt(source, at, code, tagSize); at += tagSize) {
            if (code == 1) ++frames;
            tags.insert(tags.end(), source.begin() + static_cast<std::ptrdiff_t>(at),
                        source.begin() + static_cast<std::ptrdiff_t>(at + tagSize));
        }
    }
    Bytes plain = PlainHeader(8, frames);
    plain.insert(plain.end(), tags.begin(), tags.end());
    PutU16(plain, 0);  // End
    return Finish(std::move(plain));
}

inline std::vector<Movie> CorpusMovies() {
    std::vector<Movie> movies;
    for (const auto& path : CorpusFiles()) {
        Bytes plain;
        uint8_t version = 0;
        uint32_t tagsAt = 0;
        if (Uncompress(ReadFile(path), plain, version, tagsAt)) movies.push_back(Finish(std::move(plain)));
    }
    return movies;
}

// --- synthetic movie ----------------------------------------------------------

class SyntheticWriter {
public:
    explicit SyntheticWriter(uint32_t seed) : random_(seed) {}

    uint32_t Between(uint32_t low, uint32_t high) { return low + random_() % (high - low + 1); }

    void Tag(Bytes& out, uint16_t code, const Bytes& body) {
        const bool longForm = body.size() > 62;
        PutU16(out, static_cast<uint32_t>(code) << 6 | (longForm ? 63 : body.size()));
        if (longForm) PutU32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }

    // DefineShape3: one solid fill, one line style, a closed run of straight and curved edges.
    Bytes Shape(uint16_t id) {
        tSWFStream s;
        s.WriteU16(id);
        WriteRect(s, 0, 4000, 0, 4000);
        s.WriteU8(1);
        s.WriteU8(0x00);
        s.WriteU32(random_());
        s.WriteU8(1);
        s.WriteU16(20);
        s.WriteU32(random_());
        s.WriteUB(1, 4);  // fill bits
        s.WriteUB(1, 4);  // line bits
        s.WriteUB(0x0B, 6);  // style change: line style, fill style 1, move to
        s.WriteUB(14, 5);
        s.WriteSB(static_cast<int32_t>(Between(0, 4000)), 14);
        s.WriteSB(static_cast<int32_t>(Between(0, 4000)), 14);
        s.WriteUB(1, 1);
        s.WriteUB(1, 1);
        for (uint32_t edges = Between(4, 180); edges > 0; --edges) {
            const int32_t dx = static_cast<int32_t>(Between(0, 400)) - 200;
            const int32_t dy = static_cast<int32_t>(Between(0, 400)) - 200;
            if (random_() % 2 == 0) {
                s.WriteUB(0x3, 2);
                s.WriteUB(10 - 2, 4);
                s.WriteUB(1, 1);  // general line
                s.WriteSB(dx, 10);
                s.WriteSB(dy, 10);
            } else {
                s.WriteUB(0x2, 2);
                s.WriteUB(10 - 2, 4);
                for (int32_t v : {dx / 2, dy / 2, dx - dx / 2, dy - dy / 2}) s.WriteSB(v, 10);
            }
        }
        s.WriteUB(0, 6);  // end of shape
        s.Align();
        return Take(s);
    }

    // DefineBitsLossless2 with 32-bit pixels in short runs of a few colours.
    Bytes Bitmap(uint16_t id) {
        const uint32_t width = Between(16, 200), height = Between(16, 200);
        Bytes pixels;
        while (pixels.size() < width * height * 4) {
            const uint32_t colour = 0xFF000000u | (random_() % 6) * 0x2A1F0Bu;
            for (uint32_t run = Between(1, 12); run > 0; --run) PutU32(pixels, colour);
        }
        pixels.resize(width * height * 4);
        Bytes body;
        PutU16(body, id);
        body.push_back(5);
        PutU16(body, width);
        PutU16(body, height);
        const Bytes packed = Deflate(pixels.data(), pixels.size());
        body.insert(body.end(), packed.begin(), packed.end());
        return body;
    }

    // PlaceObject2 moving a depth to a new position.
    Bytes Place(uint16_t depth, uint16_t id, bool first) {
        tSWFStream s;
        s.WriteU8(first ? 0x06 : 0x05);
        s.WriteU16(depth);
        if (first) s.WriteU16(id);
        s.WriteUB(0, 1);
        s.WriteUB(0, 1);
        s.WriteUB(15, 5);
        s.WriteSB(static_cast<int32_t>(Between(0, 10000)), 15);
        s.WriteSB(static_cast<int32_t>(Between(0, 8000)), 15);
        s.Align();
        return Take(s);
    }

    // DoAction: a few assignments of pushed strings and numbers, a call and a stop.
    Bytes Script() {
        Bytes body;
        for (uint32_t n = Between(1, 12); n > 0; --n) {
            std::string name = "v";
            name += std::to_string(random_() % 100);
            Bytes push = {0};
            push.insert(push.end(), name.begin(), name.end());
            push.push_back(0);
            push.push_back(7);  // integer
            PutU32(push, random_());
            body.push_back(0x96);
            PutU16(body, static_cast<uint32_t>(push.size()));
            body.insert(body.end(), push.begin(), push.end());
            body.push_back(0x1D);  // SetVariable
        }
        body.push_back(0x07);  // Stop
        body.push_back(0x00);
        return body;
    }

    Bytes Sound() {
        Bytes body(Between(300, 1500));
        for (auto& byte : body) byte = static_cast<uint8_t>(random_());
        return body;
    }

private:
    void WriteRect(tSWFStream& s, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        s.WriteUB(14, 5);
        for (int32_t v : {x0, x1, y0, y1}) s.WriteSB(v, 14);
        s.Align();
    }

    static Bytes Take(const tSWFStream& s) { return Bytes(s.Memory(), s.Memory() + s.Size()); }

    std::mt19937 random_;
};

// About `size` bytes of frames: placements, scripts and sound blocks in every frame,
// new shapes in some and bitmaps in a few.
inline Movie SyntheticMovie(uint64_t size) {
    SyntheticWriter w(7);
    Bytes tags;
    uint32_t frames = 0;
    uint16_t nextId = 1;
    w.Tag(tags, 9, {0xFF, 0xFF, 0xFF});
    while (tags.size() < size && frames < 0xFFFF) {
        if (w.Between(0, 7) == 0) w.Tag(tags, 32, w.Shape(nextId++));
        if (w.Between(0, 39) == 0) w.Tag(tags, 36, w.Bitmap(nextId++));
        for (uint32_t i = w.Between(1, 4); i > 0; --i) {
            const uint16_t depth = static_cast<uint16_t>(w.Between(1, 40));
            w.Tag(tags, 26, w.Place(depth, static_cast<uint16_t>(w.Between(1, nextId)), frames == 0));
        }
        if (w.Between(0, 2) == 0) w.Tag(tags, 12, w.Script());
        w.Tag(tags, 19, w.Sound());
        w.Tag(tags, 1, {});
        ++frames;
    }
    Bytes plain = PlainHeader(8, frames);
    plain.insert(plain.end(), tags.begin(), tags.end());
    PutU16(plain, 0);
    return Finish(std::move(plain));
}

}  // namespace swf::bench
