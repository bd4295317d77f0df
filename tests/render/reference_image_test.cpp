// Renders the movies of the corpus's image suite and compares them with the
// reference pictures: 10 frames run, the stage at its own size, every channel of
// every pixel within 3. The plain vector and bitmap movies must match; the count
// over all of them is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runtime/Snapshot.h"
#include "tools/common/PngImage.h"

namespace {

namespace fs = std::filesystem;

// Frames played before the snapshot is taken.
constexpr int32_t kFrames = 10;
// Largest difference allowed in any one 8-bit channel of a pixel.
constexpr int kTolerance = 3;

// SWF_CORPUS_DIR comes from the build; if either folder is absent, every test here is skipped.
const fs::path kReferenceDir = fs::path(SWF_CORPUS_DIR) / "swfdec-image-ref";
const fs::path kMovieDir = fs::path(SWF_CORPUS_DIR) / "swfdec" / "test" / "image";

// Movies drawn by shapes, gradients, morphs, masks, bitmaps and colour transforms
// alone: no scripted drawing, filters or blend modes.
const char* const kPlainMovies[] = {
    "color-transform-add80.swf", "morph-end-4.swf",
    "clip-change-backward-5.swf", "clip-change-backward-6.swf", "clip-change-backward-7.swf", "clip-change-backward-8.swf",
    "clip-change-forward-5.swf", "clip-change-forward-6.swf", "clip-change-forward-7.swf", "clip-change-forward-8.swf",
    "clip-change-set-5.swf", "clip-change-set-6.swf", "clip-change-set-7.swf", "clip-change-set-8.swf",
    "definebits-palette-5.swf", "definebits-palette-6.swf", "definebits-palette-7.swf", "definebits-palette-8.swf",
    "morph-end-5.swf", "morph-end-6.swf", "morph-end-7.swf", "morph-end-8.swf",
    "replace-button-movie-5.swf", "replace-button-movie-6.swf", "replace-button-movie-7.swf",
    "replace-button-shape-5.swf", "replace-button-shape-6.swf", "replace-button-shape-7.swf",
    "replace-movie-button-5.swf", "replace-movie-button-6.swf", "replace-movie-button-7.swf",
    "replace-movie-movie-5.swf", "replace-movie-movie-6.swf", "replace-movie-movie-7.swf",
    "replace-shape-movie-5.swf", "replace-shape-movie-6.swf", "replace-shape-movie-7.swf",
    "replace-shape-shape-5.swf", "replace-shape-shape-6.swf", "replace-shape-shape-7.swf",
};

// Pictures of different sizes never match. Otherwise every channel of every pixel is compared,
// alpha included, and the first channel off by more than kTolerance fails the whole picture. For
// example, 0x30 against 0x2E passes with a difference of 2, while 0x30 against 0x2C fails with 4.
bool Matches(const flashrt::TSnapshot& snapshot, const swftools::TPngImage& expected) {
    if (snapshot.Width != expected.Width || snapshot.Height != expected.Height) return false;
    for (size_t i = 0; i < expected.Pixels.size(); ++i) {
        const uint32_t a = snapshot.Pixels[i], b = expected.Pixels[i];
        for (int shift = 0; shift < 32; shift += 8) {
            const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            if (std::abs(difference) > kTolerance) return false;
        }
    }
    return true;
}

// The reference pictures of `name` (NAME.swf): the accepted one and, when there
// is one, the original screenshot.
std::vector<fs::path> ReferencesOf(const std::string& name) {
    std::vector<fs::path> references;
    // The accepted picture is tried before the original screenshot; a name with neither gives an
    // empty list.
    for (const char* suffix : {".png", ".org.png"}) {
        const fs::path path = kReferenceDir / (name + suffix);
        if (fs::exists(path)) references.push_back(path);
    }
    return references;
}

// Whether the movie renders as one of its references; `detail` says why not.
bool RendersAsReference(const std::string& name, std::string& detail) {
    std::ifstream file(kMovieDir / name, std::ios::binary);
    if (!file) {
        detail = "movie missing";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    flashrt::TSnapshot snapshot;
    // The movie plays at scale 1.0, so the snapshot comes out at the stage's own size; a failed
    // play leaves its message in detail.
    if (!flashrt::PlayAndSnapshot(bytes, kFrames, 1.0, snapshot, detail)) return false;
    for (const fs::path& reference : ReferencesOf(name)) {
        swftools::TPngImage expected;
        // An unreadable reference is skipped, and its read error stays in detail unless a later
        // reference overwrites it.
        if (!swftools::ReadPng(reference.string(), expected, detail)) continue;
        if (Matches(snapshot, expected)) return true;
        // Only the last failing reference's reason survives the loop.
        detail = "differs from " + reference.filename().string();
    }
    // When SWF_RENDER_DUMP_DIR is set, a mismatching snapshot is written there as NAME.png for
    // inspection; a failed write is ignored.
    if (const char* dump = std::getenv("SWF_RENDER_DUMP_DIR")) {
        std::string ignored;
        swftools::WritePng((fs::path(dump) / (name + ".png")).string(),
                           swftools::TPngImage{snapshot.Width, snapshot.Height, snapshot.Pixels}, ignored);
    }
    return false;
}

class ReferencePictures : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test and skips it when either corpus folder is absent.
        if (!fs::is_directory(kReferenceDir) || !fs::is_directory(kMovieDir)) GTEST_SKIP() << "no corpus";
    }
};

TEST_F(ReferencePictures, PlainVectorAndBitmapMoviesMatch) {
    for (const char* name : kPlainMovies) {
        std::string detail;
        EXPECT_TRUE(RendersAsReference(name, detail)) << name << ": " << detail;
    }
}

TEST_F(ReferencePictures, CountsHowManyOfAllMatch) {
    std::set<std::string> names;
    // Reference files carry their movie's name, so cutting just after ".swf" turns both x.swf.png
    // and x.swf.org.png into x.swf, which the set keeps once.
    for (const auto& entry : fs::directory_iterator(kReferenceDir)) {
        const std::string file = entry.path().filename().string();
        const size_t swf = file.find(".swf");
        if (swf != std::string::npos) names.insert(file.substr(0, swf + 4));
    }
    int matching = 0;
    for (const std::string& name : names) {
        std::string detail;
        const bool match = RendersAsReference(name, detail);
        // The bool adds 1 for a match and 0 otherwise.
        matching += match;
        std::printf("  %-48s %s\n", name.c_str(), match ? "match" : detail.c_str());
    }
    std::printf("%d of %zu reference pictures match\n", matching, names.size());
    // An empty reference folder would print 0 of 0, so at least one name is required.
    EXPECT_GT(names.size(), 0u);
}

}  // namespace
