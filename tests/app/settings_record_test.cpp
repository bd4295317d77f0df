/*
 * Tests the fixed-size settings record. Strings are stored as a length byte followed by text, and
 * numbers are little-endian at fixed offsets. Decoding caps each string at its field's room.
 * Encoding refuses an oversized string by its key and leaves the record unchanged.
 */
#include "app/PlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// Sets a 255-character string, a negative version part, a 16-bit mask, a customTop above 65535,
// and flags.
TPlayerSettings SampleSettings() {
    TPlayerSettings s;
    s.title = "Demo";
    s.companyLine1 = "Acme";
    s.version = {1, 2, 3, -4};
    s.singleInstance = true;
    s.trayTooltip = "tip";
    s.balloonText = std::string(255, 'b');
    s.commandMask = 0x1813;
    s.snapDistance = 12;
    s.positionMode = 9;
    s.customLeft = -5;
    s.customTop = 70000;
    s.sizeMode = 3;
    s.windowWidth = 1020;
    s.windowHeight = 240;
    s.dragByClientArea = true;
    return s;
}

TEST(SettingsRecord, EncodesEveryFieldAtItsOffset) {
    TSettingsRecord record;
    std::string badKey;
    ASSERT_TRUE(EncodeSettings(SampleSettings(), record, badKey));
    struct Expect { size_t offset; std::vector<uint8_t> bytes; };
    // Worked values: version -4 is FC FF FF FF, commandMask 0x1813 is stored low byte first, and
    // customTop 70000 is 0x00011170. Width 1020 is 0x3FC and height 240 is 0xF0. The 255-byte
    // balloon text runs from 0x504 to 0x602, with a zero after it.
    const Expect expectations[] = {
        {0x000, {4, 'D', 'e', 'm', 'o', 0}},
        {0x233, {4, 'A', 'c', 'm', 'e'}},
        {0x32C, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}},
        {0x33C, {1, 0, 0, 0}},
        {0x340, {3, 't', 'i', 'p'}},
        {0x503, {255, 'b'}},
        {0x602, {'b', 0}},
        {0x70C, {0x13, 0x18}},
        {0x82C, {12, 0, 0, 0, 9}},
        {0x834, {0xFB, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
        {0x83D, {3}},
        {0x840, {0xFC, 0x03, 0, 0, 0xF0, 0, 0, 0}},
        {0x84A, {1, 0, 0, 0, 0, 0}},
    };
    for (const Expect& e : expectations) {
        for (size_t i = 0; i < e.bytes.size(); ++i)
            EXPECT_EQ(record[e.offset + i], e.bytes[i]) << "offset 0x" << std::hex << e.offset + i;
    }
    // Decoding the encoded record gives back every field.
    EXPECT_EQ(DecodeSettings(record), SampleSettings());
}

TEST(SettingsRecord, AllZeroRecordMeansEverythingOff) {
    EXPECT_EQ(DecodeSettings(TSettingsRecord{}), TPlayerSettings{});
}

TEST(SettingsRecord, LengthByteBeyondCapacityStopsAtTheField) {
    TSettingsRecord record{};
    // The title has room for 50 bytes after its length byte, so the length 255 is cut to 50. The
    // 'R' at 51 belongs to the next field and is not taken.
    record[0] = 255;  // title: capacity 50
    for (size_t i = 1; i <= 50; ++i) record[i] = 'x';
    record[51] = 'R';  // first byte of the next field
    record[0x290] = 200;  // movie name: capacity 30, followed by a reserved string
    for (size_t i = 0; i < 31; ++i) record[0x291 + i] = static_cast<uint8_t>('a' + i % 26);
    const TPlayerSettings s = DecodeSettings(record);
    EXPECT_EQ(s.title, std::string(50, 'x'));
    // The movie name keeps 30 of the 31 letters, and the last kept is 'a' + 29 % 26, which is 'd'.
    EXPECT_EQ(s.movieName.size(), 30u);
    EXPECT_EQ(s.movieName.back(), 'a' + 29 % 26);
}

TEST(SettingsRecord, TextBehindTheLengthIsIgnored) {
    TSettingsRecord record{};
    const char stored[] = "\x03" "abcdef";
    std::copy(stored, stored + 7, record.begin());
    EXPECT_EQ(DecodeSettings(record).title, "abc");
}

TEST(SettingsRecord, StringLongerThanItsFieldIsRefusedByName) {
    TSettingsRecord record{};
    record[5] = 0x55;
    TPlayerSettings s;
    s.title = std::string(50, 't');
    s.balloonTitle = std::string(65, 'b');
    std::string badKey;
    // A 65-character balloonTitle is refused before anything is written, so even the title, which
    // fits, is not stored.
    EXPECT_FALSE(EncodeSettings(s, record, badKey));
    EXPECT_EQ(badKey, "balloonTitle");
    EXPECT_EQ(record[5], 0x55);  // untouched
    // At 64 characters it fits, and the 50-character title, exactly its room, is stored in full.
    s.balloonTitle.pop_back();
    ASSERT_TRUE(EncodeSettings(s, record, badKey));
    EXPECT_EQ(DecodeSettings(record).title, std::string(50, 't'));
}

TEST(SettingsRecord, PayloadFillsTheFrontOfAZeroRecord) {
    // A short payload fills the front of the record and the rest stays zero. A long one is cut at
    // kSettingsRecordSize.
    const std::vector<uint8_t> shortPayload(100, 0xAB);
    const TSettingsRecord fromShort = SettingsRecordFromPayload(shortPayload.data(), shortPayload.size());
    EXPECT_EQ(fromShort[99], 0xAB);
    EXPECT_EQ(fromShort[100], 0);
    EXPECT_EQ(fromShort[kSettingsRecordSize - 1], 0);

    std::vector<uint8_t> longPayload(kSettingsRecordSize + 10, 0xCD);
    const TSettingsRecord fromLong = SettingsRecordFromPayload(longPayload.data(), longPayload.size());
    EXPECT_EQ(fromLong[kSettingsRecordSize - 1], 0xCD);
}

}  // namespace
}  // namespace app
