// The bitmap, font, text and button tags of every movie in the shared corpus: each
// body is read by a fresh object of its class, written, read and written again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "swf/core/SWF.h"
#include "tests/swf/LogCapture.h"
#include "tests/swf/TagBytes.h"

namespace swf {
namespace {

namespace fs = std::filesystem;

// Caps how many rewritten (not byte-identical) bodies are printed per class; the others are
// dropped silently, because differences never fail the test.
constexpr size_t kShownDifferences = 3;

// Matched against each document tag's ClassName(); tags of any other class are skipped, and only
// classes the corpus actually holds get a tally.
const std::set<std::string> kCheckedClasses = {
    "tDefineBitsTag",      "tJPEGTablesTag",        "tDefineBitsJPEG2Tag",    "tDefineBitsJPEG3Tag",
    "tDefineBitsLossLessTag", "tDefineBitsLossLess2Tag", "tDefineFontTag",      "tDefineFont2Tag",
    "tDefineFontInfoTag",  "tDefineFontInfo2Tag",   "tDefineTextTag",         "tDefineText2Tag",
    "tDefineEditTextTag",  "tDefineButtonTag",      "tDefineButton2Tag",      "tDefineButtonSoundTag",
    "tDefineButtonCXFormTag"};

// Results for one class: readProblems and unstable entries each raise a test failure, while
// differences are only printed.
struct ClassTally {
    int tags = 0;
    int identical = 0;
    std::vector<std::string> readProblems;
    std::vector<std::string> unstable;
    std::vector<std::string> differences;
};

// Writes into an empty stream and reports Write's result through ok; the bytes are returned even
// when writing failed.
std::vector<uint8_t> Encode(tSWFObject& object, bool& ok) {
    tSWFStream out;
    ok = object.Write(out);
    return test::Bytes(out);
}

// A missing corpus directory gives an empty list, which skips the test; the error_code overloads
// keep iteration errors from throwing.
std::vector<fs::path> CorpusMovies() {
    std::vector<fs::path> movies;
    const fs::path root(SWF_CORPUS_DIR);
    std::error_code error;
    if (!fs::is_directory(root, error)) return movies;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".swf") movies.push_back(entry.path());
    }
    return movies;
}

bool LoadMovie(const fs::path& path, tSWFStream& stream) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty or unopenable file leaves the stream untouched, and the movie is skipped.
    if (bytes.empty()) return false;
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetPosition(0);
    return true;
}

// Position of the first tag in an uncompressed movie: signature, version and length,
// the frame rectangle, frame rate and count.
uint32_t FirstTagPosition(const tSWFStream& movie) {
    if (movie.Size() < 9) return movie.Size();
    // Byte 8 starts the frame rectangle, and its top five bits are the per-field bit count. For
    // example, 0x78 gives 15, so rectBits is 5 + 60 = 65, which fills 9 bytes, and the first tag
    // sits at 8 + 9 + 4 = 21.
    const uint32_t rectBits = 5 + 4 * (movie.Memory()[8] >> 3);
    return 8 + (rectBits + 7) / 8 + 4;
}

// Reads the body into a fresh object of the tag's class and writes it twice. It then reads that
// output into a second fresh object and writes it a third time. Read trouble is recorded
// separately from instability; a result that differs from the input is only noted.
void CheckTag(tSWF& document, tTag& tag, tSWFStream& original, const std::string& where, ClassTally& tally) {
    ++tally.tags;
    const std::vector<uint8_t> input = test::Bytes(original);
    std::unique_ptr<tSWFObject> fresh = tag.NewInstance(&document, tag.ItemStyle());
    auto& first = static_cast<tTag&>(*fresh);
    first.SetTagCode(tag.TagCode());
    // Created before Read so that it captures whatever reading logs; ecCantRead shows in the
    // report as 0x8018.
    test::LogCapture log;
    const bool read = first.Read(original);
    if (!read || log.Has(ecCantRead) || original.Remaining() > 0) {
        tally.readProblems.push_back(where + (read ? "" : " read failed") +
                                     (original.Remaining() > 0 ? " rest " + std::to_string(original.Remaining()) : "") +
                                     (log.Has(ecCantRead) ? " 0x8018" : ""));
    }
    bool wrote = false;
    const std::vector<uint8_t> once = Encode(first, wrote);
    bool again = false;
    const std::vector<uint8_t> twice = Encode(first, again);
    if (once == input) {
        ++tally.identical;
    } else {
        size_t at = 0;
        while (at < once.size() && at < input.size() && once[at] == input[at]) ++at;
        tally.differences.push_back(where + ": " + std::to_string(input.size()) + " -> " + std::to_string(once.size()) +
                                    " bytes, first difference at " + std::to_string(at));
    }

    tSWFStream reread;
    test::Load(reread, once);
    std::unique_ptr<tSWFObject> second = tag.NewInstance(&document, tag.ItemStyle());
    bool rewrote = false;
    const bool secondRead = second->Read(reread);
    const std::vector<uint8_t> thrice = Encode(*second, rewrote);
    // Unstable when any write fails, the two writes of the first object differ, the output does
    // not read back, or the second object writes different bytes.
    if (!wrote || !again || once != twice || !secondRead || !rewrote || thrice != once) {
        tally.unstable.push_back(where);
    }
}

TEST(CharacterTagsCorpus, ReadWriteReadIsStable) {
    const std::vector<fs::path> movies = CorpusMovies();
    if (movies.empty()) GTEST_SKIP() << "corpus not present";
    std::map<std::string, ClassTally> tallies;
    for (const fs::path& path : movies) {
        // The hostile movies are damaged on purpose; their own tests cover them.
        if (path.parent_path().filename() == "hostile") continue;
        tSWFStream movie;
        if (!LoadMovie(path, movie)) continue;
        tSWF document;
        // The document parses the whole movie. The raw stream is then rewound to the first tag so
        // each body can be framed again and paired with the document's tag at the same index.
        document.Read(movie);
        movie.SetBitsLeft(8);
        movie.SetPosition(FirstTagPosition(movie));
        // Walking stops at the first header that fails, or where the raw code and the document's
        // tag disagree, since from there on the indices no longer line up.
        for (int32_t i = 0; i < document.Tags()->Count(); ++i) {
            tSWFStream body;
            uint16_t code = 0;
            bool longForm = false;
            if (!movie.ReadTagHeader(code, longForm, body)) break;
            tTag* tag = document.Tags()->Tag(i);
            if (tag->TagCode() != code) break;  // framing went its own way after damage
            if (kCheckedClasses.count(tag->ClassName()) == 0) continue;
            const std::string where = path.filename().string() + " tag " + std::to_string(i);
            CheckTag(document, *tag, body, where, tallies[tag->ClassName()]);
        }
    }
    // The map orders the classes by name, so the summary lines print alphabetically.
    for (const auto& [name, tally] : tallies) {
        std::printf("%-26s tags %5d  byte-identical %5d  read problems %3zu  unstable %3zu\n", name.c_str(), tally.tags,
                    tally.identical, tally.readProblems.size(), tally.unstable.size());
        for (const auto& problem : tally.readProblems) ADD_FAILURE() << name << " read problem: " << problem;
        for (size_t i = 0; i < tally.differences.size() && i < kShownDifferences; ++i) {
            std::printf("    rewritten: %s\n", tally.differences[i].c_str());
        }
        for (const auto& where : tally.unstable) ADD_FAILURE() << name << " not stable: " << where;
    }
}

}  // namespace
}  // namespace swf
