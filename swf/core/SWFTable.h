// tSWFTable: what a movie defines and how its parts refer to each other, from one
// pass over a parsed tag list. It holds pointers only; the tags stay owned by the list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/core/I_Tags.h"

namespace swf {

using tTagRefs = std::vector<tTag*>;

class tSWFTable : public tObject {
public:
    static constexpr const char* kClassName = "tSWFTable";
    const char* ClassName() const override { return kClassName; }

    // The counts a host shows, in its order: shapes, morph shapes, fonts, an always
    // empty spare list, bitmaps, sounds, videos, texts, buttons, sprites.
    static constexpr int32_t kHostCountCount = 10;
    using tHostCounts = std::array<int32_t, kHostCountCount>;
    static const std::array<const char*, kHostCountCount>& HostCountNames();

    explicit tSWFTable(tTagsItem* tags);
    tSWFTable(const tSWFTable&) = delete;
    tSWFTable& operator=(const tSWFTable&) = delete;

    // Scans the tags again; a list given replaces the one scanned before.
    void Rebuild(tTagsItem* tags = nullptr);
    // Notes that `tag` relates to character `id`; each tag once per identifier.
    void AddReference(uint16_t id, tTag* tag);

    uint32_t BackgroundColor() const { return backgroundColor_; }
    int32_t JPEGTablesIndex() const { return jpegTablesIndex_; }
    uint32_t VideoStreamId() const { return videoStreamId_; }
    bool HasSoundStream() const { return hasSoundStream_; }
    tTagsItem* Tags() const { return tags_; }

    // Defining tag per identifier; null where none. One slot past the largest identifier.
    const tTagRefs& Characters() const { return characters_; }
    // Related tags per identifier; null where nothing refers to it.
    const std::vector<std::unique_ptr<tTagRefs>>& References() const { return references_; }
    const tTagRefs* ReferencesOf(uint16_t id) const;

    const tTagRefs& Shapes() const { return shapes_; }
    const tTagRefs& MorphShapes() const { return morphShapes_; }
    const tTagRefs& Buttons() const { return buttons_; }
    const tTagRefs& Bitmaps() const { return bitmaps_; }
    const tTagRefs& Sounds() const { return sounds_; }
    const tTagRefs& Videos() const { return videos_; }
    const tTagRefs& Fonts() const { return fonts_; }
    const tTagRefs& Texts() const { return texts_; }
    const tTagRefs& Sprites() const { return sprites_; }
    tHostCounts HostCounts() const;

private:
    void Clear();
    void Scan(int32_t index, tTag& tag);
    void Register(uint16_t id, tTag& tag);
    tTag* Character(uint16_t id) const { return characters_[id]; }
    // Both directions between a character and a character it uses.
    void Link(uint16_t user, tTag& userTag, uint16_t used);
    void ScanShape(tTag& tag);
    void ScanMorphShape(tTag& tag);
    void ScanButton(tTag& tag);
    void ScanText(tTag& tag);
    void ScanButtonSound(tTag& tag);
    void ScanSprite(tTag& tag);

    uint32_t backgroundColor_ = 0;
    int32_t jpegTablesIndex_ = -1;
    uint32_t videoStreamId_ = 0;
    bool hasSoundStream_ = false;
    tTagsItem* tags_;
    tTagRefs characters_;
    uint16_t largestId_ = 0;
    tTagRefs shapes_, morphShapes_, buttons_, bitmaps_, sounds_, videos_;
    tTagRefs fonts_, texts_, sprites_;
    std::vector<std::unique_ptr<tTagRefs>> references_;
};

}  // namespace swf
