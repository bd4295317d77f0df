// The swfinfo and swfcopy programs themselves: output, exit status and file handling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "swf/core/F_Debugger.h"
#include "swf/actions/A_If.h"
#include "swf/actions/A_Jump.h"
#include "swf/core/SWF.h"
#include "swf/tags/T_DefineShape.h"
#include "swf/tags/T_PlaceObject2.h"
#include "swf/tags/T_SetBackgroundColor.h"
#include "swf/tags/T_DoAction.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// status stays -1 when the program did not exit normally on POSIX. out and err hold the redirected
// output and error text.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps a path or program in double quotes so that spaces in it reach the shell as part of one
// argument.
std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    // Opening for output truncates, so an existing file is replaced by exactly these bytes.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class Tools : public testing::Test {
protected:
    void SetUp() override {
        // A random number names a fresh folder for each test. Each test starts with movie.swf,
        // written there from MakeSmallMovie.
        dir_ = fs::temp_directory_path() / ("swf-tools-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        swf::tSWF movie;
        MakeSmallMovie(movie);
        EXPECT_TRUE(WriteMovie(movie, "movie.swf"));
    }
    // Removes the folder and everything the programs wrote into it.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    // Writes the document to `name` in the test folder; false when the library cannot write it.
    bool WriteMovie(swf::tSWF& document, const std::string& name) const {
        swf::tSWFStream out;
        // Nothing is written to disk when the library fails to serialise the document.
        if (!document.Write(out)) return false;
        WriteBytes(Path(name), Bytes(out.Memory(), out.Memory() + out.Size()));
        return true;
    }

    Outcome Run(const std::string& program, const std::string& arguments) const {
        // Output and errors go to out.txt and err.txt in the test folder. Each call overwrites
        // both and reads them back before returning, so no run sees another run's text.
        std::string command = Quote(program) + " " + arguments + " > " + Quote(Path("out.txt").string()) + " 2> " +
                              Quote(Path("err.txt").string());
#ifdef _WIN32
        command = "\"" + command + "\"";  // cmd /c strips one pair of quotes around the whole line
#endif
        Outcome outcome;
        const int raw = std::system(command.c_str());
#ifdef _WIN32
        // Here the return value is used directly as the exit status.
        outcome.status = raw;
#else
        // On POSIX the raw value encodes how the child ended. Only a normal exit yields its
        // status; a signal gives -1.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
        outcome.out = ReadText(Path("out.txt"));
        outcome.err = ReadText(Path("err.txt"));
        return outcome;
    }

    // A compressed version-8 movie: a raw tag without a class (FreeCharacter) and one frame.
    static void MakeSmallMovie(swf::tSWF& document) {
        document.Header()->SetVersion(8);
        document.Header()->FrameRect()->SetRect(0, 11000, 0, 8000);
        document.Header()->SetFrameRate(24.0f);
        // Tag code 3 is added as tUnKnownTag and given three raw bytes, which the JSON report
        // shows as length 3. Tag 1 then closes the one frame.
        auto& raw = *document.Tags()->ItemAs<swf::tUnKnownTag>(document.Tags()->AddTag(3));
        swf::tSWFStream bytes;
        bytes.WriteBytes("\x10\x20\x30", 3);
        raw.Dump().SetData(&bytes);
        document.Tags()->AddTag(1);
    }

    fs::path dir_;
};

TEST_F(Tools, SwfinfoJsonHasTheDocumentedKeys) {
    // --log adds the log array as the report's last key.
    const Outcome run = Run(SWFINFO_PROGRAM, "--json --log " + Quote(Path("movie.swf").string()));
    ASSERT_EQ(run.status, 0) << run.err;
    // ordered_json keeps keys in the order the program printed them, so the key list checks their
    // order as well as their names.
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : report.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "readOk", "signature", "version", "fileLength", "frameRect",
                                              "frameRate", "frameCount", "declaredFrameCount", "tags", "log"}));
    EXPECT_EQ(report["readOk"], true);
    EXPECT_EQ(report["signature"], "CWS");
    EXPECT_EQ(report["version"], 8);
    // fileLength is 30 for this compressed movie, whose signature is CWS.
    EXPECT_EQ(report["fileLength"], 30);
    EXPECT_EQ(report["frameRect"], nlohmann::ordered_json::parse(R"({"xmin":0,"xmax":11000,"ymin":0,"ymax":8000})"));
    EXPECT_EQ(report["frameRate"], 24.0);
    EXPECT_EQ(report["frameCount"], 1);
    EXPECT_EQ(report["declaredFrameCount"], 1);
    EXPECT_EQ(report["tags"], nlohmann::ordered_json::parse(R"([
        {"code": 3, "name": "stagFreeCharacter", "class": "tUnKnownTag", "long": false, "length": 3},
        {"code": 1, "name": "stagShowFrame", "class": "tShowFrameTag", "long": false, "length": 0}])"));
    // The only log entry is the warning for tag 3, which has no class of its own.
    ASSERT_EQ(report["log"].size(), 1u);
    EXPECT_NE(report["log"][0].get<std::string>().find("Found unknown tag"), std::string::npos);
}

TEST_F(Tools, SwfinfoListsActionsWithTheirBranchTargets) {
    swf::tSWF document;
    document.Header()->SetVersion(6);
    auto& script = *document.Tags()->ItemAs<swf::tDoActionTag>(document.Tags()->AddTag(12));
    swf::tActionsItem& actions = script.Actions();
    // Action 0 is a jump whose branch index is 2, action 1 is a stop, and action 2 is an If with
    // offset 1, marked unresolved.
    actions.AddNew(0x99);
    actions.ItemAs<swf::tJumpAction>(0)->SetIndexBranchOffset(2);
    actions.AddNew(0x07);
    actions.AddNew(0x9D);
    actions.ItemAs<swf::tIfAction>(2)->SetBranchOffset(1);
    actions.ItemAs<swf::tIfAction>(2)->SetResolved(false);
    document.Tags()->AddTag(1);
    ASSERT_TRUE(WriteMovie(document, "script.swf"));

    const Outcome plainJson = Run(SWFINFO_PROGRAM, "--json " + Quote(Path("script.swf").string()));
    ASSERT_EQ(plainJson.status, 0) << plainJson.err;
    // Without --actions, the tag's JSON has no actions key at all.
    EXPECT_FALSE(nlohmann::ordered_json::parse(plainJson.out)["tags"][0].contains("actions"));

    const Outcome json = Run(SWFINFO_PROGRAM, "--json --actions " + Quote(Path("script.swf").string()));
    ASSERT_EQ(json.status, 0) << json.err;
    const auto report = nlohmann::ordered_json::parse(json.out);
    EXPECT_EQ(report["tags"][0]["class"], "tDoActionTag");
    // The jump reports its resolved target index 2, while the unresolved If reports only its
    // distance 1.
    EXPECT_EQ(report["tags"][0]["actions"], nlohmann::ordered_json::parse(R"([
        {"index": 0, "code": 153, "class": "tJumpAction", "fields": "offset 1", "target": 2},
        {"index": 1, "code": 7, "class": "tStopAction", "fields": ""},
        {"index": 2, "code": 157, "class": "tIfAction", "fields": "offset 1", "target": {"unresolved": 1}}])"));

    const Outcome text = Run(SWFINFO_PROGRAM, "--actions " + Quote(Path("script.swf").string()));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("tJumpAction              offset 1 -> 2"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("tIfAction                offset 1 -> unresolved (distance 1)"), std::string::npos);
    // Plain text output without --actions lists no actions.
    EXPECT_EQ(Run(SWFINFO_PROGRAM, Quote(Path("script.swf").string())).out.find("tJumpAction"), std::string::npos);
}

TEST_F(Tools, SwfinfoExitStatusTellsMissingAndDamagedFiles) {
    WriteBytes(Path("damaged.swf"), {'X', 'W', 'S', 6, 8, 0, 0, 0});
    const Outcome missing = Run(SWFINFO_PROGRAM, Quote(Path("missing.swf").string()));
    // A missing file exits with 2 and a single error line that names it.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("missing.swf"), std::string::npos);
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);

    // One damaged file among good ones exits with 1, yet both reports are printed, one JSON object
    // per line, in argument order.
    const Outcome damaged = Run(SWFINFO_PROGRAM, "--json " + Quote(Path("damaged.swf").string()) + " " +
                                                     Quote(Path("movie.swf").string()));
    EXPECT_EQ(damaged.status, 1);
    std::istringstream lines(damaged.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(nlohmann::ordered_json::parse(first)["readOk"], false);
    EXPECT_EQ(nlohmann::ordered_json::parse(second)["readOk"], true);
}

TEST_F(Tools, SwfcopyIsStableAndKeepsOrChangesCompression) {
    const std::string in = Quote(Path("movie.swf").string());
    // Uncompressing twice must give the same bytes, with the uncompressed FWS signature.
    ASSERT_EQ(Run(SWFCOPY_PROGRAM, "--uncompress " + in + " " + Quote(Path("a.swf").string())).status, 0);
    ASSERT_EQ(Run(SWFCOPY_PROGRAM, "--uncompress " + Quote(Path("a.swf").string()) + " " + Quote(Path("b.swf").string())).status, 0);
    const Bytes a = ReadBytes(Path("a.swf"));
    EXPECT_EQ(a, ReadBytes(Path("b.swf")));
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(std::string(a.begin(), a.begin() + 3), "FWS");

    // A copy without flags keeps the compression and reproduces movie.swf byte for byte.
    ASSERT_EQ(Run(SWFCOPY_PROGRAM, in + " " + Quote(Path("c.swf").string())).status, 0);
    EXPECT_EQ(ReadBytes(Path("c.swf")), ReadBytes(Path("movie.swf")));
    // Input and output are the same file here, and recompressing a.swf gives back the original
    // bytes.
    ASSERT_EQ(Run(SWFCOPY_PROGRAM, "--compress " + Quote(Path("a.swf").string()) + " " + Quote(Path("a.swf").string())).status, 0);
    EXPECT_EQ(ReadBytes(Path("a.swf")), ReadBytes(Path("movie.swf")));
}

TEST_F(Tools, SwfcopyFailuresLeaveTheOutputAlone) {
    WriteBytes(Path("damaged.swf"), {'F', 'Q', 'Z', 6});
    WriteBytes(Path("out.swf"), {1, 2, 3});
    const Outcome damaged = Run(SWFCOPY_PROGRAM, Quote(Path("damaged.swf").string()) + " " + Quote(Path("out.swf").string()));
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("damaged.swf"), std::string::npos);
    EXPECT_NE(damaged.err.find("Invalid file header"), std::string::npos);
    // The failed copy leaves the earlier out.swf content 1, 2, 3 untouched.
    EXPECT_EQ(ReadBytes(Path("out.swf")), Bytes({1, 2, 3}));

    const Outcome missing = Run(SWFCOPY_PROGRAM, Quote(Path("missing.swf").string()) + " " + Quote(Path("out.swf").string()));
    EXPECT_EQ(missing.status, 2);
    // Asking for both --compress and --uncompress fails, writes no x.swf and leaves no
    // out.swf.partial behind.
    EXPECT_NE(Run(SWFCOPY_PROGRAM, "--compress --uncompress " + Quote(Path("movie.swf").string()) + " " +
                                       Quote(Path("x.swf").string())).status, 0);
    EXPECT_FALSE(fs::exists(Path("x.swf")));
    EXPECT_FALSE(fs::exists(Path("out.swf.partial")));
}

// A DoAction whose body goes on after its End action: the copy would lack that byte.
TEST_F(Tools, SwfcopySaysWhenTheCopyWouldLackBytes) {
    // 22 bytes in all: an uncompressed header, a DoAction whose body holds one byte after its End,
    // then ShowFrame and End.
    const Bytes framed = {'F', 'W', 'S', 6, 22, 0, 0, 0, 0x00, 0x00, 0x0C, 0x01, 0x00,
                          0x03, 0x03, 0x07, 0x00, 0xFF,  // DoAction: Stop, End, a stray byte
                          0x40, 0x00, 0x00, 0x00};       // ShowFrame, End
    WriteBytes(Path("lossy.swf"), framed);
    const std::string in = Quote(Path("lossy.swf").string());

    const Outcome refused = Run(SWFCOPY_PROGRAM, in + " " + Quote(Path("out.swf").string()));
    // Without --force the loss is refused with status 3, and no output file is made.
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("The rest of data is too large"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("would lack bytes"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(Path("out.swf")));

    const Outcome forced = Run(SWFCOPY_PROGRAM, "--force " + in + " " + Quote(Path("out.swf").string()));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("The rest of data is too large"), std::string::npos) << forced.err;
    // With --force the copy is written and the program exits with 0. The copy is one byte shorter
    // (21) because the stray byte is dropped.
    EXPECT_EQ(ReadBytes(Path("out.swf")).size(), framed.size() - 1);
}

TEST_F(Tools, SwfinfoShowsTheFieldsOfParsedTags) {
    swf::tSWF document;
    document.Header()->SetCompressed(false);
    auto& tags = *document.Tags();
    // Tag 9 gets the colour 0x10, 0x20, 0x30, which the report prints as #102030.
    tags.ItemAs<swf::tSetBackGroundColorTag>(tags.AddTag(9))->Color().SetRGBA(0x10, 0x20, 0x30);
    auto& shape = *tags.ItemAs<swf::tDefineShape3Tag>(tags.AddTag(32));
    shape.SetShapeId(1);
    shape.ShapeBounds().SetRect(0, 200, 0, 100);
    // One added fill style gives fillStyles 1, with no line styles and no records.
    shape.Shapes().FillStyles().AddNew();
    auto& place = *tags.ItemAs<swf::tPlaceObject2Tag>(tags.AddTag(26));
    place.SetDepth(1);
    place.SetHasCharacter(1);
    place.SetCharacterId(1);
    tags.AddTag(1);
    ASSERT_TRUE(WriteMovie(document, "fields.swf"));

    const Outcome json = Run(SWFINFO_PROGRAM, "--json " + Quote(Path("fields.swf").string()));
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(json.out);
    // The fields of each parsed tag form one object in the JSON. The ShowFrame at index 3 has no
    // fields key.
    EXPECT_EQ(report["tags"][0]["fields"], nlohmann::ordered_json::parse(R"({"color": "#102030"})"));
    EXPECT_EQ(report["tags"][1]["fields"], nlohmann::ordered_json::parse(R"({"shapeId": 1,
        "bounds": {"xmin": 0, "xmax": 200, "ymin": 0, "ymax": 100}, "fillStyles": 1, "lineStyles": 0, "records": 0})"));
    EXPECT_EQ(report["tags"][2]["fields"], nlohmann::ordered_json::parse(R"({"depth": 1, "move": false, "characterId": 1})"));
    EXPECT_FALSE(report["tags"][3].contains("fields"));

    const Outcome text = Run(SWFINFO_PROGRAM, Quote(Path("fields.swf").string()));
    ASSERT_EQ(text.status, 0) << text.err;
    // The text form prints the same fields on one line, with bounds given as (xmin xmax ymin
    // ymax).
    EXPECT_NE(text.out.find("color #102030"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("shapeId 1, bounds (0 200 0 100), fillStyles 1, lineStyles 0, records 0"), std::string::npos)
        << text.out;
}

TEST_F(Tools, SwfinfoStatsCountsInTheHostsOrder) {
    swf::tSWF document;
    document.Header()->SetCompressed(false);
    document.Tags()->AddTag(20);  // DefineBitsLossless
    document.Tags()->AddTag(14);  // DefineSound
    document.Tags()->AddTag(19);  // SoundStreamBlock
    document.Tags()->AddTag(1);
    ASSERT_TRUE(WriteMovie(document, "stats.swf"));

    const Outcome json = Run(SWFINFO_PROGRAM, "--json --stats " + Quote(Path("stats.swf").string()));
    ASSERT_EQ(json.status, 0) << json.err;
    // DefineBitsLossless counts under Bitmaps. DefineSound and SoundStreamBlock both count under
    // Sounds, giving 2. Comparing dump() also checks the key order and the compact spacing.
    EXPECT_EQ(nlohmann::ordered_json::parse(json.out)["stats"].dump(),
              R"({"Shapes":0,"MorphShapes":0,"Fonts":0,"spare":0,"Bitmaps":1,"Sounds":2,"Videos":0,"Texts":0,)"
              R"("Buttons":0,"Sprites":0})");
    const Outcome text = Run(SWFINFO_PROGRAM, "--stats " + Quote(Path("stats.swf").string()));
    // The text form lists the same names and counts in the same order, separated by spaces.
    EXPECT_NE(text.out.find("Shapes 0 MorphShapes 0 Fonts 0 spare 0 Bitmaps 1 Sounds 2 Videos 0 Texts 0 Buttons 0 "
                            "Sprites 0"),
              std::string::npos)
        << text.out;
}

}  // namespace
