// Morph shape records and the DefineMorphShape tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TagBytes.h"
#include "swf/core/I_MorphShapes.h"
#include "swf/tags/T_DefineMorphShape.h"

namespace swf {
namespace {

using test::Bytes;
using test::Load;

// Id 7, empty bounds, offset 27; one solid fill (start 01 02 03 04, end 05 06 07 08);
// one line (widths 20 and 40); start edges: fill 1 and a line of +1; end edges: -1.
const std::vector<uint8_t> kHead = {0x07, 0x00, 0x00, 0x00};
const std::vector<uint8_t> kStyles = {0x01, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x01, 0x14, 0x00,
                                      0x28, 0x00, 0x09, 0x09, 0x09, 0x09, 0x0A, 0x0A, 0x0A, 0x0A};
// Together with kStyles, these are the 23 + 4 bytes that the 27-byte offset spans.
const std::vector<uint8_t> kStartEdges = {0x10, 0x0B, 0x80, 0x80};
const std::vector<uint8_t> kEndEdges = {0x10, 0x0B, 0x81, 0x80};

std::vector<uint8_t> MorphBody(const std::vector<uint8_t>& gap) {
    std::vector<uint8_t> body = kHead;
    // The offset covers the styles, the start edges and any gap: 23 + 4 + 0 = 27 when there is no
    // gap. It is stored as the low byte of a 4-byte little-endian field, so the total must stay
    // below 256.
    const auto offset = static_cast<uint8_t>(kStyles.size() + kStartEdges.size() + gap.size());
    body.insert(body.end(), {offset, 0x00, 0x00, 0x00});
    body.insert(body.end(), kStyles.begin(), kStyles.end());
    body.insert(body.end(), kStartEdges.begin(), kStartEdges.end());
    body.insert(body.end(), gap.begin(), gap.end());
    body.insert(body.end(), kEndEdges.begin(), kEndEdges.end());
    return body;
}

int32_t EdgeDeltaX(const tShapeItem& edges) {
    // Takes the second record of an edge list as a straight edge and returns its horizontal delta.
    return edges.ItemAs<tStraightedEdgeRecordItem>(1)->DeltaX();
}

TEST(MorphShapeTest, ReadsPairedStylesAndBothEdgeListsAndWritesTheOffset) {
    tSWFStream body;
    Load(body, MorphBody({}));
    tDefineMorphShapeTag tag(nullptr, kAnyStyle);
    test::LogCapture log;
    ASSERT_TRUE(tag.Read(body));
    EXPECT_TRUE(log.Lines().empty());
    // The read logs nothing and consumes the whole body.
    EXPECT_EQ(body.Position(), body.Size());

    EXPECT_EQ(tag.CharacterId(), 7);
    ASSERT_EQ(tag.MorphFillStyles().Count(), 1);
    auto& colors = dynamic_cast<tMorphColorItem&>(tag.MorphFillStyles().Style(0)->Fill());
    EXPECT_EQ(colors.StartColor().Alpha(), 0x04);  // eight colour bytes: two RGBA colours
    EXPECT_EQ(colors.EndColor().Red(), 0x05);
    ASSERT_EQ(tag.MorphLineStyles().Count(), 1);
    EXPECT_EQ(tag.MorphLineStyles().Style(0)->EndWidth(), 40);
    EXPECT_EQ(tag.MorphLineStyles().Style(0)->EndColor().Alpha(), 0x0A);
    EXPECT_EQ(EdgeDeltaX(tag.StartEdges()), 1);
    EXPECT_EQ(EdgeDeltaX(tag.EndEdges()), -1);

    tSWFStream out;
    ASSERT_TRUE(tag.Write(out));
    // Writing the tag back reproduces the input bytes exactly, including the offset field.
    EXPECT_EQ(Bytes(out), MorphBody({}));
}

TEST(MorphShapeTest, EndEdgesAreReadFromTheOffsetNotAfterTheStartEdges) {
    tSWFStream body;
    // Two filler bytes push the offset to 29. The reader must jump to the offset to find the end
    // edges instead of reading on after the start edges.
    Load(body, MorphBody({0xEE, 0xEE}));
    tDefineMorphShapeTag tag(nullptr, kAnyStyle);
    ASSERT_TRUE(tag.Read(body));
    EXPECT_EQ(EdgeDeltaX(tag.EndEdges()), -1);
    // Written back, the offset covers exactly the styles and the start edges.
    tSWFStream out;
    ASSERT_TRUE(tag.Write(out));
    EXPECT_EQ(Bytes(out), MorphBody({}));
}

TEST(MorphShapeTest, OffsetPastTheBodyFailsTheRead) {
    std::vector<uint8_t> bytes = MorphBody({});
    // An offset of 0xF0 (240) points past the end of the body, so the read fails and no end edges
    // are read.
    bytes[4] = 0xF0;
    tSWFStream body;
    Load(body, bytes);
    tDefineMorphShapeTag tag(nullptr, kAnyStyle);
    EXPECT_FALSE(tag.Read(body));
    EXPECT_EQ(tag.EndEdges().Count(), 0);
}

TEST(MorphShapeTest, UnknownFillTypeIsLoggedAndStopsTheStyleArray) {
    // Two fill styles; the first has type 0x13, which morph shapes do not know.
    std::vector<uint8_t> bytes = kHead;
    // The offset byte is 0x20, the fill style count is 2, and the first type byte is 0x13,
    // followed by zero filler bytes.
    bytes.insert(bytes.end(), {0x20, 0x00, 0x00, 0x00, 0x02, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    tSWFStream body;
    Load(body, bytes);
    tDefineMorphShapeTag tag(nullptr, kAnyStyle);
    test::LogCapture log;
    EXPECT_FALSE(tag.Read(body));
    EXPECT_TRUE(log.Has(ecInvalidParameter));
    EXPECT_TRUE(log.Has(ecCantRead));
    bool namesField = false;
    for (const auto& line : log.Lines()) namesField |= line.find("\"FillStyle\"") != std::string::npos;
    // The log lines must name the "FillStyle" field that failed.
    EXPECT_TRUE(namesField);
    // The first style is kept with its previous fill; nothing after it is misread.
    ASSERT_EQ(tag.MorphFillStyles().Count(), 1);
    // The type stays at its default of 0x00, and the line style array is never reached.
    EXPECT_EQ(tag.MorphFillStyles().Style(0)->FillStyleType(), 0x00);
    EXPECT_EQ(tag.MorphLineStyles().Count(), 0);
}

TEST(MorphShapeTest, KnownFillTypesSelectTheirPairedRecords) {
    struct Case {
        uint8_t type;
        const char* fillClass;
    };
    for (const Case& c : {Case{0x10, "tMorphLinearGradientItem"}, Case{0x12, "tMorphRadialGradientItem"},
                          Case{0x40, "tMorphTiledBitMapItem"}, Case{0x41, "tMorphClippedBitMapItem"}}) {
        tMorphFillStyleItem style(nullptr, kAnyStyle);
        EXPECT_TRUE(style.SetFillStyleType(c.type));
        // Each known type byte creates its own paired fill record class, and a copy keeps both the
        // type and that class.
        EXPECT_STREQ(style.Fill().ClassName(), c.fillClass);
        auto copy = style.MakeCopy<tMorphFillStyleItem>(nullptr, kAnyStyle);
        EXPECT_EQ(copy->FillStyleType(), c.type);
        EXPECT_STREQ(copy->Fill().ClassName(), c.fillClass);
    }
}

TEST(MorphShapeTest, LineStyleArrayOf255IsEscaped) {
    tMorphLineStylesItem lines(nullptr, kAnyStyle);
    for (int i = 0; i < 255; ++i) lines.AddNew();
    tSWFStream out;
    ASSERT_TRUE(lines.Write(out));
    // 255 entries need the escape 0xFF followed by 255 as a 16-bit value (FF 00). Each default
    // line style writes two 16-bit widths and two RGBA colours, 12 bytes, so the total is 3 +
    // 3060.
    EXPECT_EQ(out.Size(), 3u + 255u * 12u);
    EXPECT_EQ(out.Memory()[0], 0xFF);
    EXPECT_EQ(out.Memory()[1], 0xFF);
    EXPECT_EQ(out.Memory()[2], 0x00);
}

TEST(MorphShapeTest, GradientRecordReadsBothRatiosAndRGBAColours) {
    tSWFStream in;
    // The record is a start ratio, a start RGBA colour, an end ratio and an end RGBA colour: 10
    // bytes, all of which must be consumed.
    Load(in, {0x10, 1, 2, 3, 4, 0xF0, 5, 6, 7, 8});
    tMorphGradRecordItem record(nullptr, kMorphStyle);
    ASSERT_TRUE(record.Read(in));
    EXPECT_EQ(record.StartRatio(), 0x10);
    EXPECT_EQ(record.StartColor().Alpha(), 4);
    EXPECT_EQ(record.EndRatio(), 0xF0);
    EXPECT_EQ(record.EndColor().Alpha(), 8);
    EXPECT_EQ(in.Position(), in.Size());
}

}  // namespace
}  // namespace swf
