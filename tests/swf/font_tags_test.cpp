// DefineFont and DefineFont2: offset tables and their width, code tables, layout
// and kerning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "swf/core/SWF.h"
#include "swf/tags/T_DefineFont.h"
#include "swf/tags/T_DefineFont2.h"
#include "tests/swf/LogCapture.h"
#include "tests/swf/TagBytes.h"

namespace swf {
namespace {

using test::Concat;
using test::Fill;
using test::Load;
using test::LogCapture;
using test::WrittenBytes;

constexpr uint8_t kWideOffsetsFlag = 0x08;

void AddEmptyGlyphs(tGlyphShapeTableItem& glyphs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) glyphs.AddNew();
}

// A glyph of `edges` diagonal steps of one twip.
void AddSteppedGlyph(tGlyphShapeTableItem& glyphs, int32_t edges) {
    tShapeItem* glyph = glyphs.Glyph(glyphs.AddNew());
    for (int32_t i = 0; i < edges; ++i) {
        auto* edge = glyph->ItemAs<tStraightedEdgeRecordItem>(glyph->AddRecord(srStraightEdge));
        edge->SetDeltaX(1);
        edge->SetDeltaY(1);
    }
}

uint64_t EncodedShapeBytes(tGlyphShapeTableItem& glyphs) {
    tSWFStream scratch;
    std::vector<uint64_t> offsets;
    EXPECT_TRUE(glyphs.WriteGlyphs(scratch, offsets));
    return offsets.back();
}

TEST(FontTags, Font2OffsetTableStartsAfterItself) {
    tDefineFont2Tag font(nullptr, kAnyStyle);
    font.SetFontId(1);
    font.FontName().SetString("A");
    AddEmptyGlyphs(font.GlyphShapeTable(), 2);
    tSWFStream codes;
    Fill(codes, {0x41, 0x42});
    font.CodeTable().SetData(&codes);
    // Each empty glyph is its width byte and the end record: two bytes.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x00, 0x00, 0x01, 0x41, 0x02, 0x00, 0x06, 0x00,
                                           0x08, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x42};
    EXPECT_EQ(WrittenBytes(font), expected);

    tSWFStream body;
    Load(body, expected);
    tDefineFont2Tag again(nullptr, kAnyStyle);
    ASSERT_TRUE(again.Read(body));
    EXPECT_EQ(again.GlyphShapeTable().Count(), 2);
    EXPECT_EQ(again.CodeTable().GlyphCount(), 2);
    EXPECT_EQ(body.Remaining(), 0);
}

TEST(FontTags, Font2LayoutAndKerningFollowTheCodeWidth) {
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        uint16_t code2;
    };
    const Case cases[] = {
        {"wide codes",
         {0x01, 0x00, 0x84, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x06, 0x00, 0x00, 0x00, 0x41, 0x00,  // glyph, code
          0x0A, 0x00, 0x02, 0x00, 0x01, 0x00, 0xF4, 0x01, 0x00,                                     // layout, bounds
          0x01, 0x00, 0x41, 0x00, 0x42, 0x01, 0xEC, 0xFF},                                          // kerning
         0x142},
        {"byte codes",
         {0x01, 0x00, 0x80, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x06, 0x00, 0x00, 0x00, 0x41,
          0x0A, 0x00, 0x02, 0x00, 0x01, 0x00, 0xF4, 0x01, 0x00,
          0x01, 0x00, 0x41, 0x42, 0xEC, 0xFF},
         0x42},
    };
    for (const Case& c : cases) {
        tSWFStream body;
        Load(body, c.body);
        tDefineFont2Tag font(nullptr, kAnyStyle);
        ASSERT_TRUE(font.Read(body)) << c.name;
        EXPECT_EQ(body.Remaining(), 0) << c.name;
        ASSERT_TRUE(font.HasLayout()) << c.name;
        EXPECT_EQ(font.FontAscent(), 10);
        EXPECT_EQ(font.AdvanceTable()->GlyphCount(), 1);
        ASSERT_EQ(font.KerningTable()->Count(), 1) << c.name;
        EXPECT_EQ(font.KerningTable()->Record(0)->Code2(), c.code2) << c.name;
        EXPECT_EQ(font.KerningTable()->Record(0)->Adjustment(), -20) << c.name;
        auto copy = font.MakeCopy<tDefineFont2Tag>(nullptr, kAnyStyle);
        EXPECT_EQ(WrittenBytes(*copy), c.body) << c.name;
    }
}

TEST(FontTags, Font2WithoutBoundsIsAcceptedAndWrittenWithoutThem) {
    const std::vector<uint8_t> input = {0x01, 0x00, 0x80, 0x07, 0x00, 0x01, 0x00, 0x04, 0x00, 0x06, 0x00,
                                        0x00, 0x00, 0x41, 0x0A, 0x00, 0x02, 0x00, 0x01, 0x00, 0xF4, 0x01};
    tSWFStream body;
    Load(body, input);
    LogCapture log;
    tDefineFont2Tag font(nullptr, kAnyStyle);
    ASSERT_TRUE(font.Read(body));
    EXPECT_TRUE(log.Has(ecFontBoundsMissing));
    EXPECT_EQ(font.LanguageCode(), 7);
    std::vector<uint8_t> expected = input;
    expected.insert(expected.end(), {0x00, 0x00});  // no bounds, KerningCount 0
    EXPECT_EQ(WrittenBytes(font), expected);
}

TEST(FontTags, Font2OffsetsPastTheBodyFailTheRead) {
    // One empty glyph and one code; the offsets count from the table at byte 7.
    const std::vector<uint8_t> narrow = {0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                         0x04, 0x00, 0x06, 0x00, 0x00, 0x00, 0x41};
    const std::vector<uint8_t> wide = {0x01, 0x00, kWideOffsetsFlag, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00,
                                       0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41};
    struct Case {
        const char* name;
        const std::vector<uint8_t>& body;
        size_t patchAt;
        std::vector<uint8_t> patch;
        bool read;
    };
    const Case cases[] = {
        {"narrow as written", narrow, 0, {}, true},
        {"narrow glyph offset", narrow, 7, {0x0F}, false},
        {"narrow code table offset", narrow, 9, {0x0F}, false},
        {"wide as written", wide, 0, {}, true},
        // Summed in 32 bits, these offsets would wrap to a byte inside the table.
        {"wide glyph offset", wide, 7, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"wide code table offset", wide, 11, {0xFF, 0xFF, 0xFF, 0xFF}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.body;
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.patchAt));
        tSWFStream body;
        Load(body, bytes);
        LogCapture log;
        tDefineFont2Tag font(nullptr, kAnyStyle);
        EXPECT_EQ(font.Read(body), c.read) << c.name;
    }
}

TEST(FontTags, Font2ChoosesWideOffsetsAtTheOldBoundary) {
    tDefineFont2Tag font(nullptr, kAnyStyle);
    AddSteppedGlyph(font.GlyphShapeTable(), 47500);
    const uint64_t shapes = EncodedShapeBytes(font.GlyphShapeTable());
    ASSERT_GE(shapes, 65528u - 255u);
    ASSERT_LE(shapes, 65528u);
    for (const uint64_t total : {65528u, 65529u}) {
        font.FontName().SetString(std::string(total - shapes, 'n'));
        const std::vector<uint8_t> out = WrittenBytes(font);
        ASSERT_GT(out.size(), 2u);
        EXPECT_EQ((out[2] & kWideOffsetsFlag) != 0, total == 65529u) << total;
    }
}

TEST(FontTags, Font2ChoosesWideOffsetsWhenTheCodeTableOffsetWouldNotFit) {
    // n empty glyphs: shapes 2n bytes, narrow code-table offset 2(n + 1) + 2n.
    for (const int32_t glyphs : {16383, 16384}) {
        tDefineFont2Tag font(nullptr, kAnyStyle);
        AddEmptyGlyphs(font.GlyphShapeTable(), glyphs);
        const std::vector<uint8_t> out = WrittenBytes(font);
        ASSERT_GT(out.size(), 2u);
        EXPECT_EQ((out[2] & kWideOffsetsFlag) != 0, glyphs == 16384) << glyphs;

        tSWFStream body;
        Load(body, out);
        tDefineFont2Tag again(nullptr, kAnyStyle);
        ASSERT_TRUE(again.Read(body)) << glyphs;
        EXPECT_EQ(again.GlyphShapeTable().Count(), glyphs);
    }
}

TEST(FontTags, Font2LanguageCodeIsNotedBeforeVersion6) {
    for (const uint8_t version : {5, 6}) {
        tSWF document;
        document.Header()->SetVersion(version);
        tDefineFont2Tag font(&document, kAnyStyle);
        LogCapture log;
        font.SetLanguageCode(1);
        EXPECT_EQ(log.Has(ecInvalidParameter), version == 5) << int(version);
    }
}

TEST(FontTags, DefineFontRoundTrips) {
    const std::initializer_list<uint8_t> input = {0x01, 0x00, 0x04, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00};
    tSWFStream body;
    Fill(body, input);
    tDefineFontTag font(nullptr, kAnyStyle);
    ASSERT_TRUE(font.Read(body));
    EXPECT_EQ(font.GlyphShapeTable().Count(), 2);
    auto copy = font.MakeCopy<tDefineFontTag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), std::vector<uint8_t>(input));
}

TEST(FontTags, DefineFontWithoutGlyphsIsReadToItsEnd) {
    // The lone first offset reads as a count of 0; nothing of the body may be left over.
    const std::vector<uint8_t> input = {0x01, 0x00, 0x00, 0x00};
    tSWFStream body;
    Load(body, input);
    tDefineFontTag font(nullptr, kAnyStyle);
    ASSERT_TRUE(font.Read(body));
    EXPECT_EQ(font.GlyphShapeTable().Count(), 0);
    EXPECT_EQ(body.Remaining(), 0);
    EXPECT_EQ(WrittenBytes(font), input);
}

// Glyph shapes for the offset-table cases below. One edge of all ones takes 41 bits
// (17-bit deltas), so a run of 0xFF bytes is edges without an end record.
std::vector<uint8_t> EdgeRun(size_t bytes) {
    std::vector<uint8_t> run(bytes + 1, 0xFF);
    run[0] = 0x11;  // one fill bit, one line bit
    return run;
}
const std::vector<uint8_t> kEmptyGlyph = {0x00, 0x00};

std::vector<uint8_t> Le16(uint32_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

// DefineFont2 without a name or layout, 16-bit offsets counted from the table.
std::vector<uint8_t> Font2Body(const std::vector<uint32_t>& offsets, const std::vector<uint8_t>& shapes) {
    const uint32_t glyphs = static_cast<uint32_t>(offsets.size() - 1);
    std::vector<uint8_t> body = Concat({{0x01, 0x00, 0x00, 0x00, 0x00}, Le16(glyphs)});
    for (uint32_t offset : offsets) body = Concat({body, Le16(offset)});
    return Concat({body, shapes, std::vector<uint8_t>(glyphs, 0x41)});
}

// DefineFont: offsets counted from the table, the last glyph ending with the body.
std::vector<uint8_t> FontBody(const std::vector<uint32_t>& offsets, const std::vector<uint8_t>& shapes) {
    std::vector<uint8_t> body = {0x01, 0x00};
    for (uint32_t offset : offsets) body = Concat({body, Le16(offset)});
    return Concat({body, shapes});
}

// Each glyph is read from its own bytes only: up to the next glyph's offset, the
// last up to the code table (DefineFont2) or the body's end (DefineFont). Glyphs
// that all point at one run of edges used to read that run once per glyph.
TEST(FontTags, EachGlyphIsReadFromItsOwnBytesOnly) {
    const size_t kGlyphs = 500;
    // Zeros finish the last edge and make the end record, so that each glyph read
    // from the shared start would succeed.
    const std::vector<uint8_t> sharedRun = Concat({EdgeRun(4000), std::vector<uint8_t>(8, 0x00)});
    const uint32_t table2 = 2 * (kGlyphs + 1), table = 2 * kGlyphs;
    std::vector<uint32_t> allAtOne2(kGlyphs, table2), allAtOne(kGlyphs, table);
    allAtOne2.push_back(table2 + static_cast<uint32_t>(sharedRun.size()));

    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        bool font2;
        int32_t glyphsRead;
    };
    const Case cases[] = {
        {"font2, every offset at one run", Font2Body(allAtOne2, sharedRun), true, 0},
        {"font, every offset at one run", FontBody(allAtOne, sharedRun), false, 0},
        {"font2, intact glyphs", Font2Body({6, 8, 10}, Concat({kEmptyGlyph, kEmptyGlyph})), true, 2},
        {"font, intact glyphs", FontBody({4, 6}, Concat({kEmptyGlyph, kEmptyGlyph})), false, 2},
    };
    for (const Case& c : cases) {
        tSWFStream body;
        Load(body, c.body);
        LogCapture log;
        if (c.font2) {
            tDefineFont2Tag font(nullptr, kAnyStyle);
            EXPECT_EQ(font.Read(body), c.glyphsRead != 0) << c.name;
            EXPECT_EQ(font.GlyphShapeTable().Count(), c.glyphsRead) << c.name;
        } else {
            tDefineFontTag font(nullptr, kAnyStyle);
            font.Read(body);
            EXPECT_EQ(font.GlyphShapeTable().Count(), c.glyphsRead) << c.name;
        }
        EXPECT_EQ(log.Has(ecCantRead), c.glyphsRead == 0) << c.name;
    }
}

}  // namespace
}  // namespace swf
