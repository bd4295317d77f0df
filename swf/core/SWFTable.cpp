/*
 * Indexes a tag list by character id. Rebuild scans every top-level tag once and records the
 * defining tag of each id, per-category tag lists, and per-id lists of related tags, plus single
 * values such as the background color, the JPEGTables position and the video stream id. Ids come
 * from each tag's typed accessor or, for raw tags, from its first two body bytes. Link records a
 * use in both directions, while button records, font infos, button cxforms, init actions and video
 * frames add to one list only. Inside sprites only sound stream tags are collected.
 */
#include "swf/core/SWFTable.h"

#include <algorithm>
#include <optional>

#include "swf/tags/T_DefineButton.h"
#include "swf/tags/T_DefineButtonCxform.h"
#include "swf/tags/T_DefineButtonSound.h"
#include "swf/tags/T_DefineEditText.h"
#include "swf/tags/T_DefineFont.h"
#include "swf/tags/T_DefineFontInfo.h"
#include "swf/tags/T_DefineMorphShape.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_DefineSound.h"
#include "swf/tags/T_DefineSprite.h"
#include "swf/tags/T_DefineText.h"
#include "swf/tags/T_DefineVideoStream.h"
#include "swf/tags/T_DoAction.h"
#include "swf/tags/T_SetBackgroundColor.h"
#include "swf/tags/T_VideoFrame.h"
#include "swf/tags/I_Pictures.h"

namespace swf {

namespace {

// One slot for every possible uint16_t id, so Register can index characters_ directly during a
// scan.
constexpr size_t kIdSlots = 65536;
// Tags with higher codes are not scanned.
constexpr uint16_t kLastScannedCode = 62;

enum : uint16_t {
    kDefineShape = 2, kDefineBits = 6, kDefineButton = 7, kJPEGTables = 8, kSetBackgroundColor = 9,
    kDefineFont = 10, kDefineText = 11, kDefineFontInfo = 13, kDefineSound = 14, kDefineButtonSound = 17,
    kSoundStreamHead = 18, kSoundStreamBlock = 19, kDefineBitsLossless = 20, kDefineBitsJPEG2 = 21,
    kDefineShape2 = 22, kDefineButtonCxform = 23, kDefineShape3 = 32, kDefineText2 = 33, kDefineButton2 = 34,
    kDefineBitsJPEG3 = 35, kDefineBitsLossless2 = 36, kDefineEditText = 37, kDefineSprite = 39,
    kSoundStreamHead2 = 45, kDefineMorphShape = 46, kDefineFont2 = 48, kDoInitAction = 59,
    kDefineVideoStream = 60, kVideoFrame = 61, kDefineFontInfo2 = 62,
};

template <class T>
const T* As(const tTag& tag) { return dynamic_cast<const T*>(&tag); }

// The identifier every tag scanned here starts its body with: the character it
// defines, or the one it belongs to. A tag held raw still has it in its first bytes.
std::optional<uint16_t> LeadingId(const tTag& tag) {
    if (auto* t = As<tShapeTag>(tag)) return t->ShapeId();
    if (auto* t = As<tDefineMorphShapeTag>(tag)) return t->CharacterId();
    if (auto* t = As<tDefinePicture>(tag)) return t->CharacterId();
    if (auto* t = As<tButtonTag>(tag)) return t->ButtonId();
    if (auto* t = As<tDefineFont>(tag)) return t->FontId();
    if (auto* t = As<tText>(tag)) return t->CharacterId();
    if (auto* t = As<tFontInfoTag>(tag)) return t->FontId();
    if (auto* t = As<tDefineSoundTag>(tag)) return t->SoundId();
    if (auto* t = As<tDefineButtonSoundTag>(tag)) return t->ButtonId();
    if (auto* t = As<tDefineButtonCXFormTag>(tag)) return t->ButtonId();
    if (auto* t = As<tDefineSpriteTag>(tag)) return t->SpriteId();
    if (auto* t = As<tDoInitActionsTag>(tag)) return t->SpriteId();
    if (auto* t = As<tDefineVideoStreamTag>(tag)) return t->CharacterId();
    if (auto* t = As<tVideoFrameTag>(tag)) return t->StreamId();
    if (auto* raw = As<tUnKnownTag>(tag)) {
        const tSWFStream& body = raw->Dump().StoredData();
        if (body.Size() >= 2) return static_cast<uint16_t>(body.Memory()[0] | body.Memory()[1] << 8);
    }
    return std::nullopt;
}

bool IsSoundStreamCode(uint16_t code) {
    return code == kSoundStreamHead || code == kSoundStreamHead2 || code == kSoundStreamBlock;
}

// Calls `visit` with every bitmap fill among the styles and the new styles of the records.
template <class Visit>
void ForEachBitmapFill(const tFillStyleArrayItem& styles, Visit&& visit) {
    for (int32_t i = 0; i < styles.Count(); ++i) {
        if (auto* fill = dynamic_cast<const tFillBitMapItem*>(&styles.Style(i)->Fill())) visit(fill->BitmapId());
    }
}

template <class Visit>
void ForEachNewBitmapFill(const tShapeItem& records, Visit&& visit) {
    // Style-change records can bring new fill styles, and their bitmap fills are visited as well.
    for (int32_t i = 0; i < records.Count(); ++i) {
        const auto* change = records.ItemAs<tStyleChangeRecordItem>(i);
        if (change != nullptr && change->NewFillStyles() != nullptr) ForEachBitmapFill(*change->NewFillStyles(), visit);
    }
}

}  // namespace

// The names follow the order of the lists in HostCounts, including the spare slot.
const std::array<const char*, tSWFTable::kHostCountCount>& tSWFTable::HostCountNames() {
    static const std::array<const char*, kHostCountCount> names = {
        "Shapes", "MorphShapes", "Fonts", "spare", "Bitmaps", "Sounds", "Videos", "Texts", "Buttons", "Sprites"};
    return names;
}

tSWFTable::tSWFTable(tTagsItem* tags) : tags_(tags) { Rebuild(); }

// Null for ids past the table and for ids that nothing refers to.
const tTagRefs* tSWFTable::ReferencesOf(uint16_t id) const {
    return id < references_.size() ? references_[id].get() : nullptr;
}

tSWFTable::tHostCounts tSWFTable::HostCounts() const {
    static const tTagRefs kNothing;  // the host's spare category: no tag belongs to it
    const tTagRefs* lists[kHostCountCount] = {&shapes_, &morphShapes_, &fonts_,  &kNothing, &bitmaps_,
                                              &sounds_, &videos_,      &texts_,  &buttons_, &sprites_};
    tHostCounts counts{};
    for (int32_t i = 0; i < kHostCountCount; ++i) counts[static_cast<size_t>(i)] = static_cast<int32_t>(lists[i]->size());
    return counts;
}

void tSWFTable::Clear() {
    for (tTagRefs* list :
         {&characters_, &shapes_, &morphShapes_, &buttons_, &bitmaps_, &sounds_, &videos_, &fonts_, &texts_, &sprites_}) {
        list->clear();
    }
    references_.clear();
}

// Passing null keeps the current list. Every slot is reset before the scan, and afterwards both
// vectors are cut to the largest registered id plus one: with definitions 1 and 7 they end with 8
// slots.
void tSWFTable::Rebuild(tTagsItem* tags) {
    Clear();
    if (tags != nullptr) tags_ = tags;
    characters_.assign(kIdSlots, nullptr);
    references_.resize(kIdSlots);
    largestId_ = 0;
    if (tags_ != nullptr) {
        for (int32_t i = 0; i < tags_->Count(); ++i) Scan(i, *tags_->Tag(i));
    }
    // Dropping the slots past the largest definition frees their reference lists too.
    characters_.resize(size_t{largestId_} + 1);
    references_.resize(size_t{largestId_} + 1);
}

void tSWFTable::AddReference(uint16_t id, tTag* tag) {
    // Grows the table for ids past its end, which can happen after Rebuild has shrunk it.
    if (id >= references_.size()) references_.resize(size_t{id} + 1);
    std::unique_ptr<tTagRefs>& list = references_[id];
    if (!list) list = std::make_unique<tTagRefs>();
    // A tag is listed once per id, however often it is linked.
    if (std::find(list->begin(), list->end(), tag) == list->end()) list->push_back(tag);
}

// A later definition of the same id replaces the earlier one in characters_.
void tSWFTable::Register(uint16_t id, tTag& tag) {
    largestId_ = std::max(largestId_, id);
    characters_[id] = &tag;
}

// The user's list gets the tag that Character returns for the used id, and the used id's list gets
// the user tag.
void tSWFTable::Link(uint16_t user, tTag& userTag, uint16_t used) {
    AddReference(user, Character(used));
    AddReference(used, &userTag);
}

void tSWFTable::Scan(int32_t index, tTag& tag) {
    const uint16_t code = tag.TagCode();
    if (code > kLastScannedCode) return;
    const std::optional<uint16_t> id = LeadingId(tag);
    auto registerAndAppend = [&](tTagRefs& list) {
        // Tags without an id are still appended to their category.
        if (id) Register(*id, tag);
        list.push_back(&tag);
    };
    switch (code) {
        case kDefineShape: case kDefineShape2: case kDefineShape3:
            registerAndAppend(shapes_);
            ScanShape(tag);
            break;
        case kDefineMorphShape:
            registerAndAppend(morphShapes_);
            ScanMorphShape(tag);
            break;
        case kDefineBits: case kDefineBitsLossless: case kDefineBitsJPEG2: case kDefineBitsJPEG3:
        case kDefineBitsLossless2:
            registerAndAppend(bitmaps_);
            break;
        case kDefineButton: case kDefineButton2:
            registerAndAppend(buttons_);
            ScanButton(tag);
            break;
        case kJPEGTables:
            // When several JPEGTables tags occur, the last one is kept.
            jpegTablesIndex_ = index;
            break;
        case kSetBackgroundColor:
            if (auto* background = As<tSetBackGroundColorTag>(tag)) {
                const tColorItem& color = background->Color();
                // Red is the low byte: red 0x10, green 0x20 and blue 0x30 give 0x302010.
                backgroundColor_ = color.Red() + color.Green() * 256u + color.Blue() * 65536u;
            }
            break;
        case kDefineFont: case kDefineFont2:
            registerAndAppend(fonts_);
            break;
        case kDefineText: case kDefineText2: case kDefineEditText:
            registerAndAppend(texts_);
            ScanText(tag);
            break;
        case kDefineFontInfo: case kDefineFontInfo2: case kDefineButtonCxform: case kDoInitAction: case kVideoFrame:
            // These tags refer to an id defined elsewhere, so they join that id's references and
            // are not registered.
            if (id) AddReference(*id, &tag);
            break;
        case kDefineSound:
            registerAndAppend(sounds_);
            break;
        case kDefineButtonSound:
            ScanButtonSound(tag);
            break;
        case kSoundStreamBlock:
            // Only stream blocks set hasSoundStream_; heads are just listed.
            hasSoundStream_ = true;
            sounds_.push_back(&tag);
            break;
        case kSoundStreamHead: case kSoundStreamHead2:
            sounds_.push_back(&tag);
            break;
        case kDefineSprite:
            // The sprite's inner sound stream tags enter sounds_ before the sprite itself is
            // registered.
            ScanSprite(tag);
            registerAndAppend(sprites_);
            break;
        case kDefineVideoStream:
            registerAndAppend(videos_);
            // With several video streams, the last id is kept.
            if (id) videoStreamId_ = *id;
            break;
        default:
            break;
    }
}

// Links the shape to every bitmap its fill styles use, both the initial styles and those
// introduced by style-change records.
void tSWFTable::ScanShape(tTag& tag) {
    const auto* shape = As<tShapeTag>(tag);
    if (shape == nullptr) return;
    auto link = [&](uint16_t bitmap) { Link(shape->ShapeId(), tag, bitmap); };
    ForEachBitmapFill(shape->Shapes().FillStyles(), link);
    ForEachNewBitmapFill(shape->Shapes().Shape(), link);
}

void tSWFTable::ScanMorphShape(tTag& tag) {
    const auto* morph = As<tDefineMorphShapeTag>(tag);
    if (morph == nullptr) return;
    // Morph shapes link through their morph fill styles and through the new fill styles of both
    // the start edges and the end edges.
    auto link = [&](uint16_t bitmap) { Link(morph->CharacterId(), tag, bitmap); };
    const tMorphFillStylesItem& styles = morph->MorphFillStyles();
    for (int32_t i = 0; i < styles.Count(); ++i) {
        if (auto* fill = dynamic_cast<const tMorphFillBitMapItem*>(&styles.Style(i)->Fill())) link(fill->BitmapId());
    }
    ForEachNewBitmapFill(morph->StartEdges(), link);
    ForEachNewBitmapFill(morph->EndEdges(), link);
}

void tSWFTable::ScanButton(tTag& tag) {
    const auto* button = As<tButtonTag>(tag);
    if (button == nullptr) return;
    const tButtonRecordsItem& records = button->Characters();
    for (int32_t i = 0; i < records.Count(); ++i) {
        // Only the button's list gets the characters its records name; those characters' lists do
        // not get the button.
        AddReference(button->ButtonId(), Character(records.Record(i)->CharacterId()));
    }
}

void tSWFTable::ScanText(tTag& tag) {
    if (const auto* edit = As<tDefineEditTextTag>(tag)) {
        // An edit text links only its font, and only when it has one.
        if (edit->HasFont()) Link(edit->CharacterId(), tag, edit->FontId());
        return;
    }
    const auto* text = As<tTextTag>(tag);
    if (text == nullptr) return;
    const tTextRecordsItem& records = text->TextRecords();
    for (int32_t i = 0; i < records.Count(); ++i) {
        const auto* style = records.ItemAs<tTextRecordType1Item>(i);
        // Each type 1 text record that sets a font links the text to that font.
        if (style != nullptr && style->HasFont()) Link(text->CharacterId(), tag, style->FontId());
    }
}

void tSWFTable::ScanButtonSound(tTag& tag) {
    const auto* sound = As<tDefineButtonSoundTag>(tag);
    if (sound == nullptr) return;
    AddReference(sound->ButtonId(), &tag);
    for (int32_t state = 0; state < tDefineButtonSoundTag::kStateCount; ++state) {
        // A sound id of 0 is skipped.
        if (sound->SoundId(state) != 0) AddReference(sound->SoundId(state), &tag);
    }
}

void tSWFTable::ScanSprite(tTag& tag) {
    const auto* sprite = As<tDefineSpriteTag>(tag);
    if (sprite == nullptr) return;
    const tTagsItem& inner = sprite->Tags();
    for (int32_t i = 0; i < inner.Count(); ++i) {
        // Only the sprite's sound stream tags are collected; its other tags are not scanned.
        if (IsSoundStreamCode(inner.Tag(i)->TagCode())) sounds_.push_back(inner.Tag(i));
    }
}

}  // namespace swf
