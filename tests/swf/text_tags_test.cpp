// Text records, static and edit texts, and the font information tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "swf/core/F_Notifier.h"
#include "swf/tags/T_DefineEditText.h"
#include "swf/tags/T_DefineFontInfo.h"
#include "swf/tags/T_DefineText.h"
#include "tests/swf/LogCapture.h"
#include "tests/swf/TagBytes.h"

namespace swf {
namespace {

using test::Fill;
using test::LogCapture;
using test::WrittenBytes;

// Records every message box text while it lives.
class MessageBoxes {
public:
    MessageBoxes() : previous_(SetMessageBoxHandler([this](std::string_view text) { texts_.emplace_back(text); })) {}
    ~MessageBoxes() { SetMessageBoxHandler(previous_); }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
    tMessageBoxHandler previous_;
};

// One record: font 2, red, x 10, y 20, height 240; glyphs (5, 10) and (2, -3)
// in 3 index bits and 5 advance bits; then the closing 0x00.
const std::initializer_list<uint8_t> kOneRecordText = {
    0x01, 0x00, 0x00, 0x00, 0x03, 0x05,                                      // id, bounds, matrix, widths
    0x8F, 0x02, 0x00, 0xFF, 0x00, 0x00, 0x0A, 0x00, 0x14, 0x00, 0xF0, 0x00,  // style part
    0x02, 0xAA, 0x5D,                                                        // glyph part
    0x00};

TEST(TextTags, OneRecordReadsAsStyleGlyphAndClosingStylePart) {
    tSWFStream body;
    Fill(body, kOneRecordText);
    tDefineTextTag text(nullptr, 3);
    EXPECT_EQ(text.ItemStyle(), 2);
    for (int pass = 0; pass < 2; ++pass) {  // reading the same object again gives the same result
        body.SetPosition(0);
        ASSERT_TRUE(text.Read(body));
        EXPECT_EQ(body.Remaining(), 0);
        const tTextRecordsItem& records = text.TextRecords();
        ASSERT_EQ(records.Count(), 2);
        const auto* style = records.ItemAs<tTextRecordType1Item>(0);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->FontId(), 2);
        ASSERT_TRUE(style->HasColor());
        EXPECT_FALSE(style->TextColor()->HasAlpha());
        EXPECT_EQ(style->TextColor()->Red(), 0xFF);
        EXPECT_EQ(style->XOffset(), 10);
        EXPECT_EQ(style->YOffset(), 20);
        EXPECT_EQ(style->TextHeight(), 240);
        const auto* glyphs = records.ItemAs<tTextRecordType0Item>(1);
        ASSERT_NE(glyphs, nullptr);
        ASSERT_EQ(glyphs->Count(), 2);
        EXPECT_EQ(glyphs->Entry(0)->GlyphIndex(), 5u);
        EXPECT_EQ(glyphs->Entry(0)->GlyphAdvance(), 10);
        EXPECT_EQ(glyphs->Entry(1)->GlyphIndex(), 2u);
        EXPECT_EQ(glyphs->Entry(1)->GlyphAdvance(), -3);
        ASSERT_NE(records.Terminator(), nullptr);
        EXPECT_TRUE(records.Terminator()->IsEmpty());
    }
    EXPECT_EQ(WrittenBytes(text), std::vector<uint8_t>(kOneRecordText));
    auto copy = text.MakeCopy<tDefineTextTag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), std::vector<uint8_t>(kOneRecordText));
}

TEST(TextTags, Text2ColoursHaveAlphaAndWidthsFollowTheGlyphs) {
    tDefineText2Tag text(nullptr, 2);
    tTextRecordsItem& records = text.TextRecords();
    auto* style = records.ItemAs<tTextRecordType1Item>(records.AddStylePart());
    style->SetTextRecordType(1);
    style->SetHasColor(true);
    style->TextColor()->SetRGBA(1, 2, 3, 4);
    style->SetYOffset(-1);
    auto* glyphs = records.ItemAs<tTextRecordType0Item>(records.AddGlyphPart());
    auto* entry = glyphs->ItemAs<tGlyphEntryItem>(glyphs->AddNew());
    entry->SetGlyphIndex(1);
    entry->SetGlyphAdvance(-1);
    // Widths 1 and 2 (the advance width is sized by magnitude 1, signed): the glyph
    // byte holds index 1 and advance -1 (binary 11), padded.
    EXPECT_EQ(WrittenBytes(text), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x86, 0x01, 0x02, 0x03,
                                                        0x04, 0xFF, 0xFF, 0x01, 0xE0, 0x00}));
}

TEST(TextTags, GlyphPartWithoutGlyphsDoesNotEndTheRecords) {
    tSWFStream body;
    Fill(body, {0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x80, 0x00, 0x80, 0x01, 0xC0, 0x00});
    tDefineTextTag text(nullptr, kAnyStyle);
    ASSERT_TRUE(text.Read(body));
    EXPECT_EQ(text.TextRecords().Count(), 4);
    EXPECT_EQ(body.Remaining(), 0);
}

TEST(TextTags, GlyphCountsAndWidthsMustFitTheirFields) {
    MessageBoxes boxes;
    for (int32_t count : {250, 251, 255, 256}) {
        tTextRecordType0Item glyphs(nullptr, 2);
        for (int32_t i = 0; i < count; ++i) glyphs.AddNew();
        tSWFStream out;
        const bool written = glyphs.Write(out);
        EXPECT_EQ(written, count <= 255) << count;
        if (written) {
            EXPECT_EQ(out.Memory()[0], count) << count;
        }
    }
    // 251 and 255 are shown, and still written; 256 fails before any showing.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"tTextRecordType0Item is more 250",
                                                       "tTextRecordType0Item is more 250"}));

    tDefineTextTag text(nullptr, kAnyStyle);
    tTextRecordsItem& records = text.TextRecords();
    records.AddStylePart();
    auto* glyphs = records.ItemAs<tTextRecordType0Item>(records.AddGlyphPart());
    glyphs->ItemAs<tGlyphEntryItem>(glyphs->AddNew())->SetGlyphAdvance(INT32_MIN);
    tSWFStream out;
    EXPECT_FALSE(text.Write(out));  // the advance would need 33 bits
}

TEST(TextTags, GlyphEntryValuesMustFitTheGivenWidths) {
    struct Case {
        uint32_t index;
        uint8_t indexBits;
        int32_t advance;
        uint8_t advanceBits;
        bool written;
    };
    const Case cases[] = {
        {3, 2, -2, 2, true},          // both at the edge of their fields
        {4, 2, 0, 0, false},          // the index needs 3 bits
        {0, 0, 1, 1, false},          // +1 needs a sign bit too
        {0, 0, -1, 1, true},
        {0, 0, INT32_MIN, 32, true},  // the widest signed field
        {0, 0, 0, 33, false},         // no field is wider than 32 bits
    };
    for (const Case& c : cases) {
        tGlyphEntryItem entry(nullptr, kAnyStyle);
        entry.SetGlyphIndex(c.index);
        entry.SetGlyphBits(c.indexBits);
        entry.SetGlyphAdvance(c.advance);
        entry.SetAdvanceBits(c.advanceBits);
        tSWFStream out;
        EXPECT_EQ(entry.Write(out), c.written) << c.index << "/" << int(c.indexBits) << " " << c.advance << "/"
                                                << int(c.advanceBits);
    }
}

TEST(EditTextTags, PresenceFlagsFollowTheValuesOnWrite) {
    // HasText with an empty text, HasMaxLength with 0, HasFont with font 0.
    tSWFStream body;
    Fill(body, {0x01, 0x00, 0x00, 0x83, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00});
    tDefineEditTextTag edit(nullptr, kAnyStyle);
    ASSERT_TRUE(edit.Read(body));
    EXPECT_FALSE(edit.HasText());
    EXPECT_EQ(edit.HasFont(), 1);
    EXPECT_EQ(edit.FontHeight(), 12);
    EXPECT_EQ(edit.VariableName().AsString(), "v");
    EXPECT_EQ(WrittenBytes(edit), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00}));
}

TEST(EditTextTags, EveryOptionalFieldRoundTrips) {
    const std::initializer_list<uint8_t> input = {
        0x02, 0x00, 0x00,                    // id, empty bounds
        0xBF, 0x2E,                          // every flag but the reserved ones and HTML/UseOutlines
        0x05, 0x00, 0xF0, 0x00,              // font 5, height 240
        0x10, 0x20, 0x30, 0x40,              // RGBA
        0x08, 0x00,                          // MaxLength 8
        0x01, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00,  // layout
        0x76, 0x00, 0x68, 0x69, 0x00};       // "v", "hi"
    tSWFStream body;
    Fill(body, input);
    tDefineEditTextTag edit(nullptr, kAnyStyle);
    ASSERT_TRUE(edit.Read(body));
    EXPECT_EQ(body.Remaining(), 0);
    ASSERT_TRUE(edit.HasTextColor());
    EXPECT_EQ(edit.TextColor()->Alpha(), 0x40);
    EXPECT_EQ(edit.Leading(), 5);
    EXPECT_EQ(edit.InitialText()->AsString(), "hi");
    auto copy = edit.MakeCopy<tDefineEditTextTag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), std::vector<uint8_t>(input));
    copy->SetHasLayout(0);
    EXPECT_EQ(copy->Align(), 0);
    EXPECT_EQ(copy->LeftMargin(), 0);
}

TEST(FontInfoTags, ReservedBitsAreReportedAndWrittenCleared) {
    tSWFStream body;
    Fill(body, {0x03, 0x00, 0x02, 0x61, 0x62, 0xAB, 0x41, 0x00, 0x42, 0x00});
    LogCapture log;
    tDefineFontInfoTag info(nullptr, kAnyStyle);
    ASSERT_TRUE(info.Read(body));
    EXPECT_TRUE(log.Has(ecReservedNotZero));
    EXPECT_EQ(info.FontName().AsString(), "ab");
    EXPECT_EQ(info.ANSI(), 1);
    EXPECT_EQ(info.Bold(), 1);
    EXPECT_TRUE(info.CodeTable().WideCodes());
    EXPECT_EQ(info.CodeTable().GlyphCount(), 2);
    EXPECT_EQ(WrittenBytes(info), (std::vector<uint8_t>{0x03, 0x00, 0x02, 0x61, 0x62, 0x0B, 0x41, 0x00, 0x42, 0x00}));
}

TEST(FontInfoTags, Info2CarriesALanguageCode) {
    const std::initializer_list<uint8_t> input = {0x03, 0x00, 0x00, 0x00, 0x02, 0x41, 0x42, 0x43};
    tSWFStream body;
    Fill(body, input);
    tDefineFontInfo2Tag info(nullptr, kAnyStyle);
    ASSERT_TRUE(info.Read(body));
    EXPECT_EQ(info.LanguageCode(), 2);
    EXPECT_FALSE(info.CodeTable().WideCodes());
    EXPECT_EQ(info.CodeTable().GlyphCount(), 3);
    auto copy = info.MakeCopy<tDefineFontInfo2Tag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), std::vector<uint8_t>(input));
}

// Copying a copy gives the copy: records whose body stops after a style part are
// written with the glyph part the format needs after it, and read so too.
TEST(TextTags, WrittenRecordsReadBackToTheSameParts) {
    const std::vector<uint8_t> head = {0x01, 0x00, 0x00, 0x00, 0x01, 0x01};  // id, bounds, matrix, widths
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {"one whole record", std::vector<uint8_t>(kOneRecordText)},
        {"cut inside a style part", test::Concat({head, {0x88, 0x01, 0x00}})},
        {"cut after a style part", test::Concat({head, {0x88, 0x01, 0x00, 0x0C, 0x00}})},
        {"reserved bits and every flag, cut", test::Concat({head, {0xFF, 0x00, 0x00, 0x00}})},
    };
    for (const Case& c : cases) {
        tSWFStream body;
        test::Load(body, c.body);
        tDefineTextTag first(nullptr, kAnyStyle);
        first.Read(body);
        const std::vector<uint8_t> once = WrittenBytes(first);
        test::Load(body, once);
        tDefineTextTag second(nullptr, kAnyStyle);
        EXPECT_TRUE(second.Read(body)) << c.name;
        EXPECT_EQ(body.Remaining(), 0) << c.name;
        EXPECT_EQ(second.TextRecords().Count(), first.TextRecords().Count()) << c.name;
        EXPECT_EQ(second.TextRecords().Count() % 2, 0) << c.name;
        EXPECT_EQ(WrittenBytes(second), once) << c.name;
    }
}

// With glyph and advance widths of 0 bits, 255 glyph entries take one count byte:
// the reader stops at as many glyphs as one bit each would fit in the body.
TEST(TextTags, GlyphsOfZeroBitsAreBoundByTheBodySize) {
    std::vector<uint8_t> bytes = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00};  // id, bounds, matrix, widths 0 and 0
    for (int part = 0; part < 100; ++part) bytes.insert(bytes.end(), {0x80, 0xFF});  // style part, 255 glyphs
    bytes.push_back(0x00);
    tSWFStream body;
    test::Load(body, bytes);
    LogCapture log;
    tDefineTextTag text(nullptr, kAnyStyle);
    text.Read(body);
    int64_t glyphs = 0;
    for (int32_t i = 1; i < text.TextRecords().Count(); i += 2)
        glyphs += text.TextRecords().ItemAs<tTextRecordType0Item>(i)->Count();
    EXPECT_LE(glyphs, int64_t{8} * static_cast<int64_t>(bytes.size()) + 255);
    EXPECT_TRUE(log.Has(ecReadBeyondData));
}

}  // namespace
}  // namespace swf
