// The portable image checks and mapping steps, on hand-made buffers and on the fixture module.
#include <gtest/gtest.h>

#include <cstring>

#include "flashhost/PEImage.h"
#include "tests/flashhost/ImageFixtures.h"

namespace {

using fixtures::TOutcome;

// Contains(offset, length) holds only when offset + length ≤ 16, and the sum is worked out so that
// a huge length cannot wrap around and pass.
TEST(CheckedBytes, RangesMustLieWhollyInsideTheBuffer) {
    uint8_t data[16] = {'a', 'b', 0};
    const pe::TCheckedBytes bytes(data, sizeof data);
    EXPECT_TRUE(bytes.Contains(0, 16));
    EXPECT_TRUE(bytes.Contains(16, 0));
    EXPECT_FALSE(bytes.Contains(1, 16));
    EXPECT_FALSE(bytes.Contains(17, 0));
    EXPECT_FALSE(bytes.Contains(8, UINT64_MAX));  // would wrap in 64 bits
    // A 32-bit read at 13 would need bytes 13 to 16, one byte past the end.
    EXPECT_THROW(bytes.U32(13, "x"), pe::TImageError);
    EXPECT_EQ(bytes.CString(0, "x"), "ab");
    std::memset(data, 'z', sizeof data);
    // CString needs its terminator inside the buffer. Once all 16 bytes are 'z', none is left, so
    // it throws instead of reading past the end.
    EXPECT_THROW(bytes.CString(0, "x"), pe::TImageError);  // no terminator inside the buffer
}

TEST(PackVersion, PacksMajorMinorReleaseBuild) {
    EXPECT_EQ(pe::PackVersion(9u << 16, 124u << 16), 9u * (1u << 24) + 124u * 256);
    EXPECT_EQ(pe::PackVersion((8u << 16) | 1, (42u << 16) | 7), 0x08012A07u);
    // Fields are not masked. Major 0x1FF shifted up by 24 loses its top bit to the 32-bit wrap,
    // and release 0x100 shifted up by 8 spills into the minor byte.
    EXPECT_EQ(pe::PackVersion(0x01FF0000, 0x01000000), 0xFF000000u + 0x10000u);  // modulo 2^32
}

TEST(ProtectionFor, FollowsExecuteReadWriteAndCaching) {
    const struct {
        uint32_t characteristics;
        uint32_t protection;
    } cases[] = {
        {0xE0000000, 0x40}, {0x60000000, 0x20}, {0xA0000000, 0x80}, {0x20000000, 0x10},
        {0xC0000000, 0x04}, {0x40000000, 0x02}, {0x80000000, 0x08}, {0x00000000, 0x01},
        {0x64000000, 0x220},
    };
    for (const auto& c : cases) EXPECT_EQ(pe::ProtectionFor(c.characteristics), c.protection) << std::hex << c.characteristics;
}

// A 0x2000-byte image whose relocation directory at 0x1000 holds the given words.
struct TRelocationImage {
    // With no directorySize given, the directory is exactly as long as the words supplied. The
    // test value is placed at 0x100 so that a HIGHLOW fixup there has something to adjust.
    explicit TRelocationImage(std::vector<uint16_t> words, uint32_t directorySize = 0) : memory(0x2000, 0) {
        if (!words.empty()) std::memcpy(memory.data() + 0x1000, words.data(), words.size() * 2);
        layout.imageBase = 0x400000;
        layout.sizeOfImage = 0x2000;
        layout.directories[pe::kDirBaseReloc] = {0x1000, directorySize ? directorySize : uint32_t(words.size() * 2)};
        std::memcpy(memory.data() + 0x100, &kValue, 4);
    }
    uint32_t ValueAt(uint32_t offset) const {
        uint32_t v;
        std::memcpy(&v, memory.data() + offset, 4);
        return v;
    }
    // Relocates relative to layout.imageBase, so the fixup delta is loadAddress − 0x400000.
    void Relocate(uint32_t loadAddress) { pe::Relocate(pe::TCheckedBytes(memory.data(), memory.size()), layout, loadAddress); }

    static constexpr uint32_t kValue = 0x00401234;
    std::vector<uint8_t> memory;
    pe::TImageLayout layout;
};

TEST(Relocate, AppliesHighLowAndSkipsPadding) {
    // One block for page 0: a HIGHLOW fixup at 0x100 and an absolute (padding) entry.
    TRelocationImage image({0x0000, 0x0000, 12, 0, 0x3100, 0x0000});
    image.Relocate(0x500000);
    // Loading at 0x500000 instead of 0x400000 moves by 0x100000, and only the value at 0x100
    // receives that delta.
    EXPECT_EQ(image.ValueAt(0x100), TRelocationImage::kValue + 0x100000);
}

TEST(Relocate, DamagedBlocksFailEvenWhenTheImageStaysPut) {
    const struct {
        const char* name;
        std::vector<uint16_t> words;
        uint32_t directorySize;
    } cases[] = {
        {"zero-size block", {0, 0, 0, 0, 0x3100, 0}, 0},
        {"block below its header", {0, 0, 6, 0, 0x3100, 0}, 0},
        {"block beyond the directory", {0, 0, 14, 0, 0x3100, 0}, 0},
        {"directory ends inside a header", {0, 0, 12, 0, 0x3100, 0, 0}, 0},
        {"unknown type", {0, 0, 12, 0, 0xA100, 0}, 0},
        {"target beyond the image", {0x1FFE, 0, 12, 0, 0x3000, 0}, 0},
        {"directory beyond the image", {0, 0, 12, 0, 0x3100, 0}, 0x1001},
    };
    for (const auto& c : cases) {
        TRelocationImage image(c.words, c.directorySize);
        EXPECT_THROW(image.Relocate(0x500000), pe::TImageError) << c.name;
        // Validation does not depend on the delta: damaged blocks must fail even at the image's
        // own base, where no value would change.
        EXPECT_THROW(image.Relocate(image.layout.imageBase), pe::TImageError) << c.name;
    }
}

TEST(Relocate, AnImageWithoutRelocationsMayOnlyStayPut) {
    TRelocationImage image({});
    EXPECT_NO_THROW(image.Relocate(0x400000));
    // With no relocation directory, any move away from the base cannot be applied and must throw.
    EXPECT_THROW(image.Relocate(0x500000), pe::TImageError);
}

// Writes each word little-endian, which is the layout menu and icon resources use.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
    return bytes;
}

TEST(ResourceContents, MenuTemplatesMustEndInsideTheirResource) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool intact;
    } cases[] = {
        // Header; popup "A" (flags MF_POPUP|MF_END) holding item "B" id 7 (MF_END).
        {"standard", Words({0, 0, 0x90, 'A', 0, 0x80, 7, 'B', 0}), true},
        {"standard without an end flag", Words({0, 0, 0x00, 7, 'B', 0}), false},
        {"standard text without terminator", Words({0, 0, 0x80, 7, 'B'}), false},
        // Header (version 1, offset 4, help id); item: type, state, id (dwords), flags 0x80, "C", pad.
        {"extended", Words({1, 4, 0, 0, 0, 0, 0, 0, 9, 0, 0x80, 'C', 0, 0}), true},
        {"extended popup without its items", Words({1, 4, 0, 0, 0, 0, 0, 0, 9, 0, 0x81, 'C', 0, 0, 0, 0}), false},
        {"unknown version", Words({2, 0, 0x80, 7, 'B', 0}), false},
        {"empty", {}, false},
    };
    for (auto c : cases)
        EXPECT_EQ(pe::IsMenuTemplateIntact(pe::TCheckedBytes(c.bytes.data(), c.bytes.size())), c.intact) << c.name;

    // Forty popups, each opening inside the last and none closed with an end flag, must also be
    // refused.
    std::vector<uint8_t> deep = Words({0, 0});
    for (int i = 0; i < 40; ++i) deep.insert(deep.end(), {0x10, 0, 'P', 0, 0, 0});
    EXPECT_FALSE(pe::IsMenuTemplateIntact(pe::TCheckedBytes(deep.data(), deep.size())));
}

TEST(ResourceContents, IconDirectoryEntriesMustFit) {
    // A group header with reserved 0, type 2 and count 2 needs two 14-byte entries. Room for one
    // is refused, and room for two is accepted.
    std::vector<uint8_t> directory = Words({0, 2, 2});
    directory.resize(6 + 14);
    EXPECT_FALSE(pe::IsIconDirectoryIntact(pe::TCheckedBytes(directory.data(), directory.size())));
    directory.resize(6 + 28);
    EXPECT_TRUE(pe::IsIconDirectoryIntact(pe::TCheckedBytes(directory.data(), directory.size())));
}

class FixtureModule : public ::testing::Test {
protected:
    void SetUp() override {
        file = fixtures::LoaderFixtureBytes();
        // The fixture module is optional; with no bytes, every test of this fixture is skipped
        // rather than failed.
        if (file.empty()) GTEST_SKIP() << "loader fixture module not built";
    }
    std::vector<uint8_t> file;
};

TEST_F(FixtureModule, MapsRelocatedWithEveryImportBoundThroughTheBinder) {
    fixtures::TRecordingBinder binder;
    const uint32_t base = pe::ParseLayout(pe::TCheckedBytes(file.data(), file.size())).imageBase;
    // Loading 0x01230000 above the preferred base forces every relocation to be applied.
    const uint32_t loadAddress = base + 0x01230000;
    auto image = fixtures::MapNatively(file, loadAddress, binder);

    const auto greeting = pe::FindExportRva(image.Bytes(), image.layout, "kGreeting");
    const auto greetingAddress = pe::FindExportRva(image.Bytes(), image.layout, "kGreetingAddress");
    ASSERT_TRUE(greeting && greetingAddress);
    // kGreetingAddress holds a pointer to kGreeting, so after relocation it must equal the load
    // address plus kGreeting's RVA.
    EXPECT_EQ(image.Bytes().U32(*greetingAddress, "test"), loadAddress + *greeting);
    // Export names must match in full; a prefix such as "kGreet" finds nothing.
    EXPECT_FALSE(pe::FindExportRva(image.Bytes(), image.layout, "kGreet"));
    EXPECT_FALSE(pe::FindExportRva(image.Bytes(), image.layout, "NoSuchExport"));

    for (const char* name : {"CreateURLMoniker", "CreateFileA", "RegisterClassExA", "CreateWindowExA", "LoadCursorA",
                             "LoadMenuA", "waveOutWrite"}) {
        const auto bound = std::find_if(image.imports.begin(), image.imports.end(),
                                        [&](const pe::TBoundImport& b) { return b.request.name == name; });
        ASSERT_NE(bound, image.imports.end()) << name;
        // Each import slot must hold exactly the address the recording binder handed out for that
        // name.
        EXPECT_EQ(image.Bytes().U32(bound->slotRva, "test"), binder.addressByName.at(name)) << name;
    }
    EXPECT_NE(std::find(binder.libraries.begin(), binder.libraries.end(), "urlmon.dll"), binder.libraries.end());
}

TEST_F(FixtureModule, FindsCursorMenuAndVersionResources) {
    fixtures::TRecordingBinder binder;
    auto image = fixtures::MapNatively(file, 0x10000000, binder);
    const auto group = pe::FindResourceData(image.Bytes(), image.layout, pe::kResGroupCursor, 101);
    ASSERT_TRUE(group);
    const pe::TCheckedBytes groupBytes = image.Bytes().Sub(group->rva, group->size, "test");
    ASSERT_TRUE(pe::IsIconDirectoryIntact(groupBytes));
    // The first 14-byte directory entry ends in the 16-bit resource id of its cursor, at 6 + 12.
    const uint16_t cursorId = groupBytes.U16(6 + 12, "test");
    const auto cursor = pe::FindResourceData(image.Bytes(), image.layout, pe::kResCursor, cursorId);
    ASSERT_TRUE(cursor);
    // The sizes are a 4-byte hotspot, a 40-byte bitmap header, an 8-byte two-colour palette, and a
    // 128-byte colour mask and a 128-byte transparency mask of 32 × 32 bits each.
    EXPECT_EQ(cursor->size, 4u + 40 + 8 + 128 + 128);  // hotspot, header, palette, two 32x32 masks

    for (uint16_t id : {201, 202}) {
        const auto menu = pe::FindResourceData(image.Bytes(), image.layout, pe::kResMenu, id);
        ASSERT_TRUE(menu) << id;
        EXPECT_TRUE(pe::IsMenuTemplateIntact(image.Bytes().Sub(menu->rva, menu->size, "test"))) << id;
    }
    EXPECT_FALSE(pe::FindResourceData(image.Bytes(), image.layout, pe::kResMenu, 999));
    // Both an unknown id (999) and an unknown type (77) give no result rather than throwing.
    EXPECT_FALSE(pe::FindResourceData(image.Bytes(), image.layout, 77, 101));
    EXPECT_EQ(pe::PackedImageVersion(image.Bytes(), image.layout), pe::PackVersion(8u << 16, (42u << 16) | 7));

    const auto protections = pe::SectionProtections(image.layout);
    ASSERT_FALSE(protections.empty());
    EXPECT_EQ(protections.front().protection, uint32_t(pe::kPageExecuteRead));  // .text
}

TEST_F(FixtureModule, EveryDamagedImageFailsAtItsStage) {
    for (const fixtures::TDamage& damage : fixtures::DamagedImages()) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> damaged = file;
        damage.apply(damaged);
        fixtures::TRecordingBinder binder;
        if (damage.outcome == TOutcome::kMappingFails) {
            EXPECT_THROW(fixtures::MapNatively(damaged, 0x10000000, binder), pe::TImageError);
            continue;
        }
        auto image = fixtures::MapNatively(damaged, 0x10000000, binder);
        // A thrown TImageError counts as not found, so damage may show up either as an exception
        // or as an empty result.
        const auto findClassObject = [&] {
            try {
                return pe::FindExportRva(image.Bytes(), image.layout, "DllGetClassObject").has_value();
            } catch (const pe::TImageError&) {
                return false;
            }
        };
        const auto readVersion = [&] {
            try {
                return pe::PackedImageVersion(image.Bytes(), image.layout).has_value();
            } catch (const pe::TImageError&) {
                return false;
            }
        };
        // Each damage may affect only its own stage: the class-object export is missing only for
        // kNoClassObject, and the version only for kNoVersion.
        EXPECT_EQ(findClassObject(), damage.outcome != TOutcome::kNoClassObject);
        EXPECT_EQ(readVersion(), damage.outcome != TOutcome::kNoVersion);
    }
}

}  // namespace
