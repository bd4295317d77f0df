/*
 * Drives mkprojector's build and show commands through mkprojector::Run with in-memory output and
 * error streams, in a fresh directory per test. Each directory holds a 100-byte zero-filled
 * template and a 25-byte movie. Build writes the template, the movie and any optional blocks, and
 * show reads the result back as text or JSON. The tests check the order and placement of blocks,
 * that shown settings can be fed back to build the same file, the first line of each error
 * message, and that refused input leaves no output file. Two tests read a corpus of other tools'
 * movies and are skipped when it is absent.
 */
#include "tools/mkprojector/MkProjector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/BlockChain.h"
#include "app/RuntimeCode.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/fixtures/JpegFixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using nlohmann::json;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MkProjector : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the directory after the test keeps tests apart. Removing it first clears anything
        // an earlier, interrupted run left behind.
        dir_ = fs::path(::testing::TempDir()) /
               ("mkprojector_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("player.exe", Bytes(100, 0));
        // The show tests below expect this movie's size and header to be reported back.
        Write("movie.swf", Bytes{'F', 'W', 'S', 6, 25, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00});
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void Write(const std::string& name, const std::string& text) const { Write(name, Bytes(text.begin(), text.end())); }
    Bytes Read(const std::string& name) const { return ReadBytes(Path(name)); }

    int Run(std::vector<std::string> args) {
        // Run expects a C-style argv, so the program name is put in front. The pointers stay valid
        // because args outlives the call.
        args.insert(args.begin(), "mkprojector");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        // Both streams are cleared so that each check sees only the output of this call.
        out_.str("");
        err_.str("");
        return mkprojector::Run(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    int Build(const std::vector<std::string>& extra, const std::string& output = "out.exe") {
        std::vector<std::string> args = {"build", "--template", Path("player.exe"), "--movie", Path("movie.swf"),
                                         "-o", Path(output)};
        // Extra options come after the required template, movie and output arguments.
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    json ShowJson(const std::string& name) {
        // Parsing happens even when show fails, so the exit code and its error text are reported
        // first.
        EXPECT_EQ(Run({"show", Path(name), "--json"}), 0) << err_.str();
        return json::parse(out_.str());
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(MkProjector, BuildsBlocksInFileOrderAndShowDescribesThem) {
    Write("settings.json", R"({"title": "Caf\u00e9", "version": [1, 0, 0, 0], "loop": true, "commandMask": 6163,
                             "customLeft": -3, "positionMode": 9})");
    Write("app.ico", fixtures::IconFile());
    Write("arrow.cur", fixtures::CursorFile());
    Write("splash.jpg", fixtures::SolidJpeg(8, 8, 1, 2, 3));
    const Bytes module = fixtures::ModuleImage(true);
    Write("runtime.dll", module);
    Write("warning.txt", "No Flash!\r\nInstall it.");
    Write("extra.bin", Bytes(24, 7));
    ASSERT_EQ(Build({"--settings", Path("settings.json"), "--icon", Path("app.ico"), "--cursor", Path("arrow.cur"),
                     "--splash", Path("splash.jpg"), "--runtime", Path("runtime.dll"), "--warning",
                     Path("warning.txt"), "--extra", Path("extra.bin")}),
              0)
        << err_.str();

    const json shown = ShowJson("out.exe");
    const std::vector<std::string> names = {"settings", "icon", "cursor", "splash", "runtime code", "runtime warning",
                                            "extra record"};
    ASSERT_EQ(shown["blocks"].size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(shown["blocks"][i]["name"], names[i]);
    // The first block starts right after the 100-byte template.
    EXPECT_EQ(shown["blocks"][0]["offset"], 100);
    EXPECT_EQ(shown["blocks"][0]["length"], 2128);
    EXPECT_EQ(shown["blocks"][0]["type"], "0xFA123440");
    EXPECT_EQ(shown["settings"]["title"], "Caf\u00e9");
    EXPECT_EQ(shown["settings"]["commandMask"], 6163);
    EXPECT_EQ(shown["settings"]["customLeft"], -3);
    EXPECT_EQ(shown["movie"]["size"], 25);
    const json& header = shown["movie"]["header"];
    EXPECT_EQ(header["readOk"], true);
    EXPECT_EQ(header["signature"], "FWS");
    EXPECT_EQ(header["compressed"], false);
    EXPECT_EQ(header["version"], 6);
    EXPECT_EQ(header["fileLength"], 25);
    EXPECT_EQ(header["frameRect"], json({{"xmin", 0}, {"xmax", 11000}, {"ymin", 0}, {"ymax", 8000}}));
    EXPECT_EQ(header["frameRate"], 12.0);
    EXPECT_EQ(header["frameCount"], 1);

    // The runtime code is stored as a zlib stream of the module.
    const Bytes file = Read("out.exe");
    const json& runtime = shown["blocks"][4];
    const auto begin = file.begin() + runtime["offset"].get<size_t>();
    Bytes inflated;
    std::string error;
    ASSERT_TRUE(app::InflateRuntimeCode(Bytes(begin, begin + runtime["length"].get<size_t>()), inflated, error));
    // The runtime block is the zlib stream of the module, so inflating its exact byte range must
    // give the module back unchanged.
    EXPECT_EQ(inflated, module);
    // The title is stored as 8-bit text.
    EXPECT_EQ(Bytes(file.begin() + 100, file.begin() + 105), (Bytes{4, 'C', 'a', 'f', 0xE9}));
}

TEST_F(MkProjector, ShownSettingsBuildTheSameProjectorAgain) {
    Write("settings.json", R"({"title": "T", "balloonText": "b", "trayIcon": true, "sizeMode": 3,
                             "windowWidth": 1020, "windowHeight": 240, "version": [9, 8, 7, -1]})");
    ASSERT_EQ(Build({"--settings", Path("settings.json")}), 0) << err_.str();
    Write("again.json", ShowJson("out.exe")["settings"].dump());
    ASSERT_EQ(Build({"--settings", Path("again.json")}, "again.exe"), 0) << err_.str();
    // If show leaves out a setting, or prints it in a different form, the rebuilt file differs
    // here.
    EXPECT_EQ(Read("again.exe"), Read("out.exe"));

    ASSERT_EQ(Run({"show", Path("out.exe")}), 0);
    const std::string text = out_.str();
    EXPECT_NE(text.find("offset 0x00000064  type 0xFA123440  settings"), std::string::npos) << text;
    // 0x8BC is 2236: the 100-byte template, the 2128-byte settings block and eight more bytes come
    // before the movie.
    EXPECT_NE(text.find("movie: offset 0x000008BC  size 25"), std::string::npos) << text;
    EXPECT_NE(text.find("movie header: FWS, version 6, file length 25, 550 x 400 pixels (0..11000 x 0..8000 twips), 12 frames/s, 1 frame"), std::string::npos) << text;
}

TEST_F(MkProjector, ShowsWhatIsMissing) {
    const json shown = ShowJson("player.exe");
    EXPECT_TRUE(shown["blocks"].empty());
    EXPECT_TRUE(shown["movie"].is_null());
    EXPECT_TRUE(shown["settings"].is_null());

    Write("junk.swf", Bytes{0xFF, 0xFE, 'j', 'u', 'n', 'k'});
    // Build does not check that the movie is readable; only an empty movie is refused.
    ASSERT_EQ(Run({"build", "--template", Path("player.exe"), "--movie", Path("junk.swf"), "-o", Path("out.exe")}), 0);
    // The signature is the first three bytes, with each unprintable byte shown as '?'.
    EXPECT_EQ(ShowJson("out.exe")["movie"]["header"]["signature"], "??j");
    ASSERT_EQ(Run({"show", Path("out.exe")}), 0);
    EXPECT_NE(out_.str().find("movie header: not readable as a SWF movie"), std::string::npos) << out_.str();
}

TEST_F(MkProjector, BadInputNamesTheFileAndTheProblemAndWritesNothing) {
    struct Case { std::string settings; std::string message; };
    const Case cases[] = {
        {R"({"colour": 1})", "unknown key \"colour\""},
        {R"({"loop": 1})", "key \"loop\": expected true or false"},
        {R"({"title": 5})", "key \"title\": expected a string"},
        {R"({"title": ")" + std::string(51, 'x') + "\"}", "key \"title\": longer than 50 characters"},
        {R"({"movieName": "\u0100"})", "key \"movieName\": characters beyond U+00FF"},
        {R"({"positionMode": 256})", "key \"positionMode\": expected an integer from 0 to 255"},
        {R"({"commandMask": -1})", "key \"commandMask\": expected an integer from 0 to 65535"},
        {R"({"version": [1, 2, 3]})", "key \"version\": expected an array of 4 integers"},
        {R"({"snapDistance": 1.5})", "key \"snapDistance\": expected an integer"},
        {R"([1])", "expected a JSON object of settings"},
        {R"({"title": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        Write("bad.json", c.settings);
        EXPECT_NE(Build({"--settings", Path("bad.json")}), 0) << c.settings;
        const std::string error = err_.str();
        // rfind(…, 0) == 0 checks that the error starts with the program name, the file and the
        // message. A single newline means exactly one line was written.
        EXPECT_EQ(error.rfind("mkprojector: " + Path("bad.json") + ": " + c.message, 0), 0u) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_FALSE(fs::exists(Path("out.exe")));
    }
    Write("empty.swf", Bytes{});
    // An empty movie file is refused, and the message names that file.
    EXPECT_NE(Run({"build", "--template", Path("player.exe"), "--movie", Path("empty.swf"), "-o", Path("out.exe")}), 0);
    EXPECT_NE(err_.str().find("empty.swf: empty movie"), std::string::npos) << err_.str();
    EXPECT_NE(Build({"--icon", Path("missing.ico")}), 0);
    EXPECT_NE(err_.str().find("missing.ico: cannot open the file"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(Path("out.exe")));
    // show with no file to read must fail.
    EXPECT_NE(Run({"show"}), 0);
}

// Each input must be what its option says; the message names the option and the file.
TEST_F(MkProjector, InputsOfTheWrongKindAreRefused) {
    Bytes pngIcon = fixtures::IconFile();
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Offset 22 is where the first image's data begins, after the 6-byte header and one 16-byte
    // entry. Putting the PNG signature there makes that image a PNG.
    std::copy(png.begin(), png.end(), pngIcon.begin() + 22);
    Bytes iconOutside = fixtures::IconFile();
    // Byte 18 is the low byte of the first entry's image offset.
    iconOutside[18] = 0xF0;  // image offset beyond the file
    struct Case { std::string option; Bytes file; std::string message; };
    const Case cases[] = {
        {"--icon", Bytes(64, 'x'), "not an icon file (no .ico header)"},
        {"--icon", fixtures::CursorFile(), "not an icon file (no .ico header)"},
        {"--icon", iconOutside, "an image of the icon file lies outside the file"},
        {"--icon", Bytes{0, 0, 1, 0, 0, 0}, "the icon file holds no image"},
        {"--cursor", fixtures::IconFile(), "not a cursor file (no .cur header)"},
        {"--splash", Bytes(64, 'x'), "not a JPEG picture: "},
        {"--runtime", fixtures::ModuleImage(false), "an executable program, not a runtime module (DLL)"},
        {"--runtime", Bytes(4096, 'x'), "not a 32-bit Windows module: "},
        {"--extra", Bytes(23, 1), "the extra record is 24 bytes, not 23"},
    };
    for (const Case& c : cases) {
        Write("input.bin", c.file);
        EXPECT_EQ(Build({c.option, Path("input.bin")}), 1) << c.option << " " << c.message;
        // Refused inputs must exit with exactly 1. The message begins with the option and the
        // path, and messages ending in ": " carry more detail after them.
        EXPECT_EQ(err_.str().rfind("mkprojector: " + c.option + " " + Path("input.bin") + ": " + c.message, 0), 0u)
            << err_.str();
        EXPECT_FALSE(fs::exists(Path("out.exe")));
    }
    Write("icon.ico", pngIcon);
    EXPECT_EQ(Build({"--icon", Path("icon.ico")}), 0) << err_.str();  // PNG images are icons too
}

// Real movies written by other tools come back out of the projector unchanged, with
// the header an independent reader found.
TEST_F(MkProjector, CorpusMoviesSurviveTheRoundTrip) {
    std::ifstream framing(std::string(SWF_CORPUS_DIR) + "/expected-framing.jsonl");
    if (!framing) GTEST_SKIP() << "no corpus at " << SWF_CORPUS_DIR;
    int checked = 0;
    for (std::string line; std::getline(framing, line);) {
        // The substring check skips most lines without parsing them; the prefix check on the
        // parsed name then decides.
        if (line.find("\"file\":\"swftools/") == std::string::npos) continue;
        const json expected = json::parse(line);
        const std::string file = expected["file"];
        if (file.rfind("swftools/", 0) != 0) continue;
        const std::string movie = std::string(SWF_CORPUS_DIR) + "/" + file;
        ASSERT_EQ(Run({"build", "--template", Path("player.exe"), "--movie", movie, "-o", Path("out.exe")}), 0)
            << err_.str();
        const json shown = ShowJson("out.exe")["movie"];
        const Bytes original = ReadBytes(movie);
        const Bytes projector = Read("out.exe");
        // With no blocks, the movie sits between the 100-byte template and the final 8 bytes, byte
        // for byte.
        EXPECT_EQ(Bytes(projector.begin() + 100, projector.end() - 8), original) << file;
        EXPECT_EQ(shown["size"], original.size()) << file;
        EXPECT_EQ(shown["header"]["signature"], expected["signature"]) << file;
        EXPECT_EQ(shown["header"]["version"], expected["version"]) << file;
        EXPECT_EQ(shown["header"]["fileLength"], expected["header_file_length"]) << file;
        EXPECT_EQ(shown["header"]["frameRate"], expected["frame_rate"]) << file;
        const json& rect = shown["header"]["frameRect"];
        EXPECT_EQ(json({rect["xmin"], rect["xmax"], rect["ymin"], rect["ymax"]}), expected["rect_twips"]) << file;
        ++checked;
    }
    // Exactly 11 swftools movies are expected, so a corpus that lost or gained entries fails here.
    EXPECT_EQ(checked, 11);
}

}  // namespace
