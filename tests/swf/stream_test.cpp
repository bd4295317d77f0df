/*
 * Checks tSWFStream as a bit-level reader and writer. Bit fields run most significant bit first,
 * while whole numbers are little-endian, even when they start mid-byte. Failed reads latch a
 * negative Shortfall until the position is moved to a new place. Views attached to outside memory
 * can be read and written only within their size. Owned streams grow, shrink, shift their tail and
 * clone with their position. The tests also cover BitsNeeded width sizing and the short and long
 * tag and action headers, with their exact failure log lines.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LogCapture.h"
#include "StreamBytes.h"
#include "swf/core/D_Storages.h"

namespace swf {
namespace {

using test::Bytes;
using test::Fill;
using Bytes8 = std::vector<uint8_t>;

TEST(StreamBits, FieldsAreTakenMostSignificantFirst) {
    tSWFStream s;
    Fill(s, {0xA5, 0xFF});
    // 0xA5 is 101 00101, so the 3-bit field is 5 and the following 5-bit field is also 5. That
    // ends exactly on the byte boundary, where BitsLeft returns to 8.
    EXPECT_EQ(s.UB(3), 5u);
    EXPECT_EQ(s.UB(5), 5u);
    EXPECT_EQ(s.Position(), 1u);
    EXPECT_EQ(s.BitsLeft(), 8);

    Fill(s, {0x80});
    int32_t value = 7;
    // A zero-width read succeeds and sets the value to 0, overwriting the previous 7.
    EXPECT_TRUE(s.ReadSB(value, 0));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(s.BitsLeft(), 8);  // a zero-width field consumes nothing
    // 0x80 starts with bit 1, and as a one-bit signed field that is -1. The next three bits 000
    // give 0.
    EXPECT_EQ(s.SB(1), -1);
    EXPECT_EQ(s.SB(3), 0);
}

TEST(StreamBits, UnalignedWordReadsTheNextSixteenBitsAndSwapsThem) {
    tSWFStream s;
    Fill(s, {0x34, 0x12});
    EXPECT_EQ(s.U16(), 0x1234);

    Fill(s, {0x34, 0x12, 0x80});
    s.UB(1);
    // Bits 1..16 are 0x6825 taken big-endian first, then byte-swapped.
    EXPECT_EQ(s.U16(), 0x2568);
    // The unaligned 16-bit read leaves the stream inside byte 2, with one bit of it used and 7
    // left.
    EXPECT_EQ(s.Position(), 2u);
    EXPECT_EQ(s.BitsLeft(), 7);
}

TEST(StreamBits, SignedFieldsSignExtend) {
    struct Case { Bytes8 bytes; uint32_t bits; int32_t expected; };
    const Case cases[] = {
        {{0xF0}, 4, -1},
        {{0x70}, 4, 7},
        {{0x80, 0x00}, 9, -256},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 32, -1},
        {{0x80, 0x00, 0x00, 0x00}, 32, INT32_MIN},
    };
    for (const auto& c : cases) {
        tSWFStream s;
        s.WriteBytes(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        s.SetPosition(0);
        EXPECT_EQ(s.SB(c.bits), c.expected) << c.bits;
    }
}

TEST(StreamBits, WritesMergeIntoPartialBytesAndRoundTrip) {
    tSWFStream s;
    EXPECT_TRUE(s.WriteUB(5, 3));
    EXPECT_TRUE(s.WriteSB(-3, 7));
    EXPECT_TRUE(s.WriteUB(0x1FFFF, 17));
    EXPECT_TRUE(s.WriteFB(-1.5f, 19));
    s.Align();
    // The widths are 3 + 7 + 17 + 19 = 46 bits, and Align pads them to six bytes.
    EXPECT_EQ(s.Size(), 6u);
    s.SetPosition(0);
    EXPECT_EQ(s.UB(3), 5u);
    EXPECT_EQ(s.SB(7), -3);
    EXPECT_EQ(s.UB(17), 0x1FFFFu);
    // FB uses a fixed-point form, so -1.5 survives the 19-bit write and read exactly.
    EXPECT_FLOAT_EQ(s.FB(19), -1.5f);
}

TEST(StreamBits, AlignKeepsAPartlyWrittenLastByte) {
    tSWFStream s;
    s.WriteUB(1, 1);
    s.Align();
    // Align pads the partial byte with zeros and keeps it, so the single written 1 bit becomes
    // 0x80. The next whole-byte write lands after it.
    EXPECT_EQ(Bytes(s), (Bytes8{0x80}));
    s.WriteU8(0x42);
    EXPECT_EQ(Bytes(s), (Bytes8{0x80, 0x42}));
}

TEST(StreamBits, FieldsWiderThanThirtyTwoBitsFail) {
    tSWFStream s;
    Fill(s, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    uint32_t value = 99;
    EXPECT_FALSE(s.ReadUB(value, 33));
    // A width over 32 fails before reading anything. The output is zeroed and the stream is marked
    // not OK.
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(s.IsOK());

    tSWFStream out;
    EXPECT_FALSE(out.WriteUB(1, 255));
    EXPECT_FALSE(out.IsOK());
    // A write that is too wide adds no bytes at all.
    EXPECT_EQ(out.Size(), 0u);
}

TEST(StreamNumbers, Fixed8) {
    tSWFStream s;
    Fill(s, {0x00, 0x0C});
    EXPECT_FLOAT_EQ(s.Fixed8(), 12.0f);

    struct Case { float value; Bytes8 bytes; };
    // Fixed8 is a 16-bit little-endian value in 1/256 units. 24.5 is 6272, or 0x1880, giving bytes
    // 80 18. -1.5 is -384, or 0xFE80. -0.25 is -64, or 0xFFC0.
    const Case cases[] = {{24.5f, {0x80, 0x18}}, {-1.5f, {0x80, 0xFE}}, {-0.25f, {0xC0, 0xFF}}, {0.0f, {0, 0}}};
    for (const auto& c : cases) {
        tSWFStream out;
        ASSERT_TRUE(out.WriteFixed8(c.value));
        EXPECT_EQ(Bytes(out), c.bytes) << c.value;
        out.SetPosition(0);
        EXPECT_FLOAT_EQ(out.Fixed8(), c.value);
    }
}

TEST(StreamNumbers, LittleEndianIntegersAndFloats) {
    tSWFStream s;
    s.WriteU32(0x12345678);
    s.WriteSI16(-2);
    s.WriteFloat(1.0f);
    // 0xFFFE is -2, and 1.0f is 0x3F800000 stored low byte first.
    EXPECT_EQ(Bytes(s), (Bytes8{0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F}));
    s.SetPosition(0);
    EXPECT_EQ(s.U32(), 0x12345678u);
    EXPECT_EQ(s.SI16(), -2);
    EXPECT_EQ(s.Float(), 1.0f);
}

TEST(StreamNumbers, LittleEndianIntegersOffAByteBoundaryKeepTheirByteOrder) {
    tSWFStream s;
    s.WriteUB(1, 1);
    s.WriteU16(0x1234);
    s.Align();
    // 1, then 0x34 and 0x12 a bit later: 1001 1010, 0000 1001, 0 and padding.
    EXPECT_EQ(Bytes(s), (Bytes8{0x9A, 0x09, 0x00}));
    s.SetPosition(0);
    EXPECT_EQ(s.UB(1), 1u);
    EXPECT_EQ(s.U16(), 0x1234u);
}

TEST(StreamShortfall, FailedReadsLatchUntilAMoveSucceeds) {
    tSWFStream s;
    Fill(s, {0x01, 0x02, 0x03});
    s.SetPosition(2);
    uint32_t value = 5;
    // Four bytes are wanted and one is left, so Shortfall is -3. The value is zeroed and the
    // position moves to the end, 3.
    EXPECT_FALSE(s.ReadU32(value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(s.Shortfall(), -3);
    EXPECT_EQ(s.Remaining(), -3);
    EXPECT_EQ(s.Position(), 3u);
    EXPECT_FALSE(s.ReadU8(*reinterpret_cast<uint8_t*>(&value)));
    // Each further failed read adds its missing bytes to the latched value, here -3 and then -1
    // more.
    EXPECT_EQ(s.Shortfall(), -4);  // consecutive failures accumulate

    s.SetPosition(3);  // same position: nothing changes
    EXPECT_FALSE(s.IsOK());
    // Only a move to a different position clears the failure. Remaining then counts normally
    // again.
    s.SetPosition(1);
    EXPECT_TRUE(s.IsOK());
    EXPECT_EQ(s.Remaining(), 2);

    // A position beyond the size is clamped to the end. The overshoot is recorded as shortfall, 3
    // - 10 = -7.
    s.SetPosition(10);
    EXPECT_EQ(s.Position(), 3u);
    EXPECT_EQ(s.Shortfall(), -7);
}

TEST(StreamShortfall, ReadBytesCopiesWhatIsThereBeforeFailing) {
    tSWFStream s;
    Fill(s, {0xAA, 0xBB});
    uint8_t out[4] = {0, 0, 0, 0};
    // The two available bytes are copied before the read reports failure. The rest of the buffer
    // is left as it was, and Shortfall counts the 2 missing bytes.
    EXPECT_FALSE(s.ReadBytes(out, 4));
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(out[1], 0xBB);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(s.Shortfall(), -2);
}

TEST(StreamViews, WritingBeyondAViewFailsAndLeavesTheMemoryAlone) {
    uint8_t memory[4] = {1, 2, 3, 4};
    tSWFStream view;
    view.Attach(memory, 2);
    view.SetPosition(1);
    // From position 1 in a two-byte view, two bytes would end past the view. The write fails as a
    // whole, and the byte inside the view is not written either.
    EXPECT_FALSE(view.WriteU16(0xFFFF));
    EXPECT_FALSE(view.WriteBytes("xyz", 3));
    EXPECT_EQ(memory[1], 2);
    EXPECT_EQ(memory[2], 3);
    EXPECT_EQ(view.Size(), 2u);
    view.SetPosition(0);
    EXPECT_TRUE(view.WriteU8(9));  // inside the view, writing is allowed
    EXPECT_EQ(memory[0], 9);
}

TEST(StreamViews, AViewOfNoMemoryIsEmpty) {
    tSWFStream view;
    // A null memory pointer gives an empty view, whatever size is passed.
    view.Attach(nullptr, 5);
    EXPECT_EQ(view.Size(), 0u);
    EXPECT_EQ(view.Capacity(), 0u);
    EXPECT_EQ(view.Remaining(), 0);
    uint8_t value = 1;
    EXPECT_FALSE(view.ReadU8(value));
    EXPECT_EQ(view.Position(), 0u);
}

TEST(StreamViews, CloneSharesAViewButCopiesOwnedBytes) {
    uint8_t memory[2] = {7, 8};
    tSWFStream view;
    view.Attach(memory, 2);
    auto viewClone = view.Clone();
    // A clone of a view points at the same outside memory and does not own it.
    EXPECT_EQ(viewClone->Memory(), memory);
    EXPECT_FALSE(viewClone->OwnsMemory());

    tSWFStream owned;
    Fill(owned, {1, 2, 3});
    owned.SetPosition(2);
    auto copy = owned.Clone();
    // A clone of an owned stream copies the bytes to new memory and keeps the position, 2.
    EXPECT_NE(copy->Memory(), owned.Memory());
    EXPECT_EQ(Bytes(*copy), Bytes(owned));
    EXPECT_EQ(copy->Position(), 2u);

    tSWFStream assigned;
    // Assign always makes an owned copy, even from a view.
    assigned.Assign(view);
    EXPECT_TRUE(assigned.OwnsMemory());
    EXPECT_NE(assigned.Memory(), memory);
    EXPECT_EQ(Bytes(assigned), (Bytes8{7, 8}));
}

TEST(StreamResize, WritingItsOwnBytesSurvivesGrowth) {
    tSWFStream s;
    Fill(s, {1, 2, 3});
    s.SetPosition(3);
    // The source points into the stream's own buffer, which may move when the buffer grows. The
    // bytes must still come out as 1, 2, 3.
    ASSERT_TRUE(s.WriteBytes(s.Memory(), 3));
    EXPECT_EQ(Bytes(s), (Bytes8{1, 2, 3, 1, 2, 3}));
}

TEST(StreamResize, SetSizeZeroFillsAndClampsThePosition) {
    tSWFStream s;
    Fill(s, {1, 2, 3, 4});
    s.SetPosition(3);
    // Shrinking below the position pulls the position back to the new size, 2.
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2u);
    s.SetSize(4);
    // Growing again fills the new bytes with zeros, not the old 3 and 4.
    EXPECT_EQ(Bytes(s), (Bytes8{1, 2, 0, 0}));
    EXPECT_EQ(s.Capacity(), 4u);
}

TEST(StreamResize, ShiftTailOpensAndClosesGapsAtThePosition) {
    tSWFStream s;
    Fill(s, {1, 2, 3, 4, 5});
    s.SetPosition(1);
    // The tail from the position on moves forward by 2, so byte 2 goes to index 3 and byte 5 to
    // index 6. The position stays at 1.
    EXPECT_TRUE(s.ShiftTail(2));
    EXPECT_EQ(s.Size(), 7u);
    EXPECT_EQ(s.Position(), 1u);
    EXPECT_EQ(s.Memory()[3], 2);
    EXPECT_EQ(s.Memory()[6], 5);

    EXPECT_TRUE(s.ShiftTail(-2));
    EXPECT_EQ(Bytes(s), (Bytes8{1, 2, 3, 4, 5}));

    // A removal never reaches before the position.
    s.SetPosition(3);
    // At position 3 only two bytes follow, so -100 removes just those two.
    EXPECT_TRUE(s.ShiftTail(-100));
    EXPECT_EQ(Bytes(s), (Bytes8{1, 2, 3}));

    uint8_t memory[3] = {1, 2, 3};
    tSWFStream view;
    view.Attach(memory, 3);
    // A view cannot change its size, so shifting either way fails and the size stays 3.
    EXPECT_FALSE(view.ShiftTail(1));
    EXPECT_FALSE(view.ShiftTail(-1));
    EXPECT_EQ(view.Size(), 3u);
}

TEST(StreamUtilities, BitsNeeded) {
    struct Case { int64_t value; bool isSigned; uint32_t bits; };
    const Case cases[] = {
        {0, false, 0}, {0, true, 0}, {1, false, 1}, {255, false, 8}, {0xFFFFFFFFll, false, 32},
        {-1, true, 1}, {1, true, 2}, {-2, true, 2}, {5, true, 4}, {-4, true, 3},
        {11000, true, 15}, {int64_t{1} << 31, true, 33},
    };
    for (const auto& c : cases) EXPECT_EQ(BitsNeeded(c.value, c.isSigned), c.bits) << c.value << " " << c.isSigned;
    EXPECT_EQ(BitsNeeded(MaxAbs(-4, 3), true), 4u);
    // -4 and 3 each fit in 3 signed bits, yet the list needs 4. The result matches BitsNeeded on
    // the larger magnitude, 4.
    EXPECT_EQ(SignedBitsNeeded({-4, 3, 0}), 4u);
    EXPECT_EQ(SignedBitsNeeded({0, 0}), 0u);
}

TEST(StreamHeaders, TagHeadersInBothForms) {
    tSWFStream s;
    Fill(s, {0x3F, 0x03, 0x05, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 0x40, 0x00});
    uint16_t code = 0;
    bool longForm = false;
    tSWFStream body;
    ASSERT_TRUE(s.ReadTagHeader(code, longForm, body));
    // 0x033F holds code 12 in its upper ten bits and length 63 in its lower six. A length of 63
    // means a 32-bit length follows, here 5.
    EXPECT_EQ(code, 12);
    EXPECT_TRUE(longForm);
    EXPECT_EQ(body.Size(), 5u);
    EXPECT_EQ(body.Memory(), s.Memory() + 6);  // a view, not a copy
    ASSERT_TRUE(s.ReadTagHeader(code, longForm, body));
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(longForm);
    // 0x0040 is code 1 with length 0, read in the short form with an empty body.
    EXPECT_EQ(body.Size(), 0u);
}

TEST(StreamHeaders, SixtyTwoByteBodiesAreTheLargestShortForm) {
    for (uint32_t size : {0u, 62u, 63u}) {
        tSWFStream body;
        body.SetSize(size);
        tSWFStream out;
        ASSERT_TRUE(out.WriteTagHeader(9, false, &body));
        const uint32_t header = size > 62 ? 6 : 2;
        EXPECT_EQ(out.Size(), header + size);
        out.SetPosition(0);
        // A short length of 63 would mean the long form, so 62 is the largest short length. Bodies
        // over 62 bytes get the 6-byte header, and the lower six bits read 63.
        EXPECT_EQ(out.U16() & 0x3F, size > 62 ? 63u : size);
    }
    tSWFStream forced;
    tSWFStream small;
    small.SetSize(10);
    forced.WriteTagHeader(2, true, &small);
    // Forcing the long form gives a 6-byte header even for 10 bytes, 16 in all.
    EXPECT_EQ(forced.Size(), 16u);
    tSWFStream none;
    none.WriteTagHeader(0x401, false, nullptr);  // only the low 10 bits of the code count
    // 0x401 keeps only 0x001 in its low ten bits. Shifted left by six that is 0x0040, and a null
    // body gives length 0.
    EXPECT_EQ(Bytes(none), (Bytes8{0x40, 0x00}));
}

TEST(StreamHeaders, ATagLongerThanTheDataIsLoggedAndStopsAfterItsHeader) {
    test::LogCapture log;
    tSWFStream s;
    Fill(s, {0x45, 0x00, 0xAA});  // code 1, length 5, one byte there
    uint16_t code;
    bool longForm;
    tSWFStream body;
    // 0x0045 is code 1 with length 5, but only one byte follows. The read fails with the position
    // just after the header, and one fatal line is logged.
    EXPECT_FALSE(s.ReadTagHeader(code, longForm, body));
    EXPECT_EQ(s.Position(), 2u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "0  Fatal error  Read data is more than the file size, class name: \"tSWFStream\" with message: "
              "\"Requied size: 5, from absolure rest: 1. Real data size: 3, Offset: 2, tag ID: 1, navigation "
              "terminated\"");
}

TEST(StreamHeaders, ActionHeaders) {
    tSWFStream s;
    Fill(s, {0x07, 0x81, 0x02, 0x00, 0x05, 0x00, 0x96, 0x09, 0x00});
    uint8_t code;
    tSWFStream body;
    ASSERT_TRUE(s.ReadActionHeader(code, body));
    EXPECT_EQ(code, 0x07);
    // Action codes below 0x80 carry no length, so 0x07 takes one byte and gets an empty body.
    EXPECT_EQ(body.Size(), 0u);
    ASSERT_TRUE(s.ReadActionHeader(code, body));
    EXPECT_EQ(code, 0x81);
    // 0x81 has the high bit set, so a 16-bit length follows, here 2, and the body is the two bytes
    // 05 00.
    EXPECT_EQ(Bytes(body), (Bytes8{0x05, 0x00}));

    test::LogCapture log;
    // 0x96 declares 9 bytes, but none remain, so the read fails and logs.
    EXPECT_FALSE(s.ReadActionHeader(code, body));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "0  Fatal error  Read data is more than the file size, class name: \"tSWFStream\" with message: "
              "\"Offset: 9, queried size: 9, real size: 9, absolure rest: 0, action ID: 150, navigation "
              "terminated\", (9)");

    tSWFStream out;
    out.WriteActionHeader(0x07, nullptr);
    out.WriteActionHeader(0x99, nullptr);
    tSWFStream payload;
    payload.WriteU16(3);
    out.WriteActionHeader(0x81, &payload);
    // 0x07 is written as one byte. 0x99 has the high bit set, so it gets a zero length even with
    // no payload. 0x81 gets the payload's 2-byte length and then its bytes.
    EXPECT_EQ(Bytes(out), (Bytes8{0x07, 0x99, 0x00, 0x00, 0x81, 0x02, 0x00, 0x03, 0x00}));
}

}  // namespace
}  // namespace swf
