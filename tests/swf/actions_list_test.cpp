// The action list: record framing, branch resolution on read and distance
// recomputation on write, and the damaged-input paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "swf/actions/A_DefineFunction2.h"
#include "swf/actions/A_GotoFrame.h"
#include "swf/actions/A_Jump.h"
#include "swf/actions/A_Try.h"
#include "swf/actions/A_With.h"
#include "swf/actions/I_Actions.h"
#include "tests/swf/action_test_util.h"

namespace swf {
namespace {

using testing::ClassNames;
using testing::ReadActions;
using testing::tBytes;
using testing::tLogWatch;
using testing::WriteObject;

TEST(ActionList, EndAloneIsAnEmptyList) {
    auto list = ReadActions({0x00});
    EXPECT_EQ(list->Count(), 0);
    // A lone End byte gives no elements: it becomes the Terminator, and RecordSizes lists one
    // record of 1 byte for it.
    ASSERT_NE(list->Terminator(), nullptr);
    EXPECT_STREQ(list->Terminator()->ClassName(), "tEndAction");
    EXPECT_EQ(list->RecordSizes(), std::vector<int32_t>({1}));
    EXPECT_EQ(WriteObject(*list), tBytes({0x00}));
}

// BranchIndex is the element holding the Jump or If, Target the element index it should resolve
// to, and Resolved whether the read accepted that target.
struct tBranchCase {
    const char* Name;
    tBytes Bytes;
    int32_t BranchIndex;
    int32_t Target;
    bool Resolved;
};

// Records used below: 07 Stop (1 byte), 06 Play (1), 81 xx xx GotoFrame (5), 99 Jump (5).
const tBranchCase kBranchCases[] = {
    {"forward past one", {0x99, 0x02, 0x00, 0x01, 0x00, 0x07, 0x06, 0x00}, 0, 2, true},
    {"zero is the next action", {0x99, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00}, 0, 1, true},
    {"to the End record", {0x99, 0x02, 0x00, 0x02, 0x00, 0x07, 0x06, 0x00}, 0, 3, true},
    {"backward to the first action", {0x07, 0x06, 0x99, 0x02, 0x00, 0xF9, 0xFF, 0x00}, 2, 0, true},
    {"backward to itself", {0x07, 0x99, 0x02, 0x00, 0xFB, 0xFF, 0x00}, 1, 1, false},
    {"into the middle of a record",
     {0x99, 0x02, 0x00, 0x02, 0x00, 0x81, 0x02, 0x00, 0x01, 0x00, 0x00}, 0, 2, false},
    {"beyond the End record", {0x99, 0x02, 0x00, 0x0A, 0x00, 0x07, 0x00}, 0, 0, false},
    {"before the first action", {0x07, 0x99, 0x02, 0x00, 0xEC, 0xFF, 0x00}, 1, 0, false},
    {"If forward", {0x9D, 0x02, 0x00, 0x01, 0x00, 0x07, 0x06, 0x00}, 0, 2, true},
};

// Offsets count bytes from the end of the 5-byte branch record. In "backward to the first action"
// the Jump ends at byte 7, and 0xFFF9 = -7 reaches byte 0, index 0. In "into the middle of a
// record" +2 from byte 5 lands on byte 7, inside the GotoFrame at bytes 5 to 9.
TEST(ActionList, BranchesResolveAndWriteBackUnchanged) {
    for (const tBranchCase& c : kBranchCases) {
        SCOPED_TRACE(c.Name);
        tLogWatch log;
        auto list = ReadActions(c.Bytes);
        auto* branch = list->ItemAs<tBranchOffsetAction>(c.BranchIndex);
        ASSERT_NE(branch, nullptr);
        EXPECT_EQ(branch->IndexBranchOffset(), c.Target);
        // A branch onto itself also counts as unresolved, as do targets inside a record or outside
        // the list, and each such case logs one ecBranchOffset.
        EXPECT_EQ(branch->Resolved(), c.Resolved);
        EXPECT_EQ(log.Count(ecBranchOffset), c.Resolved ? 0 : 1);
        // Unresolved branches still write the offset they were read with, so every case comes back
        // byte for byte.
        EXPECT_EQ(WriteObject(*list), c.Bytes);
    }
}

TEST(ActionList, InsertionKeepsBranchesOnPositions) {
    auto list = ReadActions({0x9D, 0x02, 0x00, 0x01, 0x00, 0x07, 0x06, 0x00});
    ASSERT_EQ(list->ItemAs<tBranchOffsetAction>(0)->IndexBranchOffset(), 2);
    // AddNew appends the GotoFrame at index 3, and the rotate below moves it to index 1, right
    // after the If.
    const int32_t added = list->AddNew(0x81);
    list->ItemAs<tGotoFrameAction>(added)->SetFrame(0x0102);
    // The If's target stays the number 2 through the rotate. On write the offset is worked out
    // again from the records in between, 81 02 00 02 01, with frame 0x0102 stored low byte first.
    std::rotate(list->Items().begin() + 1, list->Items().end() - 1, list->Items().end());
    // Position 2 is now the Stop action; the branch skips only the inserted GotoFrame.
    EXPECT_EQ(WriteObject(*list),
              tBytes({0x9D, 0x02, 0x00, 0x05, 0x00, 0x81, 0x02, 0x00, 0x02, 0x01, 0x07, 0x06, 0x00}));
}

TEST(ActionList, TryResolvesAndRecomputesItsThreeSizes) {
    // Try (catch in register 1) with try, catch and finally blocks of one action each.
    const tBytes bytes = {0x8F, 0x08, 0x00, 0x04, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
                          0x07, 0x06, 0x04, 0x00};
    // Payload: flags 0x04 (catch in a register), then try, catch and finally sizes of 1 byte each,
    // then register 1. The one-byte actions 07, 06 and 04 follow, so the blocks end at indices 2,
    // 3 and 4, the last being the End record.
    auto list = ReadActions(bytes);
    auto* action = list->ItemAs<tTryAction>(0);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->CatchInRegister());
    EXPECT_EQ(action->CatchRegister(), 1);
    EXPECT_EQ(action->BlockEndIndex(tTryAction::bTry), 2);
    EXPECT_EQ(action->BlockEndIndex(tTryAction::bCatch), 3);
    EXPECT_EQ(action->BlockEndIndex(tTryAction::bFinally), 4);
    EXPECT_EQ(WriteObject(*list), bytes);

    // A second action in the try block: its end and the later ends move one on.
    list->AddNew(0x07);
    // The rotate puts the new Stop at index 1, inside the try block. The three block ends are then
    // set by hand to match, and the try size is written as 02 00.
    std::rotate(list->Items().begin() + 1, list->Items().end() - 1, list->Items().end());
    action->SetBlockEndIndex(tTryAction::bTry, 3);
    action->SetBlockEndIndex(tTryAction::bCatch, 4);
    action->SetBlockEndIndex(tTryAction::bFinally, 5);
    EXPECT_EQ(WriteObject(*list), tBytes({0x8F, 0x08, 0x00, 0x04, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
                                          0x07, 0x07, 0x06, 0x04, 0x00}));
}

TEST(ActionList, TryWithCatchNameReadsTheName) {
    // Flags 0x01 without 0x04 make the catch target a name: "e\0" after three zero sizes, which
    // brings the length to 9.
    const tBytes bytes = {0x8F, 0x09, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 'e', 0x00, 0x07, 0x00};
    tLogWatch log;
    auto list = ReadActions(bytes);
    auto* action = list->ItemAs<tTryAction>(0);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->CatchInRegister());
    EXPECT_TRUE(action->HasCatchBlock());
    EXPECT_EQ(action->CatchName().AsString(), "e");
    EXPECT_EQ(log.Total(), 0);
    EXPECT_EQ(WriteObject(*list), bytes);
}

TEST(ActionList, UnencodableBranchesKeepTheirStoredValue) {
    tLogWatch log;
    // Three branches cannot be encoded below. Each logs one ecBranchOffset and writes its stored
    // value instead: 7, 3 and -2.
    tActionsItem list(nullptr, kAnyStyle);
    // A Jump to the End record over 40,000 bytes: more than SI16 can hold.
    list.AddNew(0x99);
    list.ItemAs<tJumpAction>(0)->SetBranchOffset(7);
    // 8000 GotoFrames of 5 bytes put 40,000 bytes after the Jump, beyond the 32,767 a signed
    // 16-bit offset reaches, so the stored 7 is written as 07 00.
    for (int i = 0; i < 8000; ++i) list.AddNew(0x81);
    list.ItemAs<tJumpAction>(0)->SetIndexBranchOffset(list.Count());
    // A With whose block would end before it starts, and a Jump far beyond the list.
    const int32_t with = list.AddNew(0x94);
    list.ItemAs<tWithAction>(with)->SetSize(3);
    // End index 0 lies before the With itself, so its stored size 3 is written as 03 00.
    list.ItemAs<tWithAction>(with)->SetEndIndex(0);
    const int32_t jump = list.AddNew(0x99);
    list.ItemAs<tJumpAction>(jump)->SetBranchOffset(-2);
    // Index 60000 is far past the end of the list, so the stored -2 is written as FE FF.
    list.ItemAs<tJumpAction>(jump)->SetIndexBranchOffset(60000);

    const tBytes bytes = WriteObject(list);
    EXPECT_EQ(log.Count(ecBranchOffset), 3);
    // 5 bytes for the Jump, 5 per GotoFrame, 5 each for the With and the second Jump, and 1 for
    // the End byte.
    ASSERT_EQ(bytes.size(), 5u + 8000 * 5 + 5 + 5 + 1);
    EXPECT_EQ(tBytes(bytes.begin(), bytes.begin() + 5), tBytes({0x99, 0x02, 0x00, 0x07, 0x00}));
    EXPECT_EQ(tBytes(bytes.end() - 11, bytes.end()),
              tBytes({0x94, 0x02, 0x00, 0x03, 0x00, 0x99, 0x02, 0x00, 0xFE, 0xFF, 0x00}));
}

TEST(ActionList, FailedPayloadKeepsItsCode) {
    // A GotoFrame with a one-byte payload cannot hold its frame number.
    tLogWatch log;
    // The declared length of 1 still locates the next record, so the 07 after the payload byte 05
    // is read as a Stop at element 1.
    auto list = ReadActions({0x81, 0x01, 0x00, 0x05, 0x07, 0x00});
    EXPECT_EQ(log.Count(ecCantRead), 1);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Action(0)->ActionCode(), 0x81);
    const tBytes written = WriteObject(*list);
    // Reading the written bytes again gives the same two classes, so the failed GotoFrame is
    // written in a form its reader accepts.
    auto again = ReadActions(written);
    EXPECT_EQ(ClassNames(*again), std::vector<std::string>({"tGotoFrameAction", "tStopAction"}));
}

TEST(ActionList, BodyWithoutEndGetsNoMissingElement) {
    struct tCase {
        const char* Name;
        tBytes Bytes;
        int32_t Count;
        int32_t HeaderOverruns;
    };
    // In the last two cases the Push header asks for 5 bytes that are not there, or its length is
    // cut short. The overrun is logged once and the Push is not added.
    const tCase cases[] = {
        {"data runs out", {0x07, 0x06}, 2, 0},
        {"record longer than the data", {0x07, 0x96, 0x05, 0x00, 0x00}, 1, 1},
        {"length cut off", {0x07, 0x96, 0x05}, 1, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.Name);
        tLogWatch log;
        auto list = ReadActions(c.Bytes);
        EXPECT_EQ(list->Count(), c.Count);
        EXPECT_EQ(log.Count(ecReadBeyondData), c.HeaderOverruns);
        ASSERT_NE(list->Terminator(), nullptr);
        // With no End byte the Terminator is a plain tAction, yet the write still closes the list
        // with 0x00. The expected bytes are the first Count one-byte records plus that End.
        EXPECT_STREQ(list->Terminator()->ClassName(), "tAction");
        tBytes expected(c.Bytes.begin(), c.Bytes.begin() + c.Count);
        expected.push_back(0x00);
        EXPECT_EQ(WriteObject(*list), expected);
    }
}

TEST(ActionList, AddNewBuildsAWritableList) {
    tActionsItem list(nullptr, kAnyStyle);
    EXPECT_EQ(list.AddNew(0x99), 0);
    EXPECT_EQ(list.AddNew(0x07), 1);
    EXPECT_EQ(list.AddNew(0x9E), 2);
    // Index 3 is the End record. The written offset 4 is Stop's one byte plus Call's three, since
    // Call is written as 9E 00 00 even without a payload.
    list.ItemAs<tJumpAction>(0)->SetIndexBranchOffset(3);
    EXPECT_EQ(ClassNames(list), std::vector<std::string>({"tJumpAction", "tStopAction", "tCallAction"}));
    EXPECT_EQ(WriteObject(list), tBytes({0x99, 0x02, 0x00, 0x04, 0x00, 0x07, 0x9E, 0x00, 0x00, 0x00}));
}

TEST(ActionList, UnknownCodesKeepTheirBytes) {
    // 0x85 has no class, so its three payload bytes are kept whole and no ecRestTooLarge is
    // logged. 0x01 is an unknown one-byte code. Each of the two logs ecUnknownAction.
    const tBytes bytes = {0x85, 0x03, 0x00, 0x0A, 0x0B, 0x0C, 0x01, 0x00};
    tLogWatch log;
    auto list = ReadActions(bytes);
    EXPECT_EQ(ClassNames(*list), std::vector<std::string>({"tUnknownAction", "tUnknownAction"}));
    EXPECT_EQ(log.Count(ecUnknownAction), 2);
    EXPECT_EQ(log.Count(ecRestTooLarge), 0);
    EXPECT_EQ(WriteObject(*list), bytes);
}

TEST(ActionList, CopyIsDeepAndWritesTheSameBytes) {
    const tBytes bytes = {
        0x88, 0x07, 0x00, 0x02, 0x00, 'a', 0x00, 'b', 0x00, 0xEE,              // ConstantPool + a stray byte
        0x8E, 0x0C, 0x00, 'f', 0x00, 0x01, 0x00, 0x02, 0x2A, 0x01, 0x01, 'x', 0x00, 0x01, 0x00,  // DefineFunction2
        0x3E,                                                                  // Return
        0x96, 0x08, 0x00, 0x00, 's', 0x00, 0x07, 0x01, 0x00, 0x00, 0x00,        // Push "s", 1
        0x85, 0x01, 0x00, 0x09,                                                // unknown
        0x9B, 0x08, 0x00, 'g', 0x00, 0x01, 0x00, 'y', 0x00, 0x00, 0x00,        // DefineFunction
        0x00};
    tLogWatch log;
    auto list = ReadActions(bytes);
    auto copy = list->MakeCopy<tActionsItem>(nullptr, kAnyStyle);
    // Destroying the original before writing the copy shows the copy does not depend on it.
    list.reset();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WriteObject(*copy), WriteObject(*ReadActions(bytes)));
    // DefineFunction2 at index 1 declares a code size of 1 byte, the Return at index 2, so its
    // body ends at index 3.
    EXPECT_EQ(copy->ItemAs<tDefineFunction2Action>(1)->EndIndex(), 3);
}

TEST(ActionList, ClassTableCoversTheDocumentedCodes) {
    int known = 0;
    // All 256 codes are looked up, and exactly 100 map to a class other than tUnknownAction. The
    // samples check codes such as 0x00 for End and gaps such as 0x16, 0x80 and 0xA0.
    for (int code = 0; code < 256; ++code) {
        known += std::string(ActionClassForCode(static_cast<uint8_t>(code)).Name) != "tUnknownAction";
    }
    EXPECT_EQ(known, 100);
    const std::pair<uint8_t, const char*> samples[] = {
        {0x00, "tEndAction"},     {0x04, "tNextFrameAction"},   {0x25, "tReMoveSpriteAction"},
        {0x69, "tExtendsAction"}, {0x81, "tGotoFrameAction"},   {0x8E, "tDefineFunction2Action"},
        {0x96, "tPushAction"},    {0x9E, "tCallAction"},        {0x9F, "tGoToFrame2Action"},
        {0x16, "tUnknownAction"}, {0x80, "tUnknownAction"},     {0xA0, "tUnknownAction"},
    };
    for (const auto& [code, name] : samples) EXPECT_STREQ(ActionClassForCode(code).Name, name) << int(code);
}

}  // namespace
}  // namespace swf
