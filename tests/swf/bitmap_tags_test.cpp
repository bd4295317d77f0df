// Bitmap tags: JPEG blocks kept byte for byte, the JPEG3 alpha offset, and the
// inflate size estimate of lossless images.
#include <gtest/gtest.h>

#include <vector>

#include "swf/tags/T_DefineBits.h"
#include "swf/tags/T_DefineBitsJPEG3.h"
#include "swf/tags/T_DefineBitsLossLess.h"
#include "swf/tags/T_JPEGTables.h"
#include "tests/swf/LogCapture.h"
#include "tests/swf/TagBytes.h"

namespace swf {
namespace {

using test::Bytes;
using test::Concat;
using test::Deflate;
using test::Load;
using test::LogCapture;
using test::WrittenBytes;


TEST(BitmapTags, JPEGBlocksAreWrittenBackAsRead) {
    // Character id 5 (05 00), then 6 bytes of JPEG data. DefineBits and DefineBitsJPEG2 read it as
    // id plus data, while JPEGTables takes all 8 bytes as data with no id.
    const std::vector<uint8_t> jpegBody = {0x05, 0x00, 0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};
    tSWFStream body;
    Load(body, jpegBody);
    tDefineBitsTag bits(nullptr, kAnyStyle);
    ASSERT_TRUE(bits.Read(body));
    EXPECT_EQ(bits.CharacterId(), 5);
    EXPECT_EQ(bits.JPEGData().StoredData().Size(), 6u);
    EXPECT_EQ(WrittenBytes(bits), jpegBody);

    // Load refills the same stream before each read.
    Load(body, jpegBody);
    tDefineBitsJPEG2Tag jpeg2(nullptr, kAnyStyle);
    ASSERT_TRUE(jpeg2.Read(body));
    auto copy = jpeg2.MakeCopy<tDefineBitsJPEG2Tag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), jpegBody);

    Load(body, jpegBody);
    tJPEGTablesTag tables(nullptr, kAnyStyle);
    ASSERT_TRUE(tables.Read(body));
    EXPECT_EQ(tables.JPEGData().StoredData().Size(), jpegBody.size());
    EXPECT_EQ(WrittenBytes(tables), jpegBody);
}

TEST(BitmapTags, JPEG3KeepsAlphaCompressedAndWritesItBack) {
    const std::vector<uint8_t> alpha = Deflate({1, 2, 3, 4});
    // Id 7, then a 32-bit alpha offset of 3, which is the length of the JPEG block AA BB CC.
    // Everything after that block is the deflated alpha.
    const std::vector<uint8_t> head = {0x07, 0x00, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC};
    const std::vector<uint8_t> input = Concat({head, alpha});
    tSWFStream body;
    Load(body, input);
    tDefineBitsJPEG3Tag tag(nullptr, kAnyStyle);
    ASSERT_TRUE(tag.Read(body));
    EXPECT_EQ(tag.CharacterId(), 7);
    EXPECT_EQ(tag.JPEGData().StoredData().Size(), 3u);
    EXPECT_TRUE(tag.AlphaData().Compressed());
    // -1 means no uncompressed size is known.
    EXPECT_EQ(tag.AlphaData().UncompressedSize(), -1);
    EXPECT_EQ(WrittenBytes(tag), input);

    LogCapture log;
    // Asking for the alpha data without a known size logs ecZLibSizeUnknown and leaves the data
    // compressed.
    tag.AlphaData().Data();
    EXPECT_TRUE(log.Has(ecZLibSizeUnknown));
    EXPECT_TRUE(tag.AlphaData().Compressed());
}

TEST(BitmapTags, JPEG3AlphaOffsetAtTheEndGivesAnEmptyAlphaBlock) {
    // The offset 2 takes exactly the bytes left, so the alpha block is empty and the write gives
    // back the same 8 bytes.
    const std::vector<uint8_t> input = {0x07, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB};
    tSWFStream body;
    Load(body, input);
    tDefineBitsJPEG3Tag tag(nullptr, kAnyStyle);
    ASSERT_TRUE(tag.Read(body));
    EXPECT_TRUE(tag.AlphaData().IsEmpty());
    EXPECT_EQ(WrittenBytes(tag), input);
}

TEST(BitmapTags, JPEG3AlphaOffsetBeyondTheBodyFailsTheRead) {
    tSWFStream body;
    // An offset of 9 with only 2 bytes after it fails the read with ecDumpCut.
    Load(body, {0x07, 0x00, 0x09, 0x00, 0x00, 0x00, 0xAA, 0xBB});
    LogCapture log;
    tDefineBitsJPEG3Tag tag(nullptr, kAnyStyle);
    EXPECT_FALSE(tag.Read(body));
    EXPECT_TRUE(log.Has(ecDumpCut));
}

struct EstimateCase {
    bool alpha;
    uint8_t format;
    uint16_t width, height;
    uint8_t tableSize;
    int32_t estimate;
};

TEST(BitmapTags, InflateSizeEstimate) {
    // Traces. Format 3, 3x2, table 1: 2 rows of 4 index bytes plus 2 entries of 3 bytes = 8 + 6 =
    // 14, or 8 + 8 = 16 with 4-byte entries. A 0x9 image with table 0 is one 3-byte entry. Format
    // 4, 3x2: 4 × 2 bytes × 2 rows = 16. Format 5, 3x1: 4 × 4 = 16 without alpha, 3 × 4 = 12 with
    // it. Format 9, 3x2: 6.
    const EstimateCase cases[] = {
        {false, 3, 3, 2, 1, 14},       // width padded to 4, 3-byte palette entries
        {true, 3, 3, 2, 1, 16},        // 4-byte palette entries
        {false, 3, 0, 9, 0, 3},        // a width of 0 stays 0
        {false, 4, 3, 2, 0, 16},       // width padded to even
        {false, 5, 3, 1, 0, 16},       // padded to 4 without alpha
        {true, 5, 3, 1, 0, 12},        // not padded with alpha
        {false, 9, 3, 2, 0, 6},        // unknown formats: one byte per pixel
        {false, 4, 0, 5, 0, -1},       // nothing to inflate to
        {true, 5, 65535, 65535, 0, -1},  // beyond 32 bits: never inflated
    };
    for (const auto& c : cases) {
        // The second argument is the item style, 3 for the alpha variant and 1 otherwise, which
        // decides the entry and pixel sizes traced above.
        tBitsLossLessItem record(nullptr, c.alpha ? 3 : 1);
        record.SetBitmapFormat(c.format);
        record.SetBitmapWidth(c.width);
        record.SetBitmapHeight(c.height);
        record.SetBitmapColorTableSize(c.tableSize);
        EXPECT_EQ(record.InflatedSizeEstimate(), c.estimate)
            << int(c.format) << " " << c.width << "x" << c.height << (c.alpha ? " alpha" : "");
    }
}

TEST(BitmapTags, LosslessPaletteIsInflatedToTheEstimate) {
    // Palette of two RGB entries, then 2 rows of 4 index bytes.
    const std::vector<uint8_t> pixels = {10, 11, 12, 20, 21, 22, 0, 1, 1, 0, 1, 0, 0, 1};
    // Header: id 2, format 3, width 3, height 2, table size 1 (two entries). The 14 inflated bytes
    // equal the estimate, and the pixel data is held inflated.
    const std::vector<uint8_t> input = Concat({{0x02, 0x00, 0x03, 0x03, 0x00, 0x02, 0x00, 0x01}, Deflate(pixels)});
    tSWFStream body;
    Load(body, input);
    tDefineBitsLossLessTag tag(nullptr, 3);  // the class fixes style 1 whatever it is given
    ASSERT_TRUE(tag.Read(body));
    EXPECT_EQ(tag.ItemStyle(), 1);
    EXPECT_EQ(tag.CharacterId(), 2);
    const tBitsLossLessItem& record = tag.BitsLossLess();
    EXPECT_EQ(record.BitmapColorTableSize(), 1);
    EXPECT_FALSE(record.ZlibBitmapData().Compressed());
    EXPECT_EQ(Bytes(record.ZlibBitmapData().Data()), pixels);

    auto copy = tag.MakeCopy<tDefineBitsLossLessTag>(nullptr, kAnyStyle);
    EXPECT_EQ(WrittenBytes(*copy), input);  // our deflate at level 9 is what made the input
}

TEST(BitmapTags, Lossless2PaletteEntriesCarryAlpha) {
    const std::vector<uint8_t> pixels(16, 7);
    tSWFStream body;
    // Same header, but in the alpha variant two 4-byte entries plus 8 index bytes make the
    // estimate 16, matching the 16 pixel bytes.
    Load(body, Concat({{0x02, 0x00, 0x03, 0x03, 0x00, 0x02, 0x00, 0x01}, Deflate(pixels)}));
    tDefineBitsLossLess2Tag tag(nullptr, 1);
    ASSERT_TRUE(tag.Read(body));
    // The class fixes style 3, though 1 was passed in.
    EXPECT_EQ(tag.ItemStyle(), 3);
    EXPECT_EQ(tag.BitsLossLess().ZlibBitmapData().Data().Size(), 16u);
}

TEST(BitmapTags, Rgb15HasNoColorTableByte) {
    // Format 4 has no colour table byte, so the header is 7 bytes.
    const std::vector<uint8_t> input = Concat({{0x02, 0x00, 0x04, 0x02, 0x00, 0x01, 0x00}, Deflate({1, 2, 3, 4})});
    tSWFStream body;
    Load(body, input);
    tDefineBitsLossLessTag tag(nullptr, kAnyStyle);
    // A table size set before the read is reset to 0, since none is read. One set after the read
    // is not written, because the bytes still match the input.
    tag.BitsLossLess().SetBitmapColorTableSize(9);
    ASSERT_TRUE(tag.Read(body));
    EXPECT_EQ(tag.BitsLossLess().BitmapColorTableSize(), 0);
    tag.BitsLossLess().SetBitmapColorTableSize(9);
    EXPECT_EQ(WrittenBytes(tag), input);
}

TEST(BitmapTags, ImageTooLargeToInflateIsWrittenBackAsRead) {
    // 65535 x 65535 32-bit pixels: the estimate does not fit 32 bits.
    const std::vector<uint8_t> input =
        Concat({{0x02, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFF}, Deflate(std::vector<uint8_t>(64, 1))});
    tSWFStream body;
    Load(body, input);
    tDefineBitsLossLess2Tag tag(nullptr, kAnyStyle);
    ASSERT_TRUE(tag.Read(body));
    // The estimate 65535 × 65535 × 4 does not fit 32 bits, so the data stays compressed. It is
    // written twice to show that writing leaves it unchanged.
    EXPECT_TRUE(tag.BitsLossLess().ZlibBitmapData().Compressed());
    EXPECT_EQ(WrittenBytes(tag), input);
    EXPECT_EQ(WrittenBytes(tag), input);
}

TEST(BitmapTags, DamagedPixelDataStaysCompressedAndIsWrittenBackAsRead) {
    // Format 4, 2x1 gives an estimate of 4 bytes. The four bytes after the header are damaged zlib
    // data, so they stay compressed and are written back as read.
    const std::vector<uint8_t> input = {0x02, 0x00, 0x04, 0x02, 0x00, 0x01, 0x00, 0x78, 0xDA, 0x00, 0x13};
    tSWFStream body;
    Load(body, input);
    tDefineBitsLossLessTag tag(nullptr, kAnyStyle);
    ASSERT_TRUE(tag.Read(body));
    EXPECT_TRUE(tag.BitsLossLess().ZlibBitmapData().Compressed());
    EXPECT_EQ(WrittenBytes(tag), input);
}

}  // namespace
}  // namespace swf
