// Every movie of the shared corpus: header and top-level tag framing as the library
// reads them, against an independent reader's framing, and the stability of writing
// a movie back uncompressed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "StreamBytes.h"
#include "swf/core/SWF.h"

namespace swf {
namespace {

using Json = nlohmann::json;

const std::string kCorpus = SWF_CORPUS_DIR;

std::vector<Json> ExpectedFraming() {
    std::vector<Json> movies;
    std::ifstream lines(kCorpus + "/expected-framing.jsonl");
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) movies.push_back(Json::parse(line));
    }
    return movies;
}

bool LoadMovie(const std::string& path, tSWFStream& stream) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.eof() && !file) return false;
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetPosition(0);
    return true;
}

// A top-level list that also notes each record's body length as framed (End included).
class FramingTags : public tTagsItem {
public:
    using tTagsItem::tTagsItem;
    std::vector<uint32_t> Lengths;
    bool ReadItemData(tSWFStream& body, tSWFItem& item) override {
        Lengths.push_back(body.Size());
        return tTagsItem::ReadItemData(body, item);
    }
};

std::vector<uint16_t> TagCodes(const tTagsItem& tags) {
    std::vector<uint16_t> codes;
    for (int32_t i = 0; i < tags.Count(); ++i) codes.push_back(tags.Tag(i)->TagCode());
    return codes;
}

// An entry of the list read at depth 0 (the top-level list, not a sprite's).
bool HasTopLevelEntry(const test::LogCapture& log, int32_t code) {
    const std::string text = CodeText(code);
    for (const std::string& line : log.Lines()) {
        if (line.compare(0, 2, "0 ") == 0 && line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Writes the document uncompressed, as swfcopy --uncompress does.
std::vector<uint8_t> WriteUncompressed(tSWF& document) {
    document.Header()->SetCompressed(false);
    tSWFStream out;
    EXPECT_TRUE(document.Write(out));
    return test::Bytes(out);
}

void CheckMovie(const Json& expected) {
    const std::string file = expected["file"];
    SCOPED_TRACE(file);
    tSWFStream stream;
    ASSERT_TRUE(LoadMovie(kCorpus + "/" + file, stream));
    ASSERT_GE(stream.Size(), 3u) << "shorter than a signature";
    const std::string signature(reinterpret_cast<const char*>(stream.Memory()), 3);

    // The document's own Read is header then list; the list is swapped for one that
    // records the framing.
    tSWF document;
    FramingTags tags(&document, kAnyStyle);
    test::LogCapture log;
    ASSERT_TRUE(document.Header()->Read(stream));
    tags.Read(stream);

    const tHeaderItem& header = *document.Header();
    EXPECT_EQ(signature, expected["signature"].get<std::string>());
    EXPECT_EQ(header.Compressed(), signature == "CWS");
    EXPECT_EQ(header.Version(), expected["version"].get<int>());
    EXPECT_EQ(header.FileLength(), expected["header_file_length"].get<uint32_t>());
    const std::vector<int32_t> rect = {header.FrameRect()->Xmin(), header.FrameRect()->Xmax(),
                                       header.FrameRect()->Ymin(), header.FrameRect()->Ymax()};
    EXPECT_EQ(rect, expected["rect_twips"].get<std::vector<int32_t>>());
    EXPECT_EQ(header.FrameRate() * 256, expected["frame_rate_raw"].get<float>());

    const Json& records = expected["tags"];
    // A movie cut short inside its tag records gets an End tag of the library's own,
    // which the other reader does not list.
    const size_t framed = expected["ends_with_end_tag"].get<bool>() ? records.size() : records.size() + 1;
    ASSERT_EQ(tags.Lengths.size(), framed);
    ASSERT_EQ(static_cast<size_t>(tags.Count()) + 1, framed);
    int32_t showFrames = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const tTag& tag = i < static_cast<size_t>(tags.Count()) ? *tags.Tag(static_cast<int32_t>(i)) : static_cast<const tTag&>(*tags.Terminator());
        EXPECT_EQ(tag.TagCode(), records[i]["code"].get<int>()) << "tag " << i;
        EXPECT_EQ(tag.LongHeader(), records[i]["long"].get<bool>()) << "tag " << i;
        EXPECT_EQ(tags.Lengths[i], records[i]["length"].get<uint32_t>()) << "tag " << i;
        if (records[i]["code"] == 1) ++showFrames;
    }
    // The declared count is replaced by the ShowFrame tags present, with an entry when they differ.
    EXPECT_EQ(tags.FrameCount(), showFrames);
    const bool declaredMatches = expected["frame_count"].get<int32_t>() == showFrames;
    // Sprites check their own frame counts one level deeper; only the movie's own entry counts here.
    EXPECT_EQ(HasTopLevelEntry(log, ecMoreFrames) || HasTopLevelEntry(log, ecFewerFrames), !declaredMatches);

    // Written uncompressed, read again and written again: the same bytes and tags.
    tSWFStream original;
    ASSERT_TRUE(LoadMovie(kCorpus + "/" + file, original));
    tSWF first;
    ASSERT_TRUE(first.Read(original));
    const std::vector<uint8_t> firstCopy = WriteUncompressed(first);
    tSWFStream copied;
    test::Load(copied, firstCopy);
    tSWF second;
    ASSERT_TRUE(second.Read(copied));
    EXPECT_EQ(WriteUncompressed(second), firstCopy);
    EXPECT_EQ(TagCodes(*second.Tags()), TagCodes(*first.Tags()));
}

TEST(Corpus, EveryMovieFramesLikeTheIndependentReaderAndCopiesStably) {
    const std::vector<Json> movies = ExpectedFraming();
    if (movies.empty()) GTEST_SKIP() << "no corpus at " << kCorpus;
    for (const Json& movie : movies) CheckMovie(movie);
}

}  // namespace
}  // namespace swf
