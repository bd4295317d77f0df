// Push values: every type byte, the property values of old movies, the double's
// word order, and damaged value lists.
#include <gtest/gtest.h>

#include "swf/actions/A_Push.h"
#include "swf/actions/F_PushItems.h"
#include "swf/core/SWF.h"
#include "tests/swf/action_test_util.h"

namespace swf {
namespace {

using testing::ReadActions;
using testing::tBytes;
using testing::tLogWatch;
using testing::WriteObject;

tBytes PushRecord(const tBytes& payload) {
    // Builds a record with action code 0x96 and a 16-bit little-endian payload length, then
    // appends a 0x00 byte. The round-trip comparisons include that trailing byte.
    tBytes bytes = {0x96, static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.push_back(0x00);
    return bytes;
}

std::vector<std::string> ValueClasses(const tActionsItem& list) {
    const auto* push = list.ItemAs<tPushAction>(0);
    // Returns an empty list when the first action is not a push.
    return push != nullptr ? testing::ClassNames(push->Values()) : std::vector<std::string>();
}

const tBytes kEveryType = {
    0x00, 'a', 'b', 0x00,                                // string
    0x01, 0x00, 0x00, 0x40, 0x40,                        // float 3.0
    0x02,                                                // null
    0x03,                                                // undefined
    0x04, 0x03,                                          // register 3
    0x05, 0x02,                                          // boolean, byte kept as read
    0x06, 0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00,  // double 1.0
    0x07, 0x78, 0x56, 0x34, 0x12,                        // integer
    0x08, 0x09,                                          // constant 9
    0x09, 0x00, 0x01,                                    // constant 256
    0x01, 0x01, 0x00, 0xC0, 0x7F,                        // a NaN with payload bits
};

TEST(PushValues, EveryTypeWritesBackAsRead) {
    const tBytes bytes = PushRecord(kEveryType);
    tLogWatch log;
    auto list = ReadActions(bytes);
    // Streaming log.Last() prints the last logged message if any entry was logged.
    EXPECT_EQ(log.Total(), 0) << log.Last();
    EXPECT_EQ(ValueClasses(*list),
              std::vector<std::string>({"tPOString", "tPOFloat", "tPONull", "tPONone", "tPOStoreRegister", "tPOBoolean",
                                        "tPODouble", "tPOU32", "tPODictionaryU8", "tPODictionaryU16", "tPOFloat"}));
    const tPushArrayItems& values = list->ItemAs<tPushAction>(0)->Values();
    EXPECT_EQ(values.ItemAs<tPOFloat>(1)->Value(), 3.0f);
    EXPECT_EQ(values.ItemAs<tPODouble>(6)->Value(), 1.0);
    EXPECT_EQ(values.ItemAs<tPOU32>(7)->Value(), 0x12345678u);
    EXPECT_EQ(values.ItemAs<tPODictionaryU16>(9)->Value(), 256);
    // The round trip is byte-exact, including the boolean's raw byte 2 and the NaN payload.
    EXPECT_EQ(WriteObject(*list), bytes);
}

TEST(PushValues, DoubleStoresTheHighWordFirst) {
    tActionsItem list(nullptr, kAnyStyle);
    list.AddNew(0x96);
    tPushArrayItems& values = list.ItemAs<tPushAction>(0)->Values();
    std::unique_ptr<tSWFItem> item;
    values.CreateItem(item, tPODouble::Class());
    static_cast<tPODouble&>(*item).SetValue(1.0);
    // Adds the value straight into the item vector, so this test only exercises the write path.
    values.Items().push_back(std::move(item));
    // 1.0 as a double is 0x3FF0000000000000. The high 32-bit word is written first and each word
    // is little-endian, giving 00 00 F0 3F and then 00 00 00 00.
    EXPECT_EQ(WriteObject(list), PushRecord({0x06, 0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00}));
}

TEST(PushValues, EmptyPushHasNoValues) {
    // A zero-length payload gives 96 00 00 followed by the trailing 00.
    const tBytes bytes = PushRecord({});
    tLogWatch log;
    auto list = ReadActions(bytes);
    EXPECT_EQ(log.Total(), 0) << log.Last();
    EXPECT_TRUE(ValueClasses(*list).empty());
    EXPECT_EQ(WriteObject(*list), bytes);
}

TEST(PushValues, OldMoviesPushPropertyNumbers) {
    tSWF version4;
    version4.Header()->SetVersion(4);
    tSWF version5;
    version5.Header()->SetVersion(5);
    struct tCase {
        const char* Name;
        tSWF* Document;
        tBytes Float;
        const char* Class;
        tBytes Written;
    };
    // In version 4, some float values read as property value classes and others stay floats. -0.0
    // reads as tPOPX but is written back as +0.0 (00 00 00 00). Version 5 keeps 3.0 a float.
    const tCase cases[] = {
        {"3.0 in version 4", &version4, {0x00, 0x00, 0x40, 0x40}, "tPOPYScale", {0x00, 0x00, 0x40, 0x40}},
        {"3.5 in version 4", &version4, {0x00, 0x00, 0x60, 0x40}, "tPOFloat", {0x00, 0x00, 0x60, 0x40}},
        {"22.0 in version 4", &version4, {0x00, 0x00, 0xB0, 0x41}, "tPOFloat", {0x00, 0x00, 0xB0, 0x41}},
        {"-1.0 in version 4", &version4, {0x00, 0x00, 0x80, 0xBF}, "tPOFloat", {0x00, 0x00, 0x80, 0xBF}},
        {"-0.0 in version 4", &version4, {0x00, 0x00, 0x00, 0x80}, "tPOPX", {0x00, 0x00, 0x00, 0x00}},
        {"13.0 in version 4", &version4, {0x00, 0x00, 0x50, 0x41}, "tPOPName", {0x00, 0x00, 0x50, 0x41}},
        {"15.0 in version 4", &version4, {0x00, 0x00, 0x70, 0x41}, "tPOPURL", {0x00, 0x00, 0x70, 0x41}},
        {"16384.0 in version 4", &version4, {0x00, 0x00, 0x80, 0x46}, "tPOPWthIt", {0x00, 0x00, 0x80, 0x46}},
        {"3.0 in version 5", &version5, {0x00, 0x00, 0x40, 0x40}, "tPOFloat", {0x00, 0x00, 0x40, 0x40}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.Name);
        tBytes payload = {0x01};
        payload.insert(payload.end(), c.Float.begin(), c.Float.end());
        tLogWatch log;
        // The owning document supplies the version that decides whether floats become property
        // values.
        auto list = ReadActions(PushRecord(payload), c.Document);
        EXPECT_EQ(log.Total(), 0) << log.Last();
        EXPECT_EQ(ValueClasses(*list), std::vector<std::string>({c.Class}));
        tBytes written = {0x01};
        written.insert(written.end(), c.Written.begin(), c.Written.end());
        EXPECT_EQ(WriteObject(*list), PushRecord(written));
    }
}

TEST(PushValues, EveryTypeReadsAlikeInVersion4) {
    tSWF version4;
    version4.Header()->SetVersion(4);
    const tBytes bytes = PushRecord(kEveryType);
    auto list = ReadActions(bytes, &version4);
    // The float 3.0 is a property number there; every other value keeps its class.
    EXPECT_EQ(ValueClasses(*list),
              std::vector<std::string>({"tPOString", "tPOPYScale", "tPONull", "tPONone", "tPOStoreRegister",
                                        "tPOBoolean", "tPODouble", "tPOU32", "tPODictionaryU8", "tPODictionaryU16",
                                        "tPOFloat"}));
    EXPECT_EQ(WriteObject(*list), bytes);
}

TEST(PushValues, WithoutADocumentFloatsStayFloats) {
    // No owning document means the newest version, which has no property values.
    auto list = ReadActions(PushRecord({0x01, 0x00, 0x00, 0x40, 0x40}));
    EXPECT_EQ(ValueClasses(*list), std::vector<std::string>({"tPOFloat"}));
}

TEST(PushValues, UnknownTypeEndsTheListAndDropsTheRest) {
    tLogWatch log;
    // Type 0x02 yields a null. The unknown type 0x0A ends the list, and the remaining bytes 01 02
    // are dropped.
    auto list = ReadActions(PushRecord({0x02, 0x0A, 0x01, 0x02}));
    EXPECT_EQ(ValueClasses(*list), std::vector<std::string>({"tPONull"}));
    EXPECT_EQ(log.Count(ecCantReadTag), 1);
    EXPECT_EQ(log.Count(ecRestTooLarge), 1);
    // One ecCantReadTag and one ecRestTooLarge are logged, and the write holds only the null, so
    // the payload length is 1.
    EXPECT_EQ(WriteObject(*list), PushRecord({0x02}));
}

TEST(PushValues, ValuesCutShortFailThePush) {
    const tBytes cases[] = {
        {0x00, 'a', 'b'},              // string without its terminator
        {0x06, 0x00, 0x00, 0xF0, 0x3F},  // half a double
        {0x01, 0x00, 0x00},            // half a float
        {0x09, 0x01},                  // half a constant index
    };
    for (const tBytes& payload : cases) {
        // Each case is labelled in failure output by its type byte.
        SCOPED_TRACE(static_cast<int>(payload[0]));
        tLogWatch log;
        auto list = ReadActions(PushRecord(payload));
        EXPECT_GE(log.Count(ecCantRead), 1);
        // Even with a truncated value, the push action itself is still produced, with code 0x96,
        // while ecCantRead is logged at least once.
        ASSERT_EQ(list->Count(), 1);
        EXPECT_EQ(list->Action(0)->ActionCode(), 0x96);
    }
}

}  // namespace
}  // namespace swf
