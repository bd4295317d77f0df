// Finds the action bodies of the corpus movies: every DoAction and DoInitAction,
// at the top level and inside sprites, with the movie's version.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "swf/core/D_Storages.h"
#include "swf/core/D_ZLib2SWF.h"

namespace swf::testing {

struct tActionBody {
    std::string File;
    uint8_t Version = 0;
    uint16_t TagCode = 0;
    std::vector<uint8_t> Bytes;  // the action list alone (a DoInitAction's sprite id is skipped)
};

constexpr uint16_t kDoActionCode = 12;
constexpr uint16_t kDefineSpriteCode = 39;
constexpr uint16_t kDoInitActionCode = 59;

inline void CollectActionBodies(tSWFStream& tags, const std::string& file, uint8_t version,
                                std::vector<tActionBody>& bodies) {
    uint16_t code;
    bool longForm;
    tSWFStream body;
    while (tags.Remaining() >= 2 && tags.ReadTagHeader(code, longForm, body)) {
        if (code == 0) break;
        if (code == kDefineSpriteCode && body.Size() >= 4) {
            body.SetPosition(4);  // sprite id and frame count
            CollectActionBodies(body, file, version, bodies);
        } else if (code == kDoActionCode || (code == kDoInitActionCode && body.Size() >= 2)) {
            const uint32_t skip = code == kDoInitActionCode ? 2 : 0;
            bodies.push_back({file, version, code, std::vector<uint8_t>(body.Memory() + skip, body.Memory() + body.Size())});
        }
    }
}

// The movie's bytes, inflated when it is compressed; empty when it is no movie.
inline bool LoadMovie(const std::filesystem::path& path, tSWFStream& movie, uint8_t& version) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8 || (bytes[0] != 'F' && bytes[0] != 'C') || bytes[1] != 'W' || bytes[2] != 'S') return false;
    movie.SetSize(0);
    movie.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    version = static_cast<uint8_t>(bytes[3]);
    movie.SetPosition(4);
    const uint32_t fileLength = movie.U32();
    if (bytes[0] == 'C' && (fileLength < 8 || !DecompressTail(movie, movie.Size() - 8, fileLength - 8))) return false;
    movie.SetPosition(8);
    const uint32_t rectBits = movie.UB(5);
    for (int i = 0; i < 4; ++i) movie.UB(rectBits);
    movie.Align();
    movie.U16();  // frame rate
    movie.U16();  // frame count
    return movie.IsOK();
}

inline std::vector<tActionBody> CorpusActionBodies(const std::filesystem::path& corpus) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (entry.is_regular_file() && entry.path().extension() == ".swf") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<tActionBody> bodies;
    for (const auto& path : files) {
        tSWFStream movie;
        uint8_t version;
        if (!LoadMovie(path, movie, version)) continue;
        CollectActionBodies(movie, std::filesystem::relative(path, corpus).string(), version, bodies);
    }
    return bodies;
}

}  // namespace swf::testing
