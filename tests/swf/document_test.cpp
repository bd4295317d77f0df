// Movie header, document and top-level tag list: reading, writing back and the
// message-log entries of damaged movies.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "StreamBytes.h"
#include "swf/core/SWF.h"

namespace swf {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Concat;
using test::Deflate;

// A 9-byte frame rectangle (0, 11000, 0, 8000) in twips, width 15.
const Bytes kRect = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};

// Little-endian 32-bit value, as the header length field stores it.
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// "FWS" movie: header with the given length field, the frame rectangle, 12 fps, then `afterRate`.
Bytes PlainMovie(const Bytes& afterRate, int64_t lengthField = -1, uint8_t version = 6) {
    // By default the length is 8 header bytes, 9 rectangle bytes and 2 rate bytes, plus the tail.
    // A 4-byte tail, for example, gives 23. The tail begins with the 16-bit frame count.
    const uint32_t length = static_cast<uint32_t>(lengthField >= 0 ? lengthField : 8 + 9 + 2 + afterRate.size());
    return Concat({{'F', 'W', 'S', version}, U32(length), kRect, {0x00, 0x0C}, afterRate});
}

// The same movie with its body (from offset 8) deflated and the mark set to `mark`.
Bytes Compress(const Bytes& plain, uint8_t mark = 'C') {
    // The 8-byte header stays plain and the rest is deflated. The length field still states the
    // uncompressed size, as the format expects.
    Bytes out = Concat({Bytes(plain.begin(), plain.begin() + 8), Deflate(Bytes(plain.begin() + 8, plain.end()))});
    out[0] = mark;
    return out;
}

Bytes Inflate(const Bytes& compressedFile) {
    // 64 KiB past the header is enough for every compressed movie these tests build. uncompress
    // fails with an error code if the data would not fit.
    Bytes out(8 + (1 << 16));
    uLongf size = out.size() - 8;
    EXPECT_EQ(uncompress(out.data() + 8, &size, compressedFile.data() + 8, compressedFile.size() - 8), Z_OK);
    // The header bytes are copied unchanged, so the result keeps the compressed file's mark.
    std::copy(compressedFile.begin(), compressedFile.begin() + 8, out.begin());
    out.resize(8 + size);
    return out;
}

// Reads a document and keeps the log lines that reading produced.
struct ReadResult {
    bool ok = false;
    std::vector<std::string> log;
    bool Logged(const std::string& needle) const {
        for (const std::string& line : log) {
            if (line.find(needle) != std::string::npos) return true;
        }
        return false;
    }
};

// The capture starts only after the stream is loaded, so the lines kept are those logged during
// document.Read.
ReadResult ReadMovie(tSWF& document, tSWFStream& stream, const Bytes& bytes) {
    test::Load(stream, bytes);
    const test::LogCapture capture;
    ReadResult result;
    result.ok = document.Read(stream);
    result.log = capture.Lines();
    return result;
}

Bytes WriteMovie(tSWF& document) {
    tSWFStream out;
    EXPECT_TRUE(document.Write(out));
    return test::Bytes(out);
}

Bytes TagBytes(const tTag& tag) {
    // Only raw unknown tags store their body as a dump, so every other class yields an empty
    // vector.
    const auto* raw = dynamic_cast<const tUnKnownTag*>(&tag);
    if (raw == nullptr) return {};
    return test::Bytes(raw->Dump().StoredData());
}

// ---- header ----

TEST(Header, MinimalMovieReadsWithFrameCountCorrected) {
    // Declares one frame but holds no tags and no End. The tag list ends empty, with its frame
    // count lowered to 0 and one error giving the declared count in "(1)".
    const Bytes movie = PlainMovie({0x01, 0x00, 0x00, 0x00});
    ASSERT_EQ(movie.size(), 23u);
    tSWF document;
    tSWFStream stream;
    const ReadResult read = ReadMovie(document, stream, movie);
    EXPECT_TRUE(read.ok);
    const tHeaderItem& header = *document.Header();
    EXPECT_FALSE(header.Compressed());
    EXPECT_EQ(header.Version(), 6);
    EXPECT_EQ(header.FileLength(), 23u);
    EXPECT_EQ(header.FrameRect()->Xmax(), 11000);
    EXPECT_EQ(header.FrameRect()->Ymax(), 8000);
    EXPECT_FLOAT_EQ(header.FrameRate(), 12.0f);
    EXPECT_EQ(document.Tags()->Count(), 0);
    EXPECT_EQ(document.Tags()->FrameCount(), 0);
    ASSERT_EQ(read.log.size(), 1u);
    EXPECT_EQ(read.log[0], "1  Error  The number of real frames is less than the specified one, class name: \"tTagsItem\", (1)");
}

TEST(Header, FailingHeadersLogTheirCodes) {
    struct Case {
        const char* name;
        Bytes movie;
        std::string expected;
    };
    // Every case fails inside the header. In order: a mark that is neither F nor C, a bad
    // signature after a valid F, a header whose length allows no tag list after the rate, and no
    // bytes at all.
    const Case cases[] = {
        {"bad mark", {0x58, 0x57, 0x53, 6, 0, 0, 0, 0}, "Invalid compression flag, class name: \"tHeaderItem\" with message: \"#88\""},
        {"bad signature", {0x46, 0x51, 0x5A, 6, 0, 0, 0, 0}, "Invalid file header, class name: \"tHeaderItem\" with message: \"#81#90\""},
        {"nothing after the rate", Concat({{'F', 'W', 'S', 6}, U32(19), kRect, {0x00, 0x0C}}), "Error  File is corrupted or missing"},
        {"empty stream", {}, "Invalid compression flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tSWF document;
        tSWFStream stream;
        const ReadResult read = ReadMovie(document, stream, c.movie);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.Logged(c.expected));
        EXPECT_EQ(document.Tags()->Count(), 0);
        // A null terminator shows that reading stopped before the tag list began, rather than
        // ending it with an End tag.
        EXPECT_EQ(document.Tags()->Terminator(), nullptr);  // the tag list was never read
    }
}

TEST(Header, CompressedMoviesInflateInPlace) {
    // A long run of zeros (an EnableDebugger body) makes the deflated file shorter than its length.
    const Bytes plain = PlainMovie(Concat({{0x01, 0x00, 0xBF, 0x0E}, U32(200), Bytes(200, 0), {0x40, 0x00, 0x00, 0x00}}));
    struct Case {
        const char* name;
        Bytes movie;
        uint8_t version;
        std::vector<std::string> logged;
    };
    Bytes v5 = plain;
    v5[3] = 5;
    // A compressed version 5 movie is accepted with a version warning. A deflated body under an F
    // mark is detected and inflated with a warning. Both still read as compressed.
    const Case cases[] = {
        {"CWS version 6", Compress(plain), 6, {}},
        {"CWS version 5", Compress(v5), 5, {"(Warning) Invalid file version flag, class name: \"tHeaderItem\", (5)"}},
        {"compressed body under an F mark", Compress(plain, 'F'), 6, {"(Warning) File compressed, but compression flag is not set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tSWF document;
        tSWFStream stream;
        const ReadResult read = ReadMovie(document, stream, c.movie);
        EXPECT_TRUE(read.ok);
        EXPECT_TRUE(document.Header()->Compressed());
        EXPECT_EQ(document.Header()->Version(), c.version);
        EXPECT_EQ(read.log.size(), c.logged.size());
        for (const std::string& line : c.logged) EXPECT_TRUE(read.Logged(line)) << line;
        // The stream now holds the uncompressed movie.
        Bytes expected = c.version == 5 ? v5 : plain;
        // The inflated stream keeps the mark byte of the file as read, so an F mark stays F.
        expected[0] = c.movie[0];
        EXPECT_EQ(test::Bytes(stream), expected);
        // The two tags are EnableDebugger and ShowFrame, with End held as the terminator.
        ASSERT_EQ(document.Tags()->Count(), 2);
        EXPECT_EQ(document.Tags()->FrameCount(), 1);
    }
}

TEST(Header, DamagedCompressionAndLengthsAreWarnings) {
    const Bytes plain = PlainMovie({0x00, 0x00, 0x00, 0x00});
    Bytes shortLength = Compress(plain);
    // A length of 5 is below the 8 header bytes. Decompression fails with the zlib error logged,
    // and the size is also reported as missing.
    shortLength[4] = 5;  // below the 8 header bytes themselves
    shortLength[5] = shortLength[6] = shortLength[7] = 0;
    Bytes garbage = plain;
    // A plain body under a C mark cannot be inflated. The document is then marked uncompressed and
    // the stored bytes are parsed as they are.
    garbage[0] = 'C';

    tSWF document;
    tSWFStream stream;
    ReadResult read = ReadMovie(document, stream, shortLength);
    EXPECT_FALSE(document.Header()->Compressed());
    EXPECT_TRUE(read.Logged("(Warning) Can't decompress, class name: \"tHeaderItem\""));
    EXPECT_TRUE(read.Logged("System error:"));
    EXPECT_TRUE(read.Logged("(Warning) Internal file size is missing, class name: \"tHeaderItem\", (5)"));

    tSWF second;
    tSWFStream secondStream;
    read = ReadMovie(second, secondStream, garbage);
    EXPECT_FALSE(second.Header()->Compressed());
    EXPECT_TRUE(read.Logged("Can't decompress"));
    EXPECT_TRUE(read.ok);  // parsing went on over the stored bytes

    tSWF third;
    tSWFStream thirdStream;
    // A length field of 100 against a 23-byte file is only warned about. Since the mark is F, no
    // decompression is tried.
    read = ReadMovie(third, thirdStream, PlainMovie({0x00, 0x00, 0x00, 0x00}, 100));
    EXPECT_TRUE(read.ok);  // shorter than declared and not compressed either
    EXPECT_TRUE(read.Logged("Internal file size is missing, class name: \"tHeaderItem\", (100)"));
    EXPECT_FALSE(read.Logged("Can't decompress"));
}

TEST(Header, FrameRateIsUnsignedEightDotEight) {
    tSWF document;
    tSWFStream stream;
    // Length 15. The single rectangle byte 0x00 has a bit width of 0. Rate bytes 0x80 0xC8 are the
    // fraction then the integer part: 0.5 + 200 = 200.5.
    EXPECT_TRUE(ReadMovie(document, stream, Concat({{'F', 'W', 'S', 6}, U32(15), {0x00}, {0x80, 0xC8}, {0, 0, 0, 0}})).ok);
    EXPECT_FLOAT_EQ(document.Header()->FrameRate(), 200.5f);

    tSWF written;
    written.Header()->SetCompressed(false);
    written.Header()->SetFrameRate(200.5f);
    const Bytes bytes = WriteMovie(written);
    ASSERT_GE(bytes.size(), 11u);
    // The one-byte empty rectangle sits at offset 8, so the rate lands at offsets 9 and 10.
    EXPECT_EQ(bytes[9], 0x80);
    EXPECT_EQ(bytes[10], 0xC8);

    // An unsigned 8.8 value holds 0 to just under 256, so -1 and 256 both make Write fail.
    for (float bad : {-1.0f, 256.0f}) {
        tSWF document2;
        document2.Header()->SetFrameRate(bad);
        tSWFStream out;
        EXPECT_FALSE(document2.Write(out)) << bad;
    }
}

TEST(Document, DefaultDocumentWritesCompressed) {
    tSWF document;
    const Bytes file = WriteMovie(document);
    ASSERT_GE(file.size(), 8u);
    // A new document defaults to CWS version 6. The length 15 counts the empty rectangle, the 12
    // fps rate, frame count 0 and the End tag.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), Concat({{'C', 'W', 'S', 6}, U32(15)}));
    EXPECT_EQ(Inflate(file), Concat({{'C', 'W', 'S', 6}, U32(15), {0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}}));

    document.Header()->SetCompressed(false);
    EXPECT_EQ(WriteMovie(document), Concat({{'F', 'W', 'S', 6}, U32(15), {0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}}));
}

// ---- tag list ----

TEST(Tags, OneFrameReadsSilentlyAndWritesBack) {
    // Frame count 1, ShowFrame (header 0x0040) and End. The End becomes the terminator and is not
    // counted among the tags.
    const Bytes movie = PlainMovie({0x01, 0x00, 0x40, 0x00, 0x00, 0x00});
    tSWF document;
    tSWFStream stream;
    const ReadResult read = ReadMovie(document, stream, movie);
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.log.empty());
    ASSERT_EQ(document.Tags()->Count(), 1);
    EXPECT_STREQ(document.Tags()->Item(0)->ClassName(), "tShowFrameTag");
    ASSERT_NE(document.Tags()->Terminator(), nullptr);
    EXPECT_STREQ(document.Tags()->Terminator()->ClassName(), "tEndTag");
    document.Header()->SetCompressed(false);
    EXPECT_EQ(WriteMovie(document), movie);
}

TEST(Tags, UnknownTagsStayRawInTheirHeaderForm) {
    const Bytes body62(62, 0xAB), body63(63, 0xCD);
    // A header packs the code in its upper 10 bits and the length in its lower 6. 0x3F in the
    // length bits means a 32-bit length follows. 0x193F, for example, is code 100 in the long
    // form.
    const Bytes tags = Concat({
        {0x01, 0x00},
        {0xC3, 0x00, 1, 2, 3},                       // code 3, short form, 3 bytes
        {0x3F, 0x19, 10, 0, 0, 0},                   // code 100, long form, 10 bytes
        Bytes(10, 0x11),
        {0x3E, 0x04}, body62,                        // code 16, 62 bytes: short form
        {0x3F, 0x04, 63, 0, 0, 0}, body63,           // code 16, 63 bytes: long form
        {0x7F, 0x00, 0, 0, 0, 0},                    // ShowFrame, long form, empty
        {0x00, 0x00},
    });
    const Bytes movie = PlainMovie(tags);
    tSWF document;
    tSWFStream stream;
    const ReadResult read = ReadMovie(document, stream, movie);
    EXPECT_TRUE(read.ok);
    const tTagsItem& list = *document.Tags();
    // Five tags are kept: codes 3 and 100, the two code 16 tags, and the long-form ShowFrame. Each
    // one keeps the header form it was read in.
    ASSERT_EQ(list.Count(), 5);
    EXPECT_STREQ(list.Tag(0)->ClassName(), "tUnKnownTag");
    EXPECT_EQ(list.Tag(0)->TagCode(), 3);
    EXPECT_EQ(TagBytes(*list.Tag(0)), Bytes({1, 2, 3}));
    EXPECT_EQ(list.Tag(1)->TagCode(), 100);
    EXPECT_TRUE(list.Tag(1)->LongHeader());
    EXPECT_FALSE(list.Tag(2)->LongHeader());
    EXPECT_TRUE(list.Tag(3)->LongHeader());
    EXPECT_EQ(TagBytes(*list.Tag(3)), body63);
    EXPECT_TRUE(list.Tag(4)->LongHeader());
    // The log line names the list, at the depth of document plus list.
    EXPECT_EQ(read.log.at(0), "2 (Warning) Found unknown tag, class name: \"tTagsItem\", (3)");
    EXPECT_EQ(read.log.at(1), "2 (Warning) Found unknown tag, class name: \"tTagsItem\", (100)");
    // Code 16 has no name either, so its two tags add the other two warnings.
    EXPECT_EQ(read.log.size(), 4u);

    document.Header()->SetCompressed(false);
    EXPECT_EQ(WriteMovie(document), movie);

    // A new tag gets its header form from its body size.
    tSWF built;
    built.Header()->SetCompressed(false);
    for (const Bytes* body : {&body62, &body63}) {
        // AddTag(16) makes a raw unknown tag, whose body is then filled through its dump.
        const int32_t index = built.Tags()->AddTag(16);
        auto& raw = *built.Tags()->ItemAs<tUnKnownTag>(index);
        tSWFStream data;
        data.WriteBytes(body->data(), static_cast<uint32_t>(body->size()));
        raw.Dump().SetData(&data);
    }
    // 62 bytes fit the short form. 63 would collide with the 0x3F marker, so that tag takes the
    // long form. The length is 13 bytes up to and including the frame count, plus 64 and 69 for
    // the two tags, plus 2 for End, giving 148.
    EXPECT_EQ(WriteMovie(built), Concat({{'F', 'W', 'S', 6}, U32(148), {0x00, 0x00, 0x0C, 0x00, 0x00, 0x3E, 0x04}, body62,
                                         {0x3F, 0x04, 63, 0, 0, 0}, body63, {0x00, 0x00}}));
}

TEST(Tags, ClassesFollowTheCodeAndSpriteMode) {
    tTagsItem list(nullptr, kAnyStyle);
    struct Case {
        uint16_t code;
        const char* topLevel;
        const char* inSprite;
    };
    // In sprite mode, definition and debugger codes map to tUnKnownTag, while control tags keep
    // their classes. Codes 65 and up have no class in either mode.
    const Case cases[] = {
        {0, "tEndTag", "tEndTag"},
        {1, "tShowFrameTag", "tShowFrameTag"},
        {2, "tDefineShapeTag", "tUnKnownTag"},
        {26, "tPlaceObject2Tag", "tPlaceObject2Tag"},
        {39, "tDefineSpriteTag", "tUnKnownTag"},
        {61, "tVideoFrameTag", "tVideoFrameTag"},
        {58, "tEnableDebuggerTag", "tUnKnownTag"},
        {64, "tEnableDebugger2Tag", "tUnKnownTag"},
        {65, "tUnKnownTag", "tUnKnownTag"},
        {1023, "tUnKnownTag", "tUnKnownTag"},
    };
    for (const Case& c : cases) {
        list.SetSpriteMode(false);
        if (c.topLevel != nullptr) {
            EXPECT_STREQ(list.ClassForCode(c.code).Name, c.topLevel) << c.code;
        }
        list.SetSpriteMode(true);
        EXPECT_STREQ(list.ClassForCode(c.code).Name, c.inSprite) << c.code;
    }
    // TagName returns an empty string both for unnamed codes such as 16 and for codes past the
    // table such as 200.
    EXPECT_STREQ(TagName(9), "stagSetBackgroundColor");
    EXPECT_STREQ(TagName(16), "");
    EXPECT_STREQ(TagName(200), "");
}

TEST(Tags, EnableDebuggerIsKnownButKeptRaw) {
    // Frame count 0, then header 0x0E83: code 58 with length 3 and body 'a', 'b', 0.
    const Bytes movie = PlainMovie({0x00, 0x00, 0x83, 0x0E, 'a', 'b', 0, 0x00, 0x00});
    tSWF document;
    tSWFStream stream;
    const ReadResult read = ReadMovie(document, stream, movie);
    EXPECT_TRUE(read.log.empty());
    ASSERT_EQ(document.Tags()->Count(), 1);
    EXPECT_STREQ(document.Tags()->Tag(0)->ClassName(), "tEnableDebuggerTag");
    document.Header()->SetCompressed(false);
    EXPECT_EQ(WriteMovie(document), movie);
}

TEST(Tags, FrameCountIsCorrectedBothWays) {
    struct Case {
        uint16_t declared;
        int shown;
        std::string logged;
    };
    // Declaring 10 frames with 8 shown, or 1 frame with 3 shown, logs the difference of 2. Either
    // way the frame count becomes the real count.
    const Case cases[] = {
        {10, 8, "Error  The number of real frames is less than the specified one, class name: \"tTagsItem\", (2)"},
        {1, 3, "Error  The number of real frames is more than the specified one, class name: \"tTagsItem\", (2)"},
    };
    for (const Case& c : cases) {
        Bytes tags = {uint8_t(c.declared), uint8_t(c.declared >> 8)};
        for (int i = 0; i < c.shown; ++i) tags.insert(tags.end(), {0x40, 0x00});
        tags.insert(tags.end(), {0x00, 0x00});
        tSWF document;
        tSWFStream stream;
        const ReadResult read = ReadMovie(document, stream, PlainMovie(tags));
        EXPECT_TRUE(read.ok);
        EXPECT_EQ(document.Tags()->FrameCount(), c.shown);
        ASSERT_EQ(read.log.size(), 1u);
        EXPECT_NE(read.log[0].find(c.logged), std::string::npos) << read.log[0];
    }
}

// A reader may look at the tags one at a time: what the handler takes stays out of
// the list, and the frame count and terminator are those of the whole list.
TEST(Tags, TagsTakenAsTheyAreReadStayOutOfTheList) {
    // SetBackgroundColor, ShowFrame, ShowFrame, End; one frame declared.
    const Bytes tags = {0x01, 0x00, 0x43, 0x02, 0x10, 0x20, 0x30, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00};
    // Frame count 1, then header 0x0243 (code 9, length 3) with its colour, two ShowFrames and
    // End.
    tSWF document;
    std::vector<std::string> seen;
    // The handler gets the owning pointer of each tag as it is read. Resetting that pointer keeps
    // the tag out of the list, so only the second tag stays. The End tag is never passed to the
    // handler and becomes the terminator.
    document.Tags()->SetOnTagRead([&](std::unique_ptr<tTag>& tag) {
        seen.push_back(tag->ClassName());
        if (seen.size() != 2) tag.reset();
    });
    tSWFStream stream;
    const ReadResult read = ReadMovie(document, stream, PlainMovie(tags));
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"tSetBackGroundColorTag", "tShowFrameTag", "tShowFrameTag"}));
    ASSERT_EQ(document.Tags()->Count(), 1);
    EXPECT_STREQ(document.Tags()->Item(0)->ClassName(), "tShowFrameTag");
    ASSERT_NE(document.Tags()->Terminator(), nullptr);
    EXPECT_STREQ(document.Tags()->Terminator()->ClassName(), "tEndTag");
    // Both ShowFrames count, even the one the handler took. The declared 1 is therefore logged as
    // fewer than 2.
    EXPECT_EQ(document.Tags()->FrameCount(), 2);
    ASSERT_EQ(read.log.size(), 1u);
    EXPECT_NE(read.log[0].find("more than the specified one"), std::string::npos) << read.log[0];
}

TEST(Tags, TruncatedRecordsEndTheListWithAnEndTag) {
    struct Case {
        const char* name;
        Bytes tags;
        int tagsKept;
        const char* logged;
    };
    // Each case follows one ShowFrame with a damaged record. The damage is a lone header byte, a
    // long form with one of its four length bytes, a 5-byte body with 2 bytes present, or a
    // missing End. The ShowFrame is kept, and an End tag is supplied as the terminator.
    const Case cases[] = {
        {"inside a header", {0x01, 0x00, 0x40, 0x00, 0x43}, 1, nullptr},
        {"inside a long length", {0x01, 0x00, 0x40, 0x00, 0xFF, 0x00, 0x05}, 1, "Fatal error  Read data is more than the file size"},
        {"body beyond the data", {0x01, 0x00, 0x40, 0x00, 0xC5, 0x00, 1, 2}, 1, "Requied size: 5, from absolure rest: 2"},
        {"no End tag", {0x01, 0x00, 0x40, 0x00}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tSWF document;
        tSWFStream stream;
        const ReadResult read = ReadMovie(document, stream, PlainMovie(c.tags));
        EXPECT_TRUE(read.ok);
        EXPECT_EQ(document.Tags()->Count(), c.tagsKept);
        ASSERT_NE(document.Tags()->Terminator(), nullptr);
        EXPECT_STREQ(document.Tags()->Terminator()->ClassName(), "tEndTag");
        if (c.logged != nullptr) {
            EXPECT_TRUE(read.Logged(c.logged));
        }
        // Whatever was kept writes back as a well-formed list.
        document.Header()->SetCompressed(false);
        EXPECT_EQ(WriteMovie(document), PlainMovie({0x01, 0x00, 0x40, 0x00, 0x00, 0x00}));
    }
}

TEST(Tags, UnreadBodyBytesAreReported) {
    tSWF document;
    tSWFStream stream;
    // ShowFrame header 0x0042 declares 2 body bytes that it does not read. They are reported, and
    // the frame still counts.
    const ReadResult read = ReadMovie(document, stream, PlainMovie({0x01, 0x00, 0x42, 0x00, 7, 7, 0x00, 0x00}));
    EXPECT_TRUE(read.Logged("(Warning) The rest of data is too large, class name: \"tShowFrameTag\", (2)"));
    EXPECT_EQ(document.Tags()->FrameCount(), 1);
}

TEST(Document, CopiesAreDeepAndKeepTheVersion) {
    // Version 8, frame count 1, an unknown code 3 tag with body 1, 2, 3, ShowFrame and End.
    const Bytes movie = PlainMovie({0x01, 0x00, 0xC3, 0x00, 1, 2, 3, 0x40, 0x00, 0x00, 0x00}, -1, 8);
    auto document = std::make_unique<tSWF>();
    tSWFStream stream;
    ASSERT_TRUE(ReadMovie(*document, stream, movie).ok);
    std::unique_ptr<tSWF> copy = document->MakeCopy<tSWF>(nullptr, kAnyStyle);
    ASSERT_NE(copy, nullptr);
    document.reset();  // the copy must not depend on the original or its stream
    ASSERT_EQ(copy->Tags()->Count(), 2);
    EXPECT_EQ(copy->Tags()->FrameCount(), 1);
    EXPECT_EQ(TagBytes(*copy->Tags()->Tag(0)), Bytes({1, 2, 3}));
    // Copied tags belong to the copy, so DocumentVersion takes 8 from its header.
    EXPECT_EQ(copy->Tags()->Tag(0)->Owner(), copy.get());
    EXPECT_EQ(DocumentVersion(*copy->Tags()->Tag(0)), 8);
    EXPECT_EQ(DocumentVersion(*copy), 8);
    // A tag with no owner reports the newest version.
    EXPECT_EQ(DocumentVersion(tUnKnownTag(nullptr, kAnyStyle)), kNewestVersion);
    copy->Header()->SetCompressed(false);
    EXPECT_EQ(WriteMovie(*copy), movie);
}

}  // namespace
}  // namespace swf
