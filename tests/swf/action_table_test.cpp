// Payload layouts of the action classes that have one, and their odd cases.
#include <gtest/gtest.h>

#include "swf/actions/A_ConstantPool.h"
#include "swf/actions/A_DefineFunction.h"
#include "swf/actions/A_DefineFunction2.h"
#include "swf/actions/A_GetURL.h"
#include "swf/actions/A_GoToFrame2.h"
#include "swf/actions/A_WaitForFrame.h"
#include "tests/swf/action_test_util.h"

namespace swf {
namespace {

using testing::ReadActions;
using testing::tBytes;
using testing::tLogWatch;
using testing::WriteObject;

// Every class with a payload, each in one record that must come back byte for byte.
TEST(ActionTable, PayloadsWriteBackAsRead) {
    const tBytes records[] = {
        {0x81, 0x02, 0x00, 0x34, 0x12},                                   // GotoFrame
        {0x83, 0x05, 0x00, 'u', 0x00, '_', 'b', 0x00},                     // GetURL
        {0x87, 0x01, 0x00, 0x03},                                         // StoreRegister
        {0x88, 0x05, 0x00, 0x01, 0x00, 'a', 'b', 0x00},                    // ConstantPool
        {0x8A, 0x03, 0x00, 0x05, 0x00, 0x02},                             // WaitForFrame
        {0x8B, 0x03, 0x00, '/', 'a', 0x00},                               // SetTarget
        {0x8C, 0x02, 0x00, 'l', 0x00},                                    // GoToLabel
        {0x8D, 0x01, 0x00, 0x07},                                         // WaitForFrame2
        {0x94, 0x02, 0x00, 0x00, 0x00},                                   // With, empty block
        {0x9A, 0x01, 0x00, 0xC2},                                         // GetURL2
        {0x9B, 0x0A, 0x00, 'f', 0x00, 0x02, 0x00, 'a', 0x00, 'b', 0x00, 0x00, 0x00},  // DefineFunction
        {0x9E, 0x00, 0x00},                                               // Call
        {0x9F, 0x01, 0x00, 0x03},                                         // GotoFrame2
    };
    for (const tBytes& record : records) {
        SCOPED_TRACE(static_cast<int>(record[0]));
        tBytes bytes = record;
        // The appended 0x00 is the End record that closes the list. The reader does not count it
        // as an element, so the count stays 1, and it comes back in the written bytes.
        bytes.push_back(0x00);
        tLogWatch log;
        auto list = ReadActions(bytes);
        ASSERT_EQ(list->Count(), 1);
        EXPECT_STRNE(list->Item(0)->ClassName(), "tUnknownAction");
        // Any log entry fails the case, and Last() puts the most recent message in the failure
        // output.
        EXPECT_EQ(log.Total(), 0) << log.Last();
        EXPECT_EQ(WriteObject(*list), bytes);
    }
}

TEST(ActionTable, FieldsAreReadInPayloadOrder) {
    // GetURL's payload is two zero-terminated strings, URL then target. WaitForFrame's is a 16-bit
    // frame, 05 00 = 5, followed by a one-byte skip count of 2.
    auto list = ReadActions({0x83, 0x05, 0x00, 'u', 0x00, '_', 'b', 0x00, 0x8A, 0x03, 0x00, 0x05, 0x00, 0x02, 0x00});
    EXPECT_EQ(list->ItemAs<tGetURLAction>(0)->URL().AsString(), "u");
    EXPECT_EQ(list->ItemAs<tGetURLAction>(0)->Target().AsString(), "_b");
    EXPECT_EQ(list->ItemAs<tWaitForFrameAction>(1)->Frame(), 5);
    EXPECT_EQ(list->ItemAs<tWaitForFrameAction>(1)->SkipCount(), 2);
}

TEST(ActionTable, GotoFrame2DropsBytesAfterItsFlags) {
    tLogWatch log;
    // The length says 3, but GotoFrame2 uses only its flag byte. The 2 bytes left over are logged
    // once with their count "(2)" and dropped, so the record is written back with length 1.
    auto list = ReadActions({0x9F, 0x03, 0x00, 0x01, 0xAA, 0xBB, 0x00});
    EXPECT_EQ(log.Count(ecRestTooLarge), 1);
    EXPECT_NE(log.Last().find("(2)"), std::string::npos);
    EXPECT_EQ(list->ItemAs<tGoToFrame2Action>(0)->Flags(), 1);
    EXPECT_EQ(WriteObject(*list), tBytes({0x9F, 0x01, 0x00, 0x01, 0x00}));
}

TEST(ActionTable, ConstantPoolKeepsBytesAfterItsStrings) {
    // Length 7: the string count 01 00 and "a\0" use 4 bytes. The remaining 3, 01 02 03, are kept
    // in Rest with no log entry, so unlike GotoFrame2 the record comes back unchanged.
    const tBytes bytes = {0x88, 0x07, 0x00, 0x01, 0x00, 'a', 0x00, 0x01, 0x02, 0x03, 0x00};
    tLogWatch log;
    auto list = ReadActions(bytes);
    auto* pool = list->ItemAs<tConstantPoolAction>(0);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Strings().Count(), 1);
    EXPECT_EQ(pool->Rest().StoredData().Size(), 3u);
    EXPECT_EQ(log.Total(), 0);
    EXPECT_EQ(WriteObject(*list), bytes);
}

TEST(ActionTable, DefineFunction2KeepsReservedBitsAndFlagBytes) {
    // Name "f", 1 parameter, 4 registers, flags 1000 0000 / reserved 0x55 / preload global 1.
    const tBytes bytes = {0x8E, 0x0C, 0x00, 'f', 0x00, 0x01, 0x00, 0x04, 0x80, 0xAB,
                          0x02, 'p', 0x00, 0x00, 0x00, 0x00};
    // Length 12 = name 2 + parameter count 2 + register count 1 + two flag bytes + parameter
    // register and name 3 + code size 2. The second flag byte 0xAB is the reserved 0x55 shifted
    // left by one, plus the set preload-global bit.
    tLogWatch log;
    auto list = ReadActions(bytes);
    auto* function = list->ItemAs<tDefineFunction2Action>(0);
    ASSERT_NE(function, nullptr);
    // The non-zero reserved bits are logged once but kept, so the write below still matches the
    // input.
    EXPECT_EQ(log.Count(ecReservedNotZero), 1);
    EXPECT_EQ(function->Reserved(), 0x55u);
    EXPECT_EQ(function->Flag(tDefineFunction2Action::fPreloadParent), 1);
    EXPECT_EQ(function->Flag(tDefineFunction2Action::fPreloadThis), 0);
    EXPECT_EQ(function->PreloadGlobal(), 1);
    EXPECT_EQ(function->RegisterCount(), 4);
    ASSERT_EQ(function->Params().Count(), 1);
    EXPECT_EQ(function->Params().Param(0)->Register(), 2);
    EXPECT_EQ(function->Params().Param(0)->ParamName().AsString(), "p");
    EXPECT_EQ(WriteObject(*list), bytes);

    // Only a byte of exactly 1 is a set flag.
    function->SetFlag(tDefineFunction2Action::fPreloadParent, 2);
    function->SetFlag(tDefineFunction2Action::fPreloadThis, 1);
    // Byte 8 is the first flag byte, after the code, the two length bytes, "f\0", the parameter
    // count and the register count. 0x01 means the value 2 cleared the preload-parent bit 0x80 and
    // only the preload-this bit is set.
    const tBytes written = WriteObject(*list);
    EXPECT_EQ(written[8], 0x01);
}

TEST(ActionTable, ShortPayloadsFailTheirRead) {
    struct tCase {
        const char* Name;
        tBytes Bytes;
    };
    // Each payload ends before a field it needs. GotoFrame needs 2 bytes. DefineFunction2 spends
    // all 6 on an empty name, parameter count, register count and flags, leaving no code size.
    // DefineFunction's 6 bytes hold an empty name, a count of 3 and only two names. Try's 7 bytes
    // hold its flags and three sizes, and flags of 0 ask for a catch name.
    const tCase cases[] = {
        {"GotoFrame with Length 0", {0x81, 0x00, 0x00, 0x00}},
        {"GetURL without its target", {0x83, 0x02, 0x00, 'u', 0x00, 0x00}},
        {"DefineFunction2 without codeSize", {0x8E, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"DefineFunction with too many names", {0x9B, 0x06, 0x00, 0x00, 0x03, 0x00, 'a', 0x00, 0x00, 0x00}},
        {"Try without a catch name", {0x8F, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.Name);
        tLogWatch log;
        auto list = ReadActions(c.Bytes);
        EXPECT_GE(log.Count(ecCantRead), 1);  // the action, and a list element that failed inside it
        // A record whose payload fails is still one element, and its action code is the one read.
        EXPECT_EQ(list->Count(), 1);
        EXPECT_EQ(list->Action(0)->ActionCode(), c.Bytes[0]);
    }
}

TEST(ActionTable, ShortCodesHaveNoPayload) {
    tActionsItem list(nullptr, kAnyStyle);
    // 0x07 and 0x3E are written as one byte each with no length, and writing adds the End byte
    // after them.
    list.AddNew(0x07);
    list.AddNew(0x3E);
    EXPECT_EQ(WriteObject(list), tBytes({0x07, 0x3E, 0x00}));
    EXPECT_STREQ(list.Item(1)->ClassName(), "tReturnAction");
    // The copy keeps each element's class.
    auto copy = list.MakeCopy<tActionsItem>(nullptr, kAnyStyle);
    EXPECT_STREQ(copy->Item(1)->ClassName(), "tReturnAction");
}

}  // namespace
}  // namespace swf
