// The statistics table: category counts in the host's order, the character
// dictionary and the references between characters.
#include <gtest/gtest.h>

#include <memory>

#include "swf/core/SWFTable.h"
#include "swf/tags/T_DefineBitsLossLess.h"
#include "swf/tags/T_DefineButton.h"
#include "swf/tags/T_DefineButtonSound.h"
#include "swf/tags/T_DefineFont2.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_DefineSound.h"
#include "swf/tags/T_DefineText.h"
#include "swf/tags/T_SoundStreamBlock.h"
#include "swf/tags/T_SoundStreamHead.h"

namespace swf {
namespace {

// Appends a tag of class T with the given code and returns it.
template <class T>
T& Append(tTagsItem& tags, uint16_t code) {
    // The reference is taken before the unique_ptr moves into the list. The object itself does not
    // move, so the returned reference stays usable while tags holds it.
    auto tag = std::make_unique<T>(nullptr, kAnyStyle);
    tag->SetTagCode(code);
    T& result = *tag;
    tags.Items().push_back(std::move(tag));
    return result;
}

// Uses tag code 32 with the tDefineShape3Tag class, then gives the shape the character id that the
// table indexes it by.
tDefineShape3Tag& AppendShape(tTagsItem& tags, uint16_t id) {
    auto& shape = Append<tDefineShape3Tag>(tags, 32);
    shape.SetShapeId(id);
    return shape;
}

void AddClippedBitmapFill(tShapeTag& shape, uint16_t bitmap) {
    tFillStyleArrayItem& fills = shape.Shapes().FillStyles();
    // AddNew returns an index that Style turns into the new entry. The static_cast assumes that
    // Fill() is a bitmap fill once the type is set to ftClippedBitmap.
    tFillStyleItem* fill = fills.Style(fills.AddNew());
    fill->SetFillStyleType(ftClippedBitmap);
    static_cast<tFillBitMapItem&>(fill->Fill()).SetBitmapId(bitmap);
}

TEST(SWFTable, CountsInTheHostsOrder) {
    tTagsItem tags(nullptr, kAnyStyle);
    AppendShape(tags, 1);
    AppendShape(tags, 2);
    Append<tDefineBitsLossLess2Tag>(tags, 36).SetCharacterId(3);
    Append<tDefineSoundTag>(tags, 14).SetSoundId(4);
    Append<tSoundStreamHeadTag>(tags, 18);
    for (int i = 0; i < 3; ++i) Append<tSoundStreamBlockTag>(tags, 19);
    tags.AddTag(12);  // DoAction
    tags.AddTag(26);  // PlaceObject2
    tags.AddTag(1);
    tSWFTable table(&tags);
    // Slot 0 counts the two shapes and slot 4 the one bitmap. Slot 5 counts five sound tags: the
    // DefineSound, the stream head and three blocks (1 + 1 + 3). DoAction, PlaceObject2 and
    // ShowFrame add nothing.
    EXPECT_EQ(table.HostCounts(), (tSWFTable::tHostCounts{2, 0, 0, 0, 1, 5, 0, 0, 0, 0}));
    EXPECT_TRUE(table.HasSoundStream());
    // Ids run from 1 to 4, so the dictionary has largest id + 1 = 5 slots, and slot 3 holds the
    // third tag appended, the bitmap.
    EXPECT_EQ(table.Characters().size(), 5u);
    EXPECT_EQ(table.Characters()[3], tags.Tag(2));
}

TEST(SWFTable, BitmapFillsAreReferencedBothWays) {
    tTagsItem tags(nullptr, kAnyStyle);
    auto& bitmap = Append<tDefineBitsLossLessTag>(tags, 20);
    bitmap.SetCharacterId(5);
    auto& shape = AppendShape(tags, 6);
    AddClippedBitmapFill(shape, 5);
    AddClippedBitmapFill(shape, 9);  // defined later: an empty entry
    Append<tDefineBitsLossLessTag>(tags, 20).SetCharacterId(9);
    tSWFTable table(&tags);
    ASSERT_NE(table.ReferencesOf(6), nullptr);
    // The shape lists its fills in order. Bitmap 9 is not yet defined when the shape is scanned,
    // so its slot is nullptr, yet 9 still gets the shape as a back reference below.
    EXPECT_EQ(*table.ReferencesOf(6), (tTagRefs{&bitmap, nullptr}));
    ASSERT_NE(table.ReferencesOf(5), nullptr);
    EXPECT_EQ(*table.ReferencesOf(5), (tTagRefs{&shape}));
    EXPECT_EQ(*table.ReferencesOf(9), (tTagRefs{&shape}));
}

TEST(SWFTable, ButtonsTextsAndSoundsAreLinked) {
    tTagsItem tags(nullptr, kAnyStyle);
    auto& font = Append<tDefineFont2Tag>(tags, 48);
    font.SetFontId(1);
    auto& text = Append<tDefineTextTag>(tags, 11);
    text.SetCharacterId(2);
    auto* style = text.TextRecords().ItemAs<tTextRecordType1Item>(text.TextRecords().AddStylePart());
    style->SetHasFont(1);
    style->SetFontId(1);
    auto& button = Append<tDefineButton2Tag>(tags, 34);
    button.SetButtonId(3);
    button.Characters().Record(button.Characters().AddNew())->SetCharacterId(2);
    button.Characters().Record(button.Characters().AddNew())->SetCharacterId(500);  // never defined
    auto& sound = Append<tDefineButtonSoundTag>(tags, 17);
    sound.SetButtonId(3);
    for (int32_t state : {1, 3}) sound.SetSoundId(state, 7);
    Append<tDefineSoundTag>(tags, 14).SetSoundId(7);

    tSWFTable table(&tags);
    EXPECT_EQ(*table.ReferencesOf(2), (tTagRefs{&font}));
    EXPECT_EQ(*table.ReferencesOf(1), (tTagRefs{&text}));
    // Button 3 lists text 2, then nullptr for the undefined character 500, then the
    // DefineButtonSound tag that names the button.
    EXPECT_EQ(*table.ReferencesOf(3), (tTagRefs{&text, nullptr, &sound}));
    EXPECT_EQ(*table.ReferencesOf(7), (tTagRefs{&sound}));  // added once for two entries
    // Identifiers past the largest definition are cut off, their lists freed.
    EXPECT_EQ(table.References().size(), 8u);
    EXPECT_EQ(table.ReferencesOf(500), nullptr);
    // Slots 2, 5, 7 and 8 each count one tag, so of the five tags appended only four add to a
    // count.
    EXPECT_EQ(table.HostCounts(), (tSWFTable::tHostCounts{0, 0, 1, 0, 0, 1, 0, 1, 1, 0}));

    // A second scan starts afresh.
    table.Rebuild();
    EXPECT_EQ(*table.ReferencesOf(7), (tTagRefs{&sound}));
    // The second pass leaves sound 7 with one back reference and slot 2 at 1, so nothing from the
    // first scan is doubled.
    EXPECT_EQ(table.HostCounts()[2], 1);
}

TEST(SWFTable, EmptyMovie) {
    tTagsItem tags(nullptr, kAnyStyle);
    tSWFTable table(&tags);
    // With no tags the index is -1, the dictionary keeps only slot 0, and every count is zero.
    EXPECT_EQ(table.JPEGTablesIndex(), -1);
    EXPECT_EQ(table.Characters().size(), 1u);
    EXPECT_EQ(table.HostCounts(), tSWFTable::tHostCounts{});
    EXPECT_EQ(tSWFTable::HostCountNames()[3], std::string("spare"));
}

}  // namespace
}  // namespace swf
