// Button tags: records with and without colour transforms, condition actions and
// their offsets, button sounds and colour transforms.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "swf/tags/T_DefineButton.h"
#include "swf/tags/T_DefineButtonCxform.h"
#include "swf/tags/T_DefineButtonSound.h"
#include "tests/swf/LogCapture.h"
#include "tests/swf/TagBytes.h"

namespace swf {
namespace {

using test::Concat;
using test::Load;
using test::LogCapture;
using test::WrittenBytes;

// All four states, character 2 at depth 1, identity matrix.
const std::vector<uint8_t> kRecord = {0x0F, 0x02, 0x00, 0x01, 0x00, 0x00};
const std::vector<uint8_t> kEmptyCxform = {0x00};
const std::vector<uint8_t> kEndByte = {0x00};
// DefineButton2 with one record and ActionOffset 10: from byte 3 to the condition
// actions at byte 13.
const std::vector<uint8_t> kButton2Head = Concat({{0x01, 0x00, 0x00, 0x0A, 0x00}, kRecord, kEmptyCxform, kEndByte});

TEST(ButtonTags, OnlyDefineButton2RecordsCarryAColourTransform) {
    const std::vector<uint8_t> button = Concat({{0x01, 0x00}, kRecord, {0x00, 0x07, 0x00}});
    tSWFStream body;
    Load(body, button);
    tDefineButtonTag first(nullptr, 6);
    EXPECT_EQ(first.ItemStyle(), kButtonStyle);
    ASSERT_TRUE(first.Read(body));
    ASSERT_EQ(first.Characters().Count(), 1);
    EXPECT_EQ(first.Characters().Record(0)->ColorTransform(), nullptr);
    EXPECT_EQ(first.Actions().Count(), 1);
    EXPECT_EQ(WrittenBytes(first), button);

    // Without condition actions ActionOffset is 0 and the body ends after the records.
    const std::vector<uint8_t> button2 = Concat({{0x01, 0x00, 0x01, 0x00, 0x00}, kRecord, kEmptyCxform, kEndByte});
    Load(body, button2);
    tDefineButton2Tag second(nullptr, 5);
    ASSERT_TRUE(second.Read(body));
    EXPECT_EQ(second.TrackAsMenu(), 1);
    ASSERT_EQ(second.Characters().Count(), 1);
    ASSERT_NE(second.Characters().Record(0)->ColorTransform(), nullptr);
    EXPECT_TRUE(second.Characters().Record(0)->ColorTransform()->HasAlpha());
    EXPECT_EQ(second.CondActions().Count(), 0);
    auto copy = second.MakeCopy<tDefineButton2Tag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), button2);
}

TEST(ButtonTags, ConditionActionsEndWithAnEmptyOneOnWrite) {
    const std::vector<uint8_t> lastCondition = {0x00, 0x00, 0x08, 0x00, 0x07, 0x00};  // size 0: last; Stop, End
    const std::vector<uint8_t> input = Concat({kButton2Head, lastCondition});
    tSWFStream body;
    Load(body, input);
    tDefineButton2Tag button(nullptr, kAnyStyle);
    ASSERT_TRUE(button.Read(body));
    ASSERT_EQ(button.CondActions().Count(), 1);
    EXPECT_EQ(button.CondActions().CondAction(0)->ConditionsA(), 4);
    EXPECT_EQ(button.CondActions().CondAction(0)->Actions().Count(), 1);
    const std::vector<uint8_t> written = WrittenBytes(button);
    EXPECT_EQ(written, Concat({input, {0x04, 0x00, 0x00, 0x00}}));

    // Written again, the list reads back the same and ends at the empty element.
    Load(body, written);
    tDefineButton2Tag again(nullptr, kAnyStyle);
    ASSERT_TRUE(again.Read(body));
    EXPECT_EQ(again.CondActions().Count(), 1);
    EXPECT_EQ(body.Remaining(), 0);
    EXPECT_EQ(WrittenBytes(again), written);
}

TEST(ButtonTags, ConditionActionWithoutConditionsEndsTheList) {
    tSWFStream body;
    Load(body, Concat({kButton2Head, {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x07, 0x00}}));
    LogCapture log;
    tDefineButton2Tag button(nullptr, kAnyStyle);
    EXPECT_TRUE(button.Read(body));
    EXPECT_EQ(button.CondActions().Count(), 0);
    EXPECT_TRUE(log.Has(ecRestTooLarge));
}

// Some tools end the list with an element without conditions whose size is 0 (the
// last) and whose action list is just its End byte: that byte is read and kept.
TEST(ButtonTags, LastConditionActionWithoutConditionsKeepsItsActions) {
    const std::vector<uint8_t> overDown = {0x06, 0x00, 0x08, 0x00, 0x07, 0x00};  // size 6; Stop, End
    const std::vector<uint8_t> lastWithoutConditions = {0x00, 0x00, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> input = Concat({kButton2Head, overDown, lastWithoutConditions});
    tSWFStream body;
    Load(body, input);
    LogCapture log;
    tDefineButton2Tag button(nullptr, kAnyStyle);
    ASSERT_TRUE(button.Read(body));
    EXPECT_FALSE(log.Has(ecRestTooLarge));
    EXPECT_EQ(body.Remaining(), 0);
    ASSERT_EQ(button.CondActions().Count(), 2);
    EXPECT_TRUE(button.CondActions().CondAction(1)->HasActions());
    EXPECT_EQ(button.CondActions().CondAction(1)->Actions().Count(), 0);

    // Written with the closing element, and the copy of the copy is the copy.
    const std::vector<uint8_t> written = WrittenBytes(button);
    EXPECT_EQ(written, Concat({input, {0x04, 0x00, 0x00, 0x00}}));
    Load(body, written);
    tDefineButton2Tag again(nullptr, kAnyStyle);
    ASSERT_TRUE(again.Read(body));
    EXPECT_EQ(again.CondActions().Count(), 2);
    EXPECT_EQ(WrittenBytes(again), written);
}

TEST(ButtonTags, SoundEntriesWithoutASoundHaveNoStyle) {
    const std::vector<uint8_t> input = {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00};
    tSWFStream body;
    Load(body, input);
    tDefineButtonSoundTag sound(nullptr, kAnyStyle);
    ASSERT_TRUE(sound.Read(body));
    EXPECT_EQ(body.Remaining(), 0);
    EXPECT_EQ(sound.SoundId(0), 0);
    EXPECT_EQ(sound.SoundId(1), 7);
    EXPECT_EQ(sound.SoundId(3), 7);
    auto copy = sound.MakeCopy<tDefineButtonSoundTag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), input);
}

TEST(ButtonTags, ColourTransformTagHasNoAlpha) {
    // Add terms only, 5 bits: 15, -15, 0.
    const std::vector<uint8_t> input = {0x04, 0x00, 0x95, 0xF1, 0x00};
    tSWFStream body;
    Load(body, input);
    tDefineButtonCXFormTag tag(nullptr, kAnyStyle);
    ASSERT_TRUE(tag.Read(body));
    EXPECT_EQ(tag.ButtonId(), 4);
    EXPECT_EQ(tag.ButtonColorTransform().RedAdd(), 15);
    EXPECT_EQ(tag.ButtonColorTransform().GreenAdd(), -15);
    EXPECT_EQ(WrittenBytes(tag), input);
}

}  // namespace
}  // namespace swf
