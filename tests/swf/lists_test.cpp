/*
 * Exercises the list containers by filling them with small test elements, writing them to an
 * in-memory tSWFStream and reading them back. The containers are byte-or-word counted, byte
 * counted, word counted, counted by a number the owner supplies, and closed by an empty element.
 * tByteItem is a one-byte element: its zero value counts as empty and its 0xEE value refuses to be
 * written. tWordItem reads two bytes so that a stream can stop halfway through an element. The
 * tests check count bytes and size limits, the handling of truncated or uncreatable elements along
 * with the errors they log, progress callbacks, deep copies, and style propagation to every
 * element.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StreamBytes.h"
#include "swf/core/F_Lists.h"

namespace swf {
namespace {

using test::Bytes;
using test::Fill;
using Bytes8 = std::vector<uint8_t>;

// One byte per element; the byte 0 is the empty element that closes a terminated list.
class tByteItem : public tSWFItem {
    SWF_CLASS(tByteItem)
public:
    using tSWFItem::tSWFItem;
    uint8_t Value() const { return value_; }
    void SetValue(uint8_t value) { value_ = value; }
    // Zero is the empty value, so a terminated list stops reading at a zero byte and writes a zero
    // byte as its closing element.
    bool IsEmpty() const override { return value_ == 0; }
    void MakeEmpty() override { value_ = 0; }
    bool Read(tSWFStream& s) override { return s.ReadU8(value_); }
    // For 0xEE this returns false before anything reaches the stream, which lets a test make one
    // element fail in the middle of a write.
    bool Write(tSWFStream& s) override { return value_ != 0xEE && s.WriteU8(value_); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override {
        tSWFItem::CopyFieldsTo(copy);
        // Base fields are copied first and then the value, so copies made through MakeCopy carry
        // each element's byte.
        static_cast<tByteItem&>(copy).value_ = value_;
    }

private:
    // Starts at 1 rather than 0, so a freshly added element is never mistaken for a terminator.
    uint8_t value_ = 1;
};

// Two bytes per element, so a stream can end inside one.
class tWordItem : public tByteItem {
    SWF_CLASS(tWordItem)
public:
    using tByteItem::tByteItem;
    bool Read(tSWFStream& s) override {
        uint16_t v;
        const bool ok = s.ReadU16(v);
        // Only the low byte of the word is kept, so 0x0005 becomes 5. A failed read stores 0xFF
        // instead of 0, so IsEmpty stays false and a truncated element is never taken for the
        // terminator.
        SetValue(ok ? static_cast<uint8_t>(v) : 0xFF);  // a failed element is not an empty one
        return ok;
    }
};

// The factory always returns a null element, which simulates an element class that cannot be
// created.
const tSWFClassRef kUncreatable{"tUncreatable", [](tSWF*, uint8_t) { return std::unique_ptr<tSWFItem>(); }};

template <class List>
std::unique_ptr<List> MakeList(uint8_t style, const tSWFClassRef& itemClass = tByteItem::Class()) {
    return std::make_unique<List>(nullptr, style, itemClass);
}

void AddBytes(tSWFItems& list, int count, uint8_t value = 7) {
    // Each added element gets a nonzero value (7 by default), so it is never empty and shows up as
    // 07 in the expected bytes.
    for (int i = 0; i < count; ++i) list.ItemAs<tByteItem>(list.AddNew())->SetValue(value);
}

TEST(ByteWordCount, EscapesAbove254ExceptInStyleOne) {
    // For these styles, a count above 254 is escaped. 300 elements give 0xFF, then the 16-bit
    // little-endian count 0x012C, then one byte per element: 3 + 300 = 303 bytes.
    for (uint8_t style : {2, 3, 255}) {
        auto list = MakeList<tSWFItemsByteWordCount>(style);
        AddBytes(*list, 300);
        tSWFStream out;
        ASSERT_TRUE(list->Write(out));
        ASSERT_EQ(out.Size(), 303u);
        EXPECT_EQ(Bytes8(out.Memory(), out.Memory() + 3), (Bytes8{0xFF, 0x2C, 0x01}));
        out.SetPosition(0);
        auto back = MakeList<tSWFItemsByteWordCount>(style);
        ASSERT_TRUE(back->Read(out));
        EXPECT_EQ(back->Count(), 300);
    }

    // A style-1 record has a single count byte: 300 cannot be written, 255 can.
    auto tooMany = MakeList<tSWFItemsByteWordCount>(1);
    AddBytes(*tooMany, 300);
    tSWFStream out;
    // Style 1 has no escape, so a count of 300 makes the write fail.
    EXPECT_FALSE(tooMany->Write(out));

    auto full = MakeList<tSWFItemsByteWordCount>(1);
    AddBytes(*full, 255);
    tSWFStream written;
    ASSERT_TRUE(full->Write(written));
    // 255 fits in the single count byte, giving 1 + 255 = 256 bytes. On reading, that 255 is taken
    // as a plain count rather than an escape, and the stream is consumed exactly.
    EXPECT_EQ(written.Size(), 256u);
    written.SetPosition(0);
    auto back = MakeList<tSWFItemsByteWordCount>(1);
    ASSERT_TRUE(back->Read(written));
    EXPECT_EQ(back->Count(), 255);
    EXPECT_EQ(written.Remaining(), 0);
}

TEST(CountedLists, CountsThatDoNotFitFailTheWrite) {
    auto bytes = MakeList<tSWFItemsByteCount>(255);
    AddBytes(*bytes, 256);
    tSWFStream out;
    // A single count byte tops out at 255, so 256 elements fail.
    EXPECT_FALSE(bytes->Write(out));

    auto words = MakeList<tSWFItemsWordCount>(255);
    AddBytes(*words, 3);
    tSWFStream ok;
    ASSERT_TRUE(words->Write(ok));
    // The count is written as a little-endian 16-bit value (03 00), followed by the three 7s.
    EXPECT_EQ(Bytes(ok), (Bytes8{3, 0, 7, 7, 7}));
}

TEST(CountedLists, ATruncatedBodyEndsTheLoop) {
    test::LogCapture log;
    tSWFStream s;
    Fill(s, {0xFF, 0xFF, 0x01, 0x00});  // 65535 two-byte elements announced, one and a half present
    // After the two count bytes, three bytes remain: one full word and one lone byte.
    s.SetSize(5);
    auto list = MakeList<tSWFItemsWordCount>(255, tWordItem::Class());
    EXPECT_FALSE(list->Read(s));
    EXPECT_EQ(list->Count(), 2);  // the complete one and the one whose read failed
    // The failed read logs ecReadBeyondData, and the Debugger depth is back at zero afterwards.
    EXPECT_TRUE(log.Has(ecReadBeyondData));
    EXPECT_EQ(Debugger().Depth(), 0);
}

TEST(CountedLists, DefinedCountComesFromTheOwner) {
    auto list = MakeList<tSWFItemsDefineCountable>(255);
    // The count comes from the caller rather than the stream. Only two of the three bytes are
    // read, and the write emits no count field.
    list->SetDefinedCount(2);
    tSWFStream s;
    Fill(s, {4, 5, 6});
    ASSERT_TRUE(list->Read(s));
    EXPECT_EQ(list->Count(), 2);
    tSWFStream out;
    ASSERT_TRUE(list->Write(out));
    EXPECT_EQ(Bytes(out), (Bytes8{4, 5}));

    std::unique_ptr<tSWFItemsDefineCountable> copy;
    list->MakeCopy(nullptr, 255, copy);
    // The copy keeps the owner-supplied count.
    EXPECT_EQ(copy->DefinedCount(), 2);
}

TEST(TerminatedLists, ReadUpToTheEmptyElementAndWriteItBack) {
    tSWFStream s;
    // 3 and 4 become elements and 0 closes the list. The trailing 9 is left unread, so the
    // position ends at 3.
    Fill(s, {3, 4, 0, 9});
    auto list = MakeList<tSWFItemsUnCountable>(255);
    ASSERT_TRUE(list->Read(s));
    EXPECT_EQ(list->Count(), 2);
    // The closing empty element is held apart from the elements and is not included in Count.
    ASSERT_NE(list->Terminator(), nullptr);
    EXPECT_EQ(s.Position(), 3u);

    tSWFStream out;
    ASSERT_TRUE(list->Write(out));
    EXPECT_EQ(Bytes(out), (Bytes8{3, 4, 0}));  // the pre-grown slack is trimmed

    auto fresh = MakeList<tSWFItemsUnCountable>(255);
    AddBytes(*fresh, 1);
    tSWFStream fromNew;
    ASSERT_TRUE(fresh->Write(fromNew));
    EXPECT_EQ(Bytes(fromNew), (Bytes8{7, 0}));  // a temporary empty element closes it
}

TEST(TerminatedLists, ATruncatedElementIsKeptAndTheListClosed) {
    test::LogCapture log;
    tSWFStream s;
    Fill(s, {0x05, 0x00, 0x06});
    // The word 0x0005 reads fully; the lone 0x06 fails and is kept as an element with value 0xFF.
    // An empty terminator is then supplied, and the read still reports success.
    auto list = MakeList<tSWFItemsUnCountable>(255, tWordItem::Class());
    EXPECT_TRUE(list->Read(s));
    EXPECT_EQ(list->Count(), 2);
    ASSERT_NE(list->Terminator(), nullptr);
    EXPECT_TRUE(list->Terminator()->IsEmpty());
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Each log line holds a depth number, a severity and the message with the class name; the
    // list's line ends with "(-1)".
    EXPECT_EQ(lines[0], "1  Error  Can't execute reading process, class name: \"tWordItem\"");
    EXPECT_EQ(lines[1], "1  Error  Read data is more than the file size, class name: \"tSWFItemsUnCountable\", (-1)");
}

TEST(TerminatedLists, AnElementThatCannotBeMadeIsNeverAppended) {
    test::LogCapture log;
    tSWFStream s;
    Fill(s, {1, 2, 0});
    auto list = MakeList<tSWFItemsUnCountable>(255, kUncreatable);
    // When the factory yields nothing, no element is appended. ecCantCreateObject and
    // ecCantReadTag are logged, yet Read still returns true.
    EXPECT_TRUE(list->Read(s));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(log.Has(ecCantCreateObject));
    EXPECT_TRUE(log.Has(ecCantReadTag));
}

TEST(TerminatedLists, AnElementThatReadsNothingCannotSpin) {
    auto list = MakeList<tSWFItemsUnCountable>(255, tSWFItem::Class());  // never empty, reads no bytes
    tSWFStream s;
    Fill(s, {1});
    // An element that consumes no bytes and is never empty must not loop forever: the list keeps
    // one element and closes with a terminator.
    EXPECT_TRUE(list->Read(s));
    EXPECT_EQ(list->Count(), 1);
    ASSERT_NE(list->Terminator(), nullptr);
}

TEST(TerminatedLists, AFailingElementStopsTheWrite) {
    auto list = MakeList<tSWFItemsUnCountable>(255);
    AddBytes(*list, 2);
    // The first element writes its 7 and the second fails. Writing stops there, so no terminator
    // is written and ecCantWrite is logged.
    list->ItemAs<tByteItem>(1)->SetValue(0xEE);
    test::LogCapture log;
    tSWFStream out;
    EXPECT_FALSE(list->Write(out));
    EXPECT_EQ(Bytes(out), (Bytes8{7}));
    EXPECT_TRUE(log.Has(ecCantWrite));
}

TEST(TerminatedLists, ProgressIsReportedPerElement) {
    auto list = MakeList<tSWFItemsUnCountable>(255);
    AddBytes(*list, 3);
    std::vector<int32_t> seen;
    // The callback fires after each element with the number written so far and the total of 3; the
    // terminator adds no extra call.
    list->SetOnProgress([&](tSWFObject&, int32_t written, int32_t count) {
        EXPECT_EQ(count, 3);
        seen.push_back(written);
    });
    tSWFStream out;
    ASSERT_TRUE(list->Write(out));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
}

TEST(ListObjects, CopiesAreDeepAndStylesPropagate) {
    tSWFStream s;
    Fill(s, {3, 4, 0});
    auto list = MakeList<tSWFItemsUnCountable>(255);
    ASSERT_TRUE(list->Read(s));

    std::unique_ptr<tSWFItemsUnCountable> copy;
    list->MakeCopy(nullptr, 255, copy);
    ASSERT_EQ(copy->Count(), 2);
    // The copy holds distinct element and terminator objects, so changing the copy leaves the
    // original's value at 3.
    EXPECT_NE(copy->Item(0), list->Item(0));
    EXPECT_NE(copy->Terminator(), list->Terminator());
    copy->ItemAs<tByteItem>(0)->SetValue(9);
    EXPECT_EQ(list->ItemAs<tByteItem>(0)->Value(), 3);
    EXPECT_STREQ(copy->ItemClass().Name, "tByteItem");

    // Copying a list onto itself leaves it unchanged.
    list->MakeCopy(nullptr, 255, list);  // onto itself: nothing happens
    EXPECT_EQ(list->Count(), 2);

    // The new style reaches every element and the terminator.
    list->SetItemStyle(3);
    EXPECT_EQ(list->Item(0)->ItemStyle(), 3);
    EXPECT_EQ(list->Item(1)->ItemStyle(), 3);
    EXPECT_EQ(list->Terminator()->ItemStyle(), 3);
}

}  // namespace
}  // namespace swf
