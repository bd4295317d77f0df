// Shape records, styles and the DefineShape tags.
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "TagBytes.h"
#include "swf/core/I_Shapes.h"
#include "swf/tags/T_DefineShape.h"

namespace swf {
namespace {

using test::Fill;
using test::Load;

using test::WrittenBytes;

// DefineShape 1: bounds (0, 20, 0, 20), one red solid fill, one black line of
// width 20, and a move to (20, 0), a vertical, a horizontal and a curved edge.
const std::vector<uint8_t> kDefineShape = {0x01, 0x00, 0x30, 0x0A, 0x00, 0xA0, 0x01, 0x00, 0xFF, 0x00,
                                           0x00, 0x01, 0x14, 0x00, 0x00, 0x00, 0x00, 0x11, 0x2C, 0xCA,
                                           0x01, 0xE8, 0xA9, 0xA1, 0x64, 0x6A, 0xB2, 0xAC, 0x00};

// The widths byte 0x11 gives one bit each for fill and line indices. The next bits 0 01011 mark a
// style change with a line style, fill style 0 and a move. A six-bit move of 20 and 0 follows,
// then fill index 1 and line index 1, which the asserts below confirm.
TEST(ShapeTest, DefineShapeReadsEveryRecordAndWritesTheSameBytes) {
    tSWFStream body;
    Load(body, kDefineShape);
    tDefineShapeTag tag(nullptr, kAnyStyle);
    test::LogCapture log;
    ASSERT_TRUE(tag.Read(body));
    // A well-formed body produces no log lines and is consumed to its last byte.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(body.Position(), body.Size());

    EXPECT_EQ(tag.ShapeId(), 1);
    EXPECT_EQ(tag.ShapeBounds().Xmax(), 20);
    auto& fills = tag.Shapes().FillStyles();
    ASSERT_EQ(fills.Count(), 1);
    // In DefineShape the solid fill colour is RGB, so it has no alpha.
    auto& red = dynamic_cast<tColorItem&>(fills.Style(0)->Fill());
    EXPECT_FALSE(red.HasAlpha());
    EXPECT_EQ(red.Red(), 0xFF);
    ASSERT_EQ(tag.Shapes().LineStyles().Count(), 1);
    EXPECT_EQ(tag.Shapes().LineStyles().Style(0)->Width(), 20);

    auto& shape = tag.Shapes().Shape();
    ASSERT_EQ(shape.Count(), 4);
    auto* move = shape.ItemAs<tStyleChangeRecordItem>(0);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->MoveDeltaX(), 20);
    EXPECT_EQ(move->FillStyle0(), 1u);
    EXPECT_EQ(move->LineStyle(), 1u);
    auto* vertical = shape.ItemAs<tStraightedEdgeRecordItem>(1);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->DeltaX(), 0);
    EXPECT_EQ(vertical->DeltaY(), 20);
    EXPECT_EQ(shape.ItemAs<tStraightedEdgeRecordItem>(2)->DeltaX(), -20);
    auto* curve = shape.ItemAs<tCurvedEdgeRecordItem>(3);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->AnchorDeltaY(), -10);
    // The end record is kept as a separate terminator and not counted among the four records, so
    // the write can reproduce it.
    ASSERT_NE(shape.Terminator(), nullptr);

    // Writing the parsed tag gives back exactly the input bytes, which checks every field width
    // and the padding.
    EXPECT_EQ(WrittenBytes(tag), kDefineShape);
}

TEST(ShapeTest, VersionStyleIsFixedByTheClass) {
    tDefineShape3Tag tag(nullptr, kAnyStyle);
    tag.SetItemStyle(kAnyStyle);
    // Each DefineShape class fixes its own style (1, 2 or 3), whatever is passed to the
    // constructor or SetItemStyle. The nested fill styles follow the tag's style.
    EXPECT_EQ(tag.ItemStyle(), 3);
    EXPECT_EQ(tag.Shapes().FillStyles().ItemStyle(), 3);
    // The copy is asked for style 1 but still reports 3, because the class decides.
    auto copy = tag.MakeCopy<tTag>(nullptr, 1);
    EXPECT_EQ(copy->ItemStyle(), 3);
    EXPECT_EQ(tDefineShapeTag(nullptr, 3).ItemStyle(), 1);
    EXPECT_EQ(tDefineShape2Tag(nullptr, 3).ItemStyle(), 2);
}

TEST(ShapeTest, StyleCountsEscapeFromDefineShape2OnAndFailInDefineShape) {
    tFillStyleArrayItem fills(nullptr, 2);
    for (int i = 0; i < 300; ++i) fills.AddNew();
    tSWFStream out;
    ASSERT_TRUE(fills.Write(out));
    // From style 2 on, a count above 254 is written as the escape byte 0xFF followed by a
    // little-endian 16-bit count. Here that is 300 = 0x012C, as 0x2C then 0x01.
    EXPECT_EQ(out.Memory()[0], 0xFF);
    EXPECT_EQ(out.Memory()[1], 0x2C);
    EXPECT_EQ(out.Memory()[2], 0x01);

    // A DefineShape count is one byte: 300 does not fit and must not come out as 0x2C.
    tDefineShapeTag tag(nullptr, kAnyStyle);
    // 300 modulo 256 is 44, 0x2C, so a silent truncation would write a valid-looking wrong count.
    // Write must fail instead.
    for (int i = 0; i < 300; ++i) tag.Shapes().FillStyles().AddNew();
    tSWFStream tagOut;
    EXPECT_FALSE(tag.Write(tagOut));
}

TEST(ShapeTest, SolidFillColourHasAlphaOnlyInDefineShape3) {
    struct Case {
        uint8_t style;
        uint32_t bytesRead;
    };
    // Each case reads a type byte plus a colour: RGB in styles 1 and 2 (four bytes) and RGBA in
    // style 3 (five bytes).
    for (const Case& c : {Case{1, 4}, Case{2, 4}, Case{3, 5}}) {
        tFillStyleItem fill(nullptr, c.style);
        tSWFStream in;
        Fill(in, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
        ASSERT_TRUE(fill.Read(in)) << int(c.style);
        EXPECT_EQ(in.Position(), c.bytesRead) << int(c.style);
    }
}

TEST(ShapeTest, EdgesUseTheNarrowestWidthAndTheShortAxisForms) {
    struct Case {
        int32_t dx, dy;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, 0, {0x04}},          // zero length: a vertical line, width field 0, one 2-bit zero
        {0, 5, {0x25, 0x40}},    // vertical: field 2, bits 0 1, SB[4]
        {-1, 0, {0x03}},         // horizontal: field 0, bits 0 0, SB[2]
        {3, -3, {0x1B, 0xA0}},   // general: field 1, bit 1, two SB[3]
    };
    for (const Case& c : cases) {
        tStraightedEdgeRecordItem edge(nullptr, 1);
        edge.SetDeltaX(c.dx);
        edge.SetDeltaY(c.dy);
        // The writer picks the vertical or horizontal form whenever one delta is zero. It picks
        // the smallest width that holds the larger coordinate, never less than 2.
        EXPECT_EQ(WrittenBytes(edge), c.bytes) << c.dx << "," << c.dy;
        tSWFStream in;
        Load(in, c.bytes);
        tStraightedEdgeRecordItem back(nullptr, 1);
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(back.DeltaX(), c.dx);
        EXPECT_EQ(back.DeltaY(), c.dy);
    }

    tCurvedEdgeRecordItem curve(nullptr, 1);
    curve.SetControlDeltaX(1);
    curve.SetAnchorDeltaX(-1);
    curve.SetAnchorDeltaY(1);
    // 0000 gives width 2. Then come 01, 00, 11, 01: control (1, 0) and anchor (-1, 1), sixteen
    // bits in all.
    EXPECT_EQ(WrittenBytes(curve), (std::vector<uint8_t>{0x04, 0xD0}));  // field 0: four SB[2]

    tStraightedEdgeRecordItem tooLong(nullptr, 1);
    // 1 << 17 needs 19 signed bits, but the four-bit field plus 2 allows at most 17, so Write
    // fails.
    tooLong.SetDeltaX(1 << 17);
    tSWFStream out;
    EXPECT_FALSE(tooLong.Write(out));
}

TEST(ShapeTest, UnknownFillTypesMapToTheNearestKnownType) {
    struct Case {
        uint8_t type, mapped;
        const char* fillClass;
    };
    const Case cases[] = {
        {0x13, 0x12, "tRadialGradientItem"}, {0x11, 0x10, "tLinearGradientItem"},
        {0x42, 0x40, "tTiledBitMapItem"},    {0x43, 0x41, "tClippedBitMapItem"},
        {0x05, 0x00, "tColorItem"},
    };
    for (const Case& c : cases) {
        tFillStyleItem fill(nullptr, 2);
        // SetFillStyleType stores the mapped type. The fill object it then holds is the class of
        // that mapped type, as the class-name check below shows.
        fill.SetFillStyleType(c.type);
        EXPECT_EQ(fill.FillStyleType(), c.mapped);
        EXPECT_STREQ(fill.Fill().ClassName(), c.fillClass);
    }

    // A radial gradient stored as 0x13: identity matrix, no gradient records.
    tFillStyleItem fill(nullptr, 2);
    tSWFStream in;
    Fill(in, {0x13, 0x00, 0x00});
    ASSERT_TRUE(fill.Read(in));
    // The 0x13 is read as a radial gradient and written as 0x12, followed by an identity matrix
    // byte and a gradient byte of 0.
    EXPECT_EQ(WrittenBytes(fill), (std::vector<uint8_t>{0x12, 0x00, 0x00}));
}

TEST(ShapeTest, IndexWidthsComeFromTheLargestIndices) {
    tShapeItem shape(nullptr, 2);
    // AddRecord returns the index of the new record, which ItemAs casts to a style-change record.
    auto* first = shape.ItemAs<tStyleChangeRecordItem>(shape.AddRecord(srStyleChange));
    first->SetStateFillStyle0(true);
    first->SetFillStyle0(5);
    first->SetStateLineStyle(true);
    first->SetLineStyle(1);
    auto* second = shape.ItemAs<tStyleChangeRecordItem>(shape.AddRecord(srStyleChange));
    second->SetStateFillStyle1(true);
    second->SetFillStyle1(2);
    // 0x31: NumFillBits 3, NumLineBits 1; then 0, 01010, 101 (fill 5), 1 (line 1);
    // 0, 00100, 010 (fill 2); the end record 0, 00000 and alignment.
    EXPECT_EQ(WrittenBytes(shape), (std::vector<uint8_t>{0x31, 0x2A, 0xC4, 0x40, 0x00}));
}

TEST(ShapeTest, NewStylesBringTheirOwnWidths) {
    tShapeItem shape(nullptr, 2);
    auto* change = shape.ItemAs<tStyleChangeRecordItem>(shape.AddRecord(srStyleChange));
    change->SetStateNewStyles(true);
    // New styles in a style-change record start a new index space. Three new fills make index 3
    // valid and set the fill width to 2 bits.
    for (int i = 0; i < 3; ++i) change->NewFillStyles()->AddNew();
    auto* use = shape.ItemAs<tStyleChangeRecordItem>(shape.AddRecord(srStyleChange));
    use->SetStateFillStyle0(true);
    use->SetFillStyle0(3);

    tSWFStream out;
    ASSERT_TRUE(shape.Write(out));
    out.SetPosition(0);
    tShapeItem back(nullptr, 2);
    ASSERT_TRUE(back.Read(out));
    // The reader must apply the widths written after the new styles, or the second record would be
    // misread and bytes would be left over.
    EXPECT_EQ(out.Position(), out.Size());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ItemAs<tStyleChangeRecordItem>(0)->NewFillStyles()->Count(), 3);
    EXPECT_EQ(back.ItemAs<tStyleChangeRecordItem>(1)->FillStyle0(), 3u);
    EXPECT_EQ(back.NumFillBits(), 2u);

    // An index beyond the new styles' width cannot be written without cutting it.
    use->SetFillStyle0(4);
    tSWFStream bad;
    EXPECT_FALSE(shape.Write(bad));
}

TEST(ShapeTest, StyleIndicesNeedingSixteenBitsFailTheWrite) {
    tShapeItem shape(nullptr, 3);
    auto* change = shape.ItemAs<tStyleChangeRecordItem>(shape.AddRecord(srStyleChange));
    change->SetStateLineStyle(true);
    change->SetLineStyle(32767);
    tSWFStream fits;
    // The index field width is four bits, so at most 15 bits. 32767 fits in 15 bits and 32768
    // needs 16.
    EXPECT_TRUE(shape.Write(fits));
    change->SetLineStyle(32768);
    tSWFStream tooWide;
    EXPECT_FALSE(shape.Write(tooWide));
}

TEST(ShapeTest, EndRecordLeavesTheStreamOnAByteBoundary) {
    tSWFStream in;
    Fill(in, {0x00, 0x00, 0xAB});  // no widths, the end record, then the next field
    tShapeItem shape(nullptr, 1);
    ASSERT_TRUE(shape.Read(in));
    EXPECT_EQ(shape.Count(), 0);
    // The widths byte and the six-bit end record fill two bytes once padded. The next field is
    // read from the byte boundary that follows.
    EXPECT_EQ(in.Position(), 2u);
    EXPECT_EQ(in.U8(), 0xAB);
}

TEST(ShapeTest, TruncatedShapeIsClosedAndKeepsItsRecords) {
    // Widths 0, then a vertical edge whose coordinate is cut off by the end of the stream.
    tSWFStream in;
    // 0xC1 reads as a straight edge with width 2 and the vertical flag set. The two-bit DeltaY
    // then runs past the end.
    Fill(in, {0x00, 0xC1});
    tShapeItem shape(nullptr, 1);
    test::LogCapture log;
    // Read still returns true. It keeps what it parsed, adds a terminator and logs ecCantRead.
    EXPECT_TRUE(shape.Read(in));
    EXPECT_GE(shape.Count(), 1);
    EXPECT_NE(shape.Terminator(), nullptr);
    EXPECT_TRUE(log.Has(ecCantRead));
}

TEST(ShapeTest, CopyIsDeepAndKeepsNewStyles) {
    tShapeItem shape(nullptr, 3);
    auto* change = shape.ItemAs<tStyleChangeRecordItem>(shape.AddRecord(srStyleChange));
    change->SetStateNewStyles(true);
    change->NewLineStyles()->AddNew();
    change->NewLineStyles()->Style(0)->SetWidth(7);
    auto copy = shape.MakeCopy<tShapeItem>(nullptr, 3);
    // Changing the source after MakeCopy must not reach the copy, so the new styles are copied
    // deeply.
    change->NewLineStyles()->Style(0)->SetWidth(9);
    auto* copied = copy->ItemAs<tStyleChangeRecordItem>(0);
    ASSERT_TRUE(copied->StateNewStyles());
    EXPECT_EQ(copied->NewLineStyles()->Style(0)->Width(), 7);
    // In style 3 line colours carry alpha, and the copy keeps that form.
    EXPECT_TRUE(copied->NewLineStyles()->Style(0)->Color().HasAlpha());
}

}  // namespace
}  // namespace swf
