/*
 * Tests the block chain appended to a projector file. Payload blocks, then a movie with an
 * eight-byte trailer, go after a template. The reader finds the movie from the trailer and walks
 * block headers backwards from the movie's start. The cases cover order, duplicate types, unknown
 * and zero types, trailers that cannot be believed, lengths reaching before the file start, empty
 * blocks, and region reads that would leave the source.
 */
#include "app/BlockChain.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Appends value as four little-endian bytes, low byte first.
void PutWord(Bytes& file, uint32_t value) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A template whose last word fails the continuation test, as a real executable's does.
Bytes Template() { return Bytes(64, 0); }

struct Block { uint32_t type; Bytes payload; };

// Writes the template, then each block in the given order, then the movie and its trailer. A
// failed append marks the test failed, but the file is still returned.
Bytes Projector(const std::vector<Block>& blocks, const Bytes& movie) {
    Bytes file = Template();
    for (const Block& b : blocks) EXPECT_TRUE(AppendBlock(file, b.type, b.payload));
    EXPECT_TRUE(AppendMovieAndTrailer(file, movie));
    return file;
}

std::vector<uint32_t> Types(const std::vector<TBlockRef>& blocks) {
    std::vector<uint32_t> types;
    for (const TBlockRef& b : blocks) types.push_back(b.type);
    return types;
}

// Expected layout: the two payload bytes, a four-byte type word, and the length 2 as a
// little-endian word. Then come the movie byte and an eight-byte trailer: a magic word and the
// movie length 1.
TEST(BlockChain, WritesPayloadThenTypeThenLength) {
    Bytes file;
    ASSERT_TRUE(AppendBlock(file, btIcon, Text("ab")));
    ASSERT_TRUE(AppendMovieAndTrailer(file, Text("M")));
    EXPECT_EQ(file, (Bytes{'a', 'b', 0x41, 0x34, 0x12, 0xFA, 2, 0, 0, 0, 'M', 0x57, 0x34, 0x12, 0xFA, 1, 0, 0, 0}));
}

TEST(BlockChain, BlocksAreAppliedNearestTheMovieFirst) {
    // Blocks are appended as settings, icon, warning, extra. The listing runs the other way, so
    // blocks[i] must carry payloads[i].
    const Bytes file = Projector({{btSettings, Text("S")}, {btIcon, Text("II")}, {btRuntimeWarning, Text("WWW")},
                                  {btExtraRecord, Text("EEEE")}},
                                 Text("MOVIE"));
    TMemorySource source(file);
    const std::vector<TBlockRef> blocks = ListBlocks(source);
    EXPECT_EQ(Types(blocks), (std::vector<uint32_t>{btExtraRecord, btRuntimeWarning, btIcon, btSettings}));
    const std::string payloads[] = {"EEEE", "WWW", "II", "S"};
    for (size_t i = 0; i < blocks.size(); ++i) {
        Bytes payload;
        ASSERT_TRUE(ReadRegion(source, blocks[i].payload, payload));
        EXPECT_EQ(payload, Text(payloads[i]));
    }
    // The movie region excludes both the chain in front of it and the trailer behind it.
    const auto movie = FindMovieRegion(source);
    ASSERT_TRUE(movie);
    Bytes bytes;
    ASSERT_TRUE(ReadRegion(source, *movie, bytes));
    EXPECT_EQ(bytes, Text("MOVIE"));
}

TEST(BlockChain, DuplicateTypesAreAllListedWithTheOneNearestTheStartLast) {
    // Both settings blocks are listed, and the last one listed is the first one appended.
    const Bytes file = Projector({{btSettings, Text("first")}, {btSettings, Text("second")}}, Text("M"));
    TMemorySource source(file);
    const std::vector<TBlockRef> blocks = ListBlocks(source);
    ASSERT_EQ(blocks.size(), 2u);
    Bytes last;
    ASSERT_TRUE(ReadRegion(source, blocks.back().payload, last));
    EXPECT_EQ(last, Text("first"));
}

TEST(BlockChain, UnknownTypesPassTheContinuationTestAndTypeZeroEndsTheChain) {
    // 0xFFFFFFFF passes the continuation test even though it is no known type, while 0xFA123400
    // fails it.
    EXPECT_TRUE(ContinuesChain(0xFA123446));
    EXPECT_TRUE(ContinuesChain(0xFFFFFFFF));
    EXPECT_FALSE(ContinuesChain(0xFA123400));
    EXPECT_STREQ(BlockTypeName(0xFA12345F), "unknown");

    // Read from the end, the listing gives splash, then the unknown type. Type 0 then stops the
    // walk, so the icon block in front of it is never listed.
    const Bytes file =
        Projector({{btIcon, Text("hidden")}, {0, Text("zero")}, {0xFA12345F, Text("odd")}, {btSplash, Text("J")}},
                  Text("M"));
    TMemorySource source(file);
    EXPECT_EQ(Types(ListBlocks(source)), (std::vector<uint32_t>{btSplash, 0xFA12345F}));
}

TEST(BlockChain, TemplateWithoutAppendedDataHasNoChainAndNoMovie) {
    // The 64 zero bytes hold no trailer, so no movie is found and no walk starts.
    const Bytes file = Template();
    TMemorySource source(file);
    EXPECT_FALSE(FindMovieRegion(source));
    EXPECT_TRUE(ListBlocks(source).empty());
}

// A file whose trailer cannot be believed is read as having none: no movie, no chain.
TEST(BlockChain, UnbelievableTrailersMeanNoMovieAndNoChain) {
    const Bytes good = Projector({{btIcon, Text("I")}}, Text("MOVIE"));
    // Cuts off the last eight bytes, which are the trailer, and appends the given magic and size
    // in their place.
    auto withTrailer = [&](uint32_t magic, uint32_t size) {
        Bytes file(good.begin(), good.end() - 8);
        PutWord(file, magic);
        PutWord(file, size);
        return file;
    };
    Bytes shortFile = {0x57, 0x34, 0x12};
    Bytes trailerOnly;
    PutWord(trailerOnly, kMovieTrailerMagic);
    PutWord(trailerOnly, 0);
    // The cases are: three bytes, too short for a trailer; a bare trailer of size 0; size 0; a
    // size one byte larger than everything in front of the trailer; the largest size; a wrong
    // magic; and a zero magic.
    const Bytes cases[] = {
        shortFile,
        trailerOnly,
        withTrailer(kMovieTrailerMagic, 0),
        withTrailer(kMovieTrailerMagic, static_cast<uint32_t>(good.size() - 7)),
        withTrailer(kMovieTrailerMagic, 0xFFFFFFFF),
        withTrailer(0xFA123456, 5),
        withTrailer(0, 5),
    };
    for (const Bytes& file : cases) {
        TMemorySource source(file);
        EXPECT_FALSE(FindMovieRegion(source)) << file.size();
        EXPECT_TRUE(ListBlocks(source).empty()) << file.size();
    }
    // The whole file in front of the trailer may be the movie.
    const Bytes wholeFile = withTrailer(kMovieTrailerMagic, static_cast<uint32_t>(good.size() - 8));
    TMemorySource source(wholeFile);
    EXPECT_EQ(FindMovieRegion(source), (TRegion{0, good.size() - 8}));
    EXPECT_TRUE(ListBlocks(source).empty());
}

TEST(BlockChain, LengthReachingBeforeTheFileStartEndsTheChain) {
    Bytes file = Template();
    ASSERT_TRUE(AppendBlock(file, btIcon, Text("beyond")));
    // The template is 64 bytes and the icon block adds 14. The length word below is computed while
    // the file holds 82 bytes, so it claims 79 bytes, but only 78 precede this type word.
    PutWord(file, btSettings);
    PutWord(file, static_cast<uint32_t>(file.size() - 4 + 1));  // one byte before the start of the file
    ASSERT_TRUE(AppendBlock(file, btSplash, Text("J")));
    ASSERT_TRUE(AppendMovieAndTrailer(file, Text("M")));
    TMemorySource source(file);
    // The walk lists splash, then stops at the settings header, so the icon block is never
    // reached.
    EXPECT_EQ(Types(ListBlocks(source)), (std::vector<uint32_t>{btSplash}));
}

TEST(BlockChain, EmptyBlocksArePassedOverAndTheWalkAlwaysEnds) {
    // The empty settings block is passed over without ending the walk.
    const Bytes file = Projector({{btIcon, Text("I")}, {btSettings, {}}, {btCursor, Text("C")}}, Text("M"));
    TMemorySource source(file);
    EXPECT_EQ(Types(ListBlocks(source)), (std::vector<uint32_t>{btCursor, btIcon}));

    // Nothing but empty headers down to the first byte: 8 bytes per step, then the start.
    Bytes headers;
    // The 1000 headers have type 0xFFFFFFFF, which passes the continuation test, and length 0.
    // That makes 8000 bytes the walk must cross before it reaches offset 0.
    for (int i = 0; i < 1000; ++i) {
        PutWord(headers, 0xFFFFFFFF);
        PutWord(headers, 0);
    }
    ASSERT_TRUE(AppendMovieAndTrailer(headers, Text("M")));
    TMemorySource headerSource(headers);
    EXPECT_TRUE(ListBlocks(headerSource).empty());
}

// TRegion is offset then size. {8, 2} is the last two of ten bytes, and {8, 3} runs one byte past
// the end. The two UINT64_MAX cases would overflow offset plus size.
TEST(BlockChain, ReadRegionRefusesBytesOutsideTheSource) {
    const Bytes file = Text("0123456789");
    TMemorySource source(file);
    Bytes bytes;
    EXPECT_TRUE(ReadRegion(source, {8, 2}, bytes));
    EXPECT_EQ(bytes, Text("89"));
    EXPECT_FALSE(ReadRegion(source, {8, 3}, bytes));
    EXPECT_FALSE(ReadRegion(source, {UINT64_MAX, 2}, bytes));
    EXPECT_FALSE(ReadRegion(source, {2, UINT64_MAX}, bytes));
}

}  // namespace
}  // namespace app
