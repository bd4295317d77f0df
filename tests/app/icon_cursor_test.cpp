/*
 * Tests reading an icon directory into images that point into the file, and choosing an image for
 * a requested size. Also tests picking a cursor file name that does not exist yet. IconFile builds
 * a directory in memory. CreateCursorFile is driven by a fake create callback that records each
 * path it is asked to try.
 */
#include "app/CursorFile.h"
#include "app/IconFile.h"

#include <gtest/gtest.h>

#include <set>

namespace app {
namespace {

void PutLE(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct Entry { uint8_t size; uint16_t bits; uint32_t bytes; uint32_t offset; };

// Writes a 6-byte header (two zero bytes, type 1, entry count) and one 16-byte entry per image.
// The file is then padded with 0xAA, or cut, to total bytes.
std::vector<uint8_t> IconFile(const std::vector<Entry>& entries, size_t total) {
    std::vector<uint8_t> file;
    PutLE(file, 0, 2);
    PutLE(file, 1, 2);
    PutLE(file, static_cast<uint32_t>(entries.size()), 2);
    for (const Entry& e : entries) {
        file.insert(file.end(), {e.size, e.size, 0, 0});
        PutLE(file, 1, 2);
        PutLE(file, e.bits, 2);
        PutLE(file, e.bytes, 4);
        PutLE(file, e.offset, 4);
    }
    file.resize(total, 0xAA);
    return file;
}

TEST(IconFile, KeepsOnlyImagesInsideTheFileAndChoosesTheBestFit) {
    const auto file = IconFile({{16, 32, 40, 70},
                                {32, 4, 40, 110},
                                {32, 32, 40, 150},
                                {48, 32, 0xFFFFFFF0, 190},  // reaches past the end
                                {0, 32, 10, 0xFFFFFFFF}},   // starts past the end
                               200);
    // Of the five entries, three lie inside the 200 bytes. The fourth overruns the end by its
    // size, and the fifth starts past the end.
    const auto images = ReadIconDirectory(file);
    ASSERT_EQ(images.size(), 3u);
    // Image data is a view into the input, not a copy: its pointer equals file.data() + 110.
    EXPECT_EQ(images[1].data.data(), file.data() + 110);
    EXPECT_EQ(images[1].data.size(), 40u);

    EXPECT_EQ(ChooseIconImage(images, 32)->data.data(), file.data() + 150);  // exact size, deeper colour
    EXPECT_EQ(ChooseIconImage(images, 16)->width, 16u);
    EXPECT_EQ(ChooseIconImage(images, 24)->width, 32u);  // next larger
    EXPECT_EQ(ChooseIconImage(images, 64)->width, 32u);  // largest smaller
    EXPECT_FALSE(ChooseIconImage({}, 32));
}

TEST(IconFile, RejectsWhatIsNoIconDirectory) {
    // Byte 2 is the low byte of the type word, so the directory now has type 2.
    auto cursorDirectory = IconFile({{32, 32, 4, 22}}, 26);
    cursorDirectory[2] = 2;
    // The header claims 200 entries, but only two bytes of the first entry follow.
    const std::vector<uint8_t> truncatedEntries = {0, 0, 1, 0, 200, 0, 16, 16};
    EXPECT_TRUE(ReadIconDirectory(cursorDirectory).empty());
    EXPECT_TRUE(ReadIconDirectory(truncatedEntries).empty());
    EXPECT_TRUE(ReadIconDirectory({}).empty());
}

TEST(CursorFile, NeverTakesANameThatExists) {
    std::set<std::string> existing = {"dir/temp.cur", "dir/temp~1.cur"};
    std::vector<std::string> tried;
    auto create = [&](const std::string& path) {
        tried.push_back(path);
        return existing.count(path) ? TCreateResult::Exists : TCreateResult::Created;
    };
    // temp.cur and temp~1.cur exist, so the third name tried is the one created and returned.
    EXPECT_EQ(CreateCursorFile("dir/", create), "dir/temp~2.cur");
    EXPECT_EQ(tried, (std::vector<std::string>{"dir/temp.cur", "dir/temp~1.cur", "dir/temp~2.cur"}));

    // A failed create gives no name. A callback that always reports Exists also makes the call
    // return with no name.
    EXPECT_FALSE(CreateCursorFile("dir/", [](const std::string&) { return TCreateResult::Failed; }));
    EXPECT_FALSE(CreateCursorFile("dir/", [](const std::string&) { return TCreateResult::Exists; }));
}

}  // namespace
}  // namespace app
