// Every shape, morph shape, display-list, control, sound and video tag of the
// shared corpus (sprites included): it reads without error and without leftover
// bytes, writes, and reads back into a tag that writes the very same bytes.
// How many bodies come back byte for byte is printed per class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StreamBytes.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"

namespace swf {
namespace {

const std::string kCorpus = SWF_CORPUS_DIR;

constexpr uint16_t kDefineSpriteCode = 39;

// Codes of the classes under test.
const std::set<uint16_t> kCodes = {2, 4, 5, 9, 14, 15, 18, 19, 22, 24, 26, 28, 32, 39, 43, 45, 46, 56, 57, 60, 61};

// Tags the corpus holds damaged, each with its cause; every other tag must read cleanly.
const std::set<std::string> kKnownExceptions = {
    // Ming wrote clip events of SWF 6 and 7 (drag out, construct) into the two-byte
    // event flags of a SWF 5 movie as 0, which ends the record list early: the
    // records after it are left over.
    "swfdec/test/custom/button-events-button-5.swf tPlaceObject2Tag",
    "swfdec/test/custom/button-events-menu-5.swf tPlaceObject2Tag",
    "swfdec/test/trace/clonesprite-events-5.swf tPlaceObject2Tag",
    "swfdec/test/trace/duplicateMovieClip-events-5.swf tPlaceObject2Tag",
    "swfdec/test/trace/movieclip-set-prototype-5.swf tPlaceObject2Tag",
    // The clip actions end after their all-events flags, without the end record.
    "swfdec/test/gnash/misc-swfmill.all/pending/zeroframe_definesprite.swf tPlaceObject2Tag",
};

bool IsKnownException(const std::string& entry) {
    for (const auto& known : kKnownExceptions) {
        if (entry.compare(0, known.size(), known) == 0) return true;
    }
    return false;
}

struct tClassTally {
    int Tags = 0;
    int Identical = 0;
    int Shorter = 0;
    int Longer = 0;
};

struct tCorpusResult {
    std::map<std::string, tClassTally> Classes;
    std::vector<std::string> ReadFailures;  // file, class and cause
    std::vector<std::string> LeftOver;
    std::vector<std::string> WriteFailures;
    std::vector<std::string> Unstable;
};

std::vector<std::string> MovieFiles() {
    std::vector<std::string> files;
    if (!std::filesystem::is_directory(kCorpus)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        if (entry.is_regular_file() && entry.path().extension() == ".swf") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool LoadMovie(const std::string& path, tSWFStream& stream) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return false;
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetPosition(0);
    return true;
}

std::vector<uint8_t> Written(tTag& tag, bool& ok) {
    tSWFStream out;
    ok = tag.Write(out);
    return test::Bytes(out);
}

class tCorpusWalker {
public:
    tCorpusWalker(tSWF& document, std::string file, tCorpusResult& result)
        : document_(document), file_(std::move(file)), result_(result) {}

    // Walks the tag records from the stream's position; sprites are walked in sprite mode.
    void Walk(tSWFStream& stream, bool spriteMode) {
        tTagsItem classes(&document_, kAnyStyle);
        classes.SetSpriteMode(spriteMode);
        for (;;) {
            tSWFStream body;
            uint16_t code = 0;
            bool longForm = false;
            if (stream.Remaining() < 2 || !stream.ReadTagHeader(code, longForm, body) || code == 0) return;
            const tSWFClassRef& tagClass = classes.ClassForCode(code);
            if (kCodes.count(code) != 0 && std::string(tagClass.Name) != "tUnKnownTag") Check(code, tagClass, body);
            if (code == kDefineSpriteCode && body.Size() >= 4) {
                body.SetPosition(4);  // sprite id and frame count
                Walk(body, true);
            }
        }
    }

private:
    std::string Where(const char* className) const {
        std::string where = file_.substr(kCorpus.size() + 1) + " " + className;
        std::replace(where.begin(), where.end(), '\\', '/');
        return where;
    }

    void Check(uint16_t code, const tSWFClassRef& tagClass, tSWFStream& body) {
        const std::vector<uint8_t> original(body.Memory(), body.Memory() + body.Size());
        std::unique_ptr<tSWFItem> item = tagClass.Create(&document_, kAnyStyle);
        auto& tag = static_cast<tTag&>(*item);
        tag.SetTagCode(code);
        const size_t logBefore = Debugger().Lines().size();
        body.SetPosition(0);
        // A sprite's inner tags are checked one by one, so only its own result counts here.
        const bool readOK = tag.Read(body);
        const bool inner = code != kDefineSpriteCode && LogHasFailure(logBefore);
        if (!readOK || inner) result_.ReadFailures.push_back(Where(tagClass.Name) + LogSince(logBefore));
        if (body.Remaining() > 0) {
            result_.LeftOver.push_back(Where(tagClass.Name) + " " + std::to_string(body.Remaining()) + " bytes");
        }
        body.SetPosition(0);

        bool ok = false;
        const std::vector<uint8_t> first = Written(tag, ok);
        if (!ok) {
            result_.WriteFailures.push_back(Where(tagClass.Name));
            return;
        }
        tClassTally& tally = result_.Classes[tagClass.Name];
        ++tally.Tags;
        if (first == original) ++tally.Identical;
        if (first.size() < original.size()) ++tally.Shorter;
        if (first.size() > original.size()) ++tally.Longer;

        std::unique_ptr<tSWFItem> againItem = tagClass.Create(&document_, kAnyStyle);
        auto& again = static_cast<tTag&>(*againItem);
        tSWFStream copy;
        test::Load(copy, first);
        const bool reread = again.Read(copy) && copy.Remaining() == 0;
        if (!reread || Written(again, ok) != first || !ok) result_.Unstable.push_back(Where(tagClass.Name));
    }

    // An element that failed to read, or bytes a nested body left over.
    static bool LogHasFailure(size_t first) {
        const std::string cantRead = CodeText(ecCantRead), restTooLarge = CodeText(ecRestTooLarge);
        const auto& lines = Debugger().Lines();
        for (size_t i = first; i < lines.size(); ++i) {
            const std::string& text = lines[i].Text;
            if (text.find(cantRead) != std::string::npos || text.find(restTooLarge) != std::string::npos) return true;
        }
        return false;
    }

    static std::string LogSince(size_t first) {
        std::string text;
        const auto& lines = Debugger().Lines();
        for (size_t i = first; i < lines.size() && i < first + 3; ++i) text += " | " + lines[i].Text;
        return text;
    }

    tSWF& document_;
    std::string file_;
    tCorpusResult& result_;
};

void Print(const char* title, const std::vector<std::string>& lines) {
    std::printf("%s: %zu\n", title, lines.size());
    for (const auto& line : lines) std::printf("  %s\n", line.c_str());
}

TEST(CorpusTags, EveryTagReadsWritesAndReadsBackToTheSameBytes) {
    const std::vector<std::string> files = MovieFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << kCorpus;
    tCorpusResult result;
    for (const std::string& file : files) {
        tSWFStream stream;
        if (!LoadMovie(file, stream)) continue;
        tSWF document;
        if (!document.Header()->Read(stream)) continue;
        stream.U16();  // frame count
        tCorpusWalker(document, file, result).Walk(stream, false);
    }

    int tags = 0, identical = 0;
    std::printf("%-26s %7s %9s %7s %7s\n", "class", "tags", "identical", "shorter", "longer");
    for (const auto& [name, tally] : result.Classes) {
        std::printf("%-26s %7d %9d %7d %7d\n", name.c_str(), tally.Tags, tally.Identical, tally.Shorter, tally.Longer);
        tags += tally.Tags;
        identical += tally.Identical;
    }
    std::printf("%-26s %7d %9d\n", "all", tags, identical);
    Print("read failures", result.ReadFailures);
    Print("bytes left over", result.LeftOver);
    Print("write failures", result.WriteFailures);
    Print("unstable", result.Unstable);

    EXPECT_GT(tags, 0);
    for (const auto& entry : result.ReadFailures) EXPECT_TRUE(IsKnownException(entry)) << entry;
    for (const auto& entry : result.LeftOver) EXPECT_TRUE(IsKnownException(entry)) << entry;
    EXPECT_TRUE(result.WriteFailures.empty());
    EXPECT_TRUE(result.Unstable.empty());
}

}  // namespace
}  // namespace swf
