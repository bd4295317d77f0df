/*
 * Checks the basic record items (rectangles, matrices, colour transforms, colours, strings, and
 * raw or zlib-compressed dumps) against exact bytes. Items are written with WrittenBytes, and
 * their reads are fed from streams prepared with Fill or Load. Reads are checked on decoded fields
 * and on where the stream position ends up. The style argument given at construction or through
 * SetItemStyle picks between forms of a record, as with colours that take three or four bytes. The
 * failure paths are checked too: a value wider than its bit-width field makes Write return false,
 * and LogCapture records the warnings from short or undecodable data.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TagBytes.h"
#include "swf/core/I_Dumps.h"
#include "swf/core/I_Records.h"
#include "swf/core/I_Strings.h"

namespace swf {
namespace {

using test::Bytes;
using test::Fill;
using test::Load;
using test::WrittenBytes;
using Bytes8 = std::vector<uint8_t>;

// The width field is 01111 = 15, because 11000 needs 15 signed bits. That is five bits plus four
// 15-bit fields, 65 bits in all, padded to nine bytes. An all-zero rectangle has width 0, so its
// five zero bits fit in one byte.
TEST(Rect, WidthFollowsTheLargestMagnitude) {
    tRectItem rect(nullptr, kAnyStyle);
    rect.SetRect(0, 11000, 0, 8000);
    EXPECT_EQ(WrittenBytes(rect), (Bytes8{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));

    tRectItem zero(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(zero), (Bytes8{0x00}));

    tSWFStream s;
    Fill(s, {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0xEE});
    tRectItem back(nullptr, kAnyStyle);
    ASSERT_TRUE(back.Read(s));
    EXPECT_EQ(back.Xmax(), 11000);
    EXPECT_EQ(back.Ymax(), 8000);
    // The read takes exactly nine bytes and leaves the trailing 0xEE unread. This shows the
    // padding bits of the last byte are skipped, but no more than that.
    EXPECT_EQ(s.Position(), 9u);

    tRectItem huge(nullptr, kAnyStyle);
    // A five-bit width can state at most 31, so no width can describe this value and Write must
    // refuse rather than truncate.
    huge.SetXmin(INT32_MIN);  // needs 33 bits: the five-bit width cannot say so
    tSWFStream out;
    EXPECT_FALSE(huge.Write(out));
}

TEST(Matrix, IdentityWithZeroTranslationIsOneByte) {
    tMatrixItem matrix(nullptr, kAnyStyle);
    // A default matrix is empty. Its byte holds HasScale 0, HasRotate 0 and a five-bit translate
    // width of 0, seven bits in all, padded to one byte.
    EXPECT_TRUE(matrix.IsEmpty());
    EXPECT_EQ(WrittenBytes(matrix), (Bytes8{0x00}));

    matrix.SetScaleX(2.0f);
    matrix.SetRotateSkew1(-0.5f);
    matrix.SetTranslateX(-20);
    matrix.SetTranslateY(300);
    tSWFStream s;
    Load(s, WrittenBytes(matrix));
    tMatrixItem back(nullptr, kAnyStyle);
    ASSERT_TRUE(back.Read(s));
    EXPECT_EQ(back.ScaleX(), 2.0f);
    // Only ScaleX was set, but HasScale writes both scale terms, so ScaleY comes back as its
    // default 1.0. RotateSkew0 comes back as 0 alongside the set RotateSkew1.
    EXPECT_EQ(back.ScaleY(), 1.0f);
    EXPECT_EQ(back.RotateSkew0(), 0.0f);
    EXPECT_EQ(back.RotateSkew1(), -0.5f);
    EXPECT_EQ(back.TranslateX(), -20);
    EXPECT_EQ(back.TranslateY(), 300);
    // Nothing remains after the read, so the reader consumes the padding of the final byte just as
    // the writer produced it.
    EXPECT_EQ(s.Remaining(), 0);
    // MakeEmpty must restore the identity form, because IsEmpty is what decides the one-byte
    // output checked above.
    back.MakeEmpty();
    EXPECT_TRUE(back.IsEmpty());
}

TEST(ColorTransform, OnlyTheValueOneMarksAbsentMultiplyTerms) {
    tCXFormItem form(nullptr, kAnyStyle);
    // A fresh transform has no add terms and only multiply terms of 1. It therefore counts as
    // empty and writes both flags as 0 in one byte.
    EXPECT_TRUE(form.IsEmpty());
    EXPECT_EQ(WrittenBytes(form), (Bytes8{0x00}));

    form.SetRedMult(256);
    form.SetGreenMult(256);
    form.SetBlueMult(256);
    EXPECT_TRUE(form.HasMultTerms());
    // HasAdd 0, HasMult 1, width 10, then three 10-bit fields of 256.
    EXPECT_EQ(WrittenBytes(form), (Bytes8{0x69, 0x00, 0x40, 0x10, 0x00}));

    form.SetHasAlpha(true);
    // A non-zero alpha add turns on the add terms, so all four adds are written, including RedAdd
    // at 0.
    form.SetAlphaAdd(-1);
    tSWFStream s;
    ASSERT_TRUE(form.Write(s));
    s.SetPosition(0);
    tCXFormItem back(nullptr, kAnyStyle);
    // The reader must be told HasAlpha before Read, because the record does not say whether alpha
    // terms follow. Without it the alpha fields would be taken as colour data.
    back.SetHasAlpha(true);
    ASSERT_TRUE(back.Read(s));
    EXPECT_EQ(back.RedMult(), 256);
    // AlphaMult was never set, yet it is written under HasMult and read back as 1.
    EXPECT_EQ(back.AlphaMult(), 1);
    EXPECT_EQ(back.AlphaAdd(), -1);
    EXPECT_EQ(back.RedAdd(), 0);
}

TEST(ColorTransform, NoFlagsLeaveTheFieldsAsTheyWere) {
    tCXFormItem form(nullptr, kAnyStyle);
    form.SetRedAdd(5);
    tSWFStream s;
    Fill(s, {0x00});
    // Byte 0x00 clears both HasAdd and HasMult, so Read touches no field and the earlier RedAdd of
    // 5 survives. Only MakeEmpty resets it.
    ASSERT_TRUE(form.Read(s));
    EXPECT_EQ(form.RedAdd(), 5);
    form.MakeEmpty();
    EXPECT_EQ(form.RedAdd(), 0);

    tCXFormItem wide(nullptr, kAnyStyle);
    // A four-bit width can state at most 15 bits, and 40000 needs 17 signed bits, so Write fails.
    wide.SetRedAdd(40000);  // needs 17 bits: more than the four-bit width can say
    tSWFStream out;
    EXPECT_FALSE(wide.Write(out));
}

TEST(Color, TheStyleDecidesOnAlpha) {
    tSWFStream s;
    Fill(s, {1, 2, 3, 4});
    tColorItem color(nullptr, 3);
    // Style 3 reads red, green, blue and alpha, four bytes, so alpha is the fourth byte, 4.
    ASSERT_TRUE(color.Read(s));
    EXPECT_EQ(color.Alpha(), 4);
    EXPECT_EQ(s.Position(), 4u);

    color.SetItemStyle(2);
    s.SetPosition(0);
    // Style 2 reads only three bytes. The same object now writes three bytes too, because the
    // style decides the form on both paths.
    ASSERT_TRUE(color.Read(s));
    EXPECT_EQ(s.Position(), 3u);
    EXPECT_EQ(WrittenBytes(color), (Bytes8{1, 2, 3}));

    color.SetItemStyle(255);  // no particular version: keeps the current form
    EXPECT_FALSE(color.HasAlpha());
}

TEST(Strings, BothFormsRoundTrip) {
    tSWFStream s;
    Fill(s, {3, 'a', 'b', 'c', 'x', 'y', 0, 'z'});
    tPascalStringItem pascal(nullptr, kAnyStyle);
    // The Pascal form reads a length byte of 3 and then that many bytes. The zero-terminated read
    // then starts right after, at 'x', and stops after the 0.
    ASSERT_TRUE(pascal.Read(s));
    EXPECT_EQ(pascal.AsString(), "abc");
    t0TrmStringItem zero(nullptr, kAnyStyle);
    ASSERT_TRUE(zero.Read(s));
    EXPECT_EQ(zero.AsString(), "xy");
    EXPECT_EQ(WrittenBytes(pascal), (Bytes8{3, 'a', 'b', 'c'}));
    EXPECT_EQ(WrittenBytes(zero), (Bytes8{'x', 'y', 0}));

    // At the very end without its terminator: the read fails and keeps the bytes.
    ASSERT_FALSE(zero.Read(s));
    // The failed read still replaces the old "xy" with what it found.
    EXPECT_EQ(zero.AsString(), "z");
}

TEST(Strings, TooLongForTheLengthByteFailsTheWrite) {
    tPascalStringItem pascal(nullptr, kAnyStyle);
    pascal.SetString(std::string(256, 'q'));
    tSWFStream out;
    // The length byte can count at most 255, so 256 characters cannot be written.
    EXPECT_FALSE(pascal.Write(out));
    pascal.SetString(std::string(255, 'q'));
    // That is 255 characters plus the one length byte.
    EXPECT_EQ(WrittenBytes(pascal).size(), 256u);
}

TEST(Strings, TextIsCopiedEvenFromAView) {
    uint8_t memory[3] = {'a', 'b', 'c'};
    tSWFStream view;
    view.Attach(memory, 3);
    t0TrmStringItem text(nullptr, kAnyStyle);
    text.SetText(view);
    // Changing the attached memory after SetText leaves the item's text alone, because SetText
    // copied the bytes.
    memory[0] = 'X';
    EXPECT_EQ(text.AsString(), "abc");

    std::unique_ptr<t0TrmStringItem> copy;
    text.MakeCopy(nullptr, kAnyStyle, copy);
    text.SetString("changed");
    // MakeCopy hands back an independent item through the unique_ptr. Later changes to the source
    // do not reach it.
    EXPECT_EQ(copy->AsString(), "abc");
}

TEST(Strings, WordCountedList) {
    tSWFStream s;
    // The count is a little-endian 16-bit word (2, 0), followed by that many zero-terminated
    // strings.
    Fill(s, {2, 0, 'a', 0, 'b', 'c', 0});
    t0TrmStringsItem list(nullptr, kAnyStyle);
    ASSERT_TRUE(list.Read(s));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.String(1)->AsString(), "bc");
    EXPECT_EQ(WrittenBytes(list), (Bytes8{2, 0, 'a', 0, 'b', 'c', 0}));
}

TEST(Dump, AShortBodyShortensTheBlock) {
    test::LogCapture log;
    tSWFStream s;
    // SetSize gives the stream 40 zero bytes, fewer than the 100 the dump expects.
    s.SetSize(40);
    tDumpItem dump(nullptr, kAnyStyle);
    dump.SetDumpSize(100);
    EXPECT_TRUE(dump.Read(s));
    // The dump shrinks to what the stream holds and still returns true. The single warning line
    // records the new size, 40.
    EXPECT_EQ(dump.DumpSize(), 40u);
    EXPECT_EQ(dump.StoredData().Size(), 40u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "0 (Warning) The data in the memory dump was cut before reading, class name: \"tDumpItem\" with "
              "message: \"New size follow\", (40)");
}

TEST(Dump, BytesAreCopiedOut) {
    uint8_t memory[4] = {1, 2, 3, 4};
    tSWFStream body;
    body.Attach(memory, 4);
    tDumpItem dump(nullptr, kAnyStyle);
    dump.SetDumpSize(4);
    ASSERT_TRUE(dump.Read(body));
    // After Read the dump holds its own copy. Overwriting the attached memory does not change what
    // is written back.
    memory[0] = 9;
    EXPECT_EQ(WrittenBytes(dump), (Bytes8{1, 2, 3, 4}));
    tDumpItem empty(nullptr, kAnyStyle);
    EXPECT_TRUE(empty.IsEmpty());
    // An empty dump writes nothing at all, not even a length.
    EXPECT_TRUE(WrittenBytes(empty).empty());
}

TEST(ZDump, InflatesWhenTheSizeIsKnownAndDeflatesOnWrite) {
    const std::string text = "compressible compressible compressible compressible";
    tZDumpItem source(nullptr, kAnyStyle);
    tSWFStream plain;
    Load(plain, Bytes8(text.begin(), text.end()));
    source.SetData(&plain);
    EXPECT_FALSE(source.Compressed());
    tSWFStream written;
    ASSERT_TRUE(source.Write(written));
    // Write deflates the data and leaves the item marked compressed.
    EXPECT_TRUE(source.Compressed());
    EXPECT_LT(written.Size(), text.size());
    // Data still reports the full plain size after Write, so the plain bytes stay available.
    EXPECT_EQ(source.Data().Size(), text.size());  // still readable after the write

    written.SetPosition(0);
    tZDumpItem back(nullptr, kAnyStyle);
    back.SetDumpSize(written.Size());
    // The inflated size must be set before Read. Only with a known size does Read inflate, so
    // Compressed is false afterwards.
    back.SetUncompressedSize(static_cast<int32_t>(text.size()));
    ASSERT_TRUE(back.Read(written));
    EXPECT_FALSE(back.Compressed());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.Data().Memory()), back.Data().Size()), text);
}

TEST(ZDump, AFailedInflateKeepsTheBlockByteExact) {
    test::LogCapture log;
    tSWFStream garbage;
    Fill(garbage, {0x78, 0x9C, 0xFF, 0xFF, 0xFF});
    tZDumpItem dump(nullptr, kAnyStyle);
    dump.SetDumpSize(5);
    // With no uncompressed size, Read keeps the bytes as stored and still succeeds. Asking to
    // decompress then fails and logs ecZLibSizeUnknown.
    ASSERT_TRUE(dump.Read(garbage));  // size unknown: stays compressed
    EXPECT_TRUE(dump.Compressed());
    EXPECT_FALSE(dump.SetCompressed(false));
    EXPECT_TRUE(log.Has(ecZLibSizeUnknown));

    dump.SetUncompressedSize(10);
    // Once the size is known, inflating these bytes is attempted and fails. The item stays
    // compressed and keeps the exact five stored bytes, which Write then emits unchanged.
    EXPECT_FALSE(dump.SetCompressed(false));
    EXPECT_TRUE(dump.Compressed());
    EXPECT_EQ(Bytes(dump.StoredData()), (Bytes8{0x78, 0x9C, 0xFF, 0xFF, 0xFF}));
    tSWFStream out;
    ASSERT_TRUE(dump.Write(out));
    EXPECT_EQ(Bytes(out), (Bytes8{0x78, 0x9C, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace swf
