/*
 * Builds inputs for the loader tests. It reads the fixture module and maps a file into a plain
 * buffer through the pe parsing, relocation and import-binding steps. It also keeps a table of
 * damaged copies, each with the outcome it must lead to. Damage entries edit a file in place;
 * those aimed at parsed structures first build a TFileMap. TFileMap parses the still intact bytes,
 * then finds headers, directories, resources and exports by their PE offsets. The Get and Put
 * helpers go through vector::at, so an offset outside the file throws instead of touching memory.
 */
#include "tests/flashhost/ImageFixtures.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace fixtures {

namespace {

uint32_t Get32(const std::vector<uint8_t>& b, uint64_t at) {
    uint32_t v = 0;
    // Taking &b.at(at + 3) checks that the last of the four bytes exists before memcpy reads them
    // in host byte order.
    std::memcpy(&v, &b.at(at + 3) - 3, 4);
    return v;
}
uint16_t Get16(const std::vector<uint8_t>& b, uint64_t at) {
    uint16_t v = 0;
    std::memcpy(&v, &b.at(at + 1) - 1, 2);
    return v;
}
void Put32(std::vector<uint8_t>& b, uint64_t at, uint32_t v) { std::memcpy(&b.at(at + 3) - 3, &v, 4); }
void Put16(std::vector<uint8_t>& b, uint64_t at, uint16_t v) { std::memcpy(&b.at(at + 1) - 1, &v, 2); }

// Where the parts of the intact file are; the damage below is aimed with these.
struct TFileMap {
    // The layout is parsed at construction, so it describes the file before any change the caller
    // makes afterwards.
    explicit TFileMap(std::vector<uint8_t>& file)
        : bytes(file), layout(pe::ParseLayout(pe::TCheckedBytes(file.data(), file.size()))) {}

    // The word at 0x3C is the NT headers' file offset. The optional header follows the 4-byte
    // signature and the 20-byte file header.
    uint64_t NtHeaders() const { return Get32(bytes, 0x3C); }
    uint64_t OptionalHeader() const { return NtHeaders() + 24; }
    uint64_t SectionHeader(unsigned i) const {
        // The 16-bit word at NT + 20 is the optional header's size. Section headers follow it, 40
        // bytes each.
        return OptionalHeader() + Get16(bytes, NtHeaders() + 20) + uint64_t(i) * 40;
    }
    // Data directories begin 96 bytes into the PE32 optional header, 8 bytes (rva, size) per slot.
    uint64_t DirectoryEntry(unsigned slot) const { return OptionalHeader() + 96 + uint64_t(slot) * 8; }
    uint64_t Offset(uint32_t rva) const {
        // Uses the first section whose raw data covers the rva. An rva past sizeOfRawData is not
        // in the file and throws.
        for (const pe::TSection& s : layout.sections)
            if (rva >= s.virtualAddress && rva < uint64_t(s.virtualAddress) + s.sizeOfRawData)
                return s.pointerToRawData + (rva - s.virtualAddress);
        throw std::runtime_error("rva not in the file");
    }
    uint64_t DirectoryData(unsigned slot) const { return Offset(layout.directories[slot].rva); }

    // The file offset of the resource directory entry with this numeric name.
    uint64_t ResourceEntry(uint64_t directoryOffset, uint32_t name) const {
        const uint64_t root = DirectoryData(pe::kDirResource);
        const uint64_t dir = root + directoryOffset;
        // A resource directory has a 16-byte header whose words at 12 and 14 count named and id
        // entries. The 8-byte entries follow it, and each entry's first word is matched against
        // name.
        const unsigned count = Get16(bytes, dir + 12) + Get16(bytes, dir + 14);
        for (unsigned i = 0; i < count; ++i)
            if (Get32(bytes, dir + 16 + i * 8) == name) return dir + 16 + i * 8;
        throw std::runtime_error("resource entry not found");
    }
    // The high bit flags a subdirectory; the low 31 bits are its offset from the resource root.
    uint64_t ResourceChild(uint64_t entry) const { return Get32(bytes, entry + 4) & 0x7FFFFFFF; }
    // The data entry of the version resource (type 16, id 1, first language).
    uint64_t VersionDataEntry() const {
        const uint64_t root = DirectoryData(pe::kDirResource);
        const uint64_t idDir = ResourceChild(ResourceEntry(0, pe::kResVersion));
        const uint64_t languageDir = ResourceChild(ResourceEntry(idDir, 1));
        // The language directory's first entry holds, in its second word, the data entry's offset
        // from the root.
        return root + Get32(bytes, root + languageDir + 16 + 4);
    }
    // The index of DllGetClassObject in the export name table.
    unsigned ClassObjectExportIndex() const {
        const uint64_t exports = DirectoryData(pe::kDirExport);
        // In the export directory, +24 is the name count and +32 is the name-pointer table's rva.
        // Each name rva is turned into a file offset and compared.
        const uint32_t names = Get32(bytes, exports + 32);
        for (unsigned i = 0; i < Get32(bytes, exports + 24); ++i)
            if (std::strcmp(reinterpret_cast<const char*>(&bytes.at(Offset(Get32(bytes, Offset(names) + i * 4)))),
                            "DllGetClassObject") == 0)
                return i;
        throw std::runtime_error("DllGetClassObject not exported");
    }
    uint64_t ClassObjectFunctionSlot() const {
        const uint64_t exports = DirectoryData(pe::kDirExport);
        // +36 is the ordinal table, with 16-bit entries parallel to the names. The ordinal indexes
        // the function table at +28, 4 bytes per entry, so ordinal 3 lands 12 bytes in.
        const uint16_t index = Get16(bytes, Offset(Get32(bytes, exports + 36)) + ClassObjectExportIndex() * 2);
        return Offset(Get32(bytes, exports + 28)) + uint64_t(index) * 4;
    }
    uint64_t FirstRelocationBlock() const { return DirectoryData(pe::kDirBaseReloc); }
    uint64_t FirstImportDescriptor() const { return DirectoryData(pe::kDirImport); }

    std::vector<uint8_t>& bytes;
    pe::TImageLayout layout;
};

// The map is built before change runs, so every offset it finds comes from the intact file.
void Damage(std::vector<uint8_t>& file, const std::function<void(TFileMap&)>& change) {
    TFileMap map(file);
    change(map);
}

using enum TOutcome;

}  // namespace

// An unreadable path gives an empty stream, and so an empty vector.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The path is compiled in only when the build defines LOADER_FIXTURE_DLL. Otherwise it is empty,
// and LoaderFixtureBytes returns no bytes without opening anything.
std::string LoaderFixturePath() {
#ifdef LOADER_FIXTURE_DLL
    return LOADER_FIXTURE_DLL;
#else
    return {};
#endif
}

std::vector<uint8_t> LoaderFixtureBytes() {
    const std::string path = LoaderFixturePath();
    return path.empty() ? std::vector<uint8_t>() : ReadFileBytes(path);
}

uint32_t TRecordingBinder::Resolve(const pe::TImportRequest& request) {
    // Addresses step by 0x10 from 0x10000000 with the count of names recorded so far. The first
    // named import gets 0x10000000, and the next new name gets 0x10000010.
    const uint32_t address = 0x10000000u + uint32_t(addressByName.size()) * 0x10;
    if (request.ByName()) addressByName[request.name] = address;
    return address;
}

TNativeImage MapNatively(std::vector<uint8_t> file, uint32_t loadAddress, pe::TImportBinder& binder) {
    TNativeImage image;
    const pe::TCheckedBytes fileBytes(file.data(), file.size());
    image.layout = pe::ParseLayout(fileBytes);
    // The buffer is sizeOfImage zero bytes. Headers and sections are copied in first, because
    // relocation and binding both patch those copied bytes.
    image.memory.assign(image.layout.sizeOfImage, 0);
    pe::CopyHeadersAndSections(fileBytes, image.layout, image.Bytes());
    pe::Relocate(image.Bytes(), image.layout, loadAddress);
    image.imports = pe::BindImports(image.Bytes(), image.layout, binder);
    return image;
}

const std::vector<TDamage>& DamagedImages() {
    // Built once on the first call and returned by reference afterwards. Optional-header offsets
    // used below: +28 is the image base, +56 the image size, +60 the header size.
    static const std::vector<TDamage> table = {
        {"empty file", kMappingFails, [](auto& f) { f.clear(); }},
        {"truncated before the NT header offset", kMappingFails, [](auto& f) { f.resize(0x3E); }},
        {"no MZ signature", kMappingFails, [](auto& f) { f[0] = 'X'; }},
        {"no PE signature", kMappingFails, [](auto& f) { f[Get32(f, 0x3C)] = 'X'; }},
        {"truncated inside the headers", kMappingFails, [](auto& f) { f.resize(Get32(f, 0x3C) + 100); }},
        {"truncated inside the sections", kMappingFails, [](auto& f) { f.resize(f.size() / 2); }},
        {"NT header offset beyond the file", kMappingFails, [](auto& f) { Put32(f, 0x3C, 0xFFFFFFF0); }},
        {"NT header offset at the end of the file", kMappingFails,
         [](auto& f) { Put32(f, 0x3C, uint32_t(f.size() - 8)); }},
        {"optional header size below its fields", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put16(m.bytes, m.NtHeaders() + 20, 40); }); }},
        {"zero image size", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.OptionalHeader() + 56, 0); }); }},
        {"huge image size", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.OptionalHeader() + 56, 0xFFFFF000); }); }},
        {"headers larger than the file", kMappingFails, [](auto& f) {
             // SizeOfHeaders is set one byte over the whole file.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.OptionalHeader() + 60, uint32_t(m.bytes.size() + 1)); });
         }},
        {"section count beyond the file", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put16(m.bytes, m.NtHeaders() + 6, 0xFFFF); }); }},
        {"oversized section", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.SectionHeader(0) + 8, 0x7FFFFFFF); }); }},
        {"section data beyond the file", kMappingFails, [](auto& f) {
             // Section 0's raw-data pointer is moved to 16 bytes before the end of the file.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.SectionHeader(0) + 20, uint32_t(m.bytes.size() - 16)); });
         }},
        {"relocation directory beyond the image", kMappingFails, [](auto& f) {
             // The relocation directory's size word sits at entry + 4.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.DirectoryEntry(pe::kDirBaseReloc) + 4, 0x7FFFFFFF); });
         }},
        {"zero-size relocation block", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.FirstRelocationBlock() + 4, 0); }); }},
        {"relocation block size below its header", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.FirstRelocationBlock() + 4, 7); }); }},
        {"relocation block beyond the directory", kMappingFails, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 // A block size 8 bytes larger than the whole relocation directory.
                 Put32(m.bytes, m.FirstRelocationBlock() + 4, m.layout.directories[pe::kDirBaseReloc].size + 8);
             });
         }},
        {"unknown relocation type", kMappingFails, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 const uint64_t entry = m.FirstRelocationBlock() + 8;
                 // Keeps the entry's 12-bit offset and puts 0xA in its 4-bit type field.
                 Put16(m.bytes, entry, uint16_t((Get16(m.bytes, entry) & 0x0FFF) | 0xA000));
             });
         }},
        {"relocation target beyond the image", kMappingFails, [](auto& f) {
             // The block's first word, its page rva, is set to the image size, one past the last
             // byte.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.FirstRelocationBlock(), m.layout.sizeOfImage); });
         }},
        // A base no allocation can have, so the image must move wherever it lands.
        {"image that must move without relocations", kMappingFails, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 // The relocation directory's size is zeroed and the preferred base is set to 0.
                 Put32(m.bytes, m.DirectoryEntry(pe::kDirBaseReloc) + 4, 0);
                 Put32(m.bytes, m.OptionalHeader() + 28, 0);
             });
         }},
        {"import library name beyond the image", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.FirstImportDescriptor() + 12, 0xFFFFFF00); }); }},
        {"import thunks running off the image", kMappingFails, [](auto& f) {
             // The lookup table's rva is placed 2 bytes before the image end, so its first 4-byte
             // thunk straddles the end.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.FirstImportDescriptor(), m.layout.sizeOfImage - 2); });
         }},
        {"import name beyond the image", kMappingFails, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 // The first lookup thunk has its high bit clear, so it imports by name, and it
                 // gets a name rva far beyond the image.
                 Put32(m.bytes, m.Offset(Get32(m.bytes, m.FirstImportDescriptor())), 0x7FFFFFF0);
             });
         }},
        {"import descriptor without an address table", kMappingFails,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.FirstImportDescriptor() + 16, 0); }); }},
        {"forwarded DllGetClassObject", kNoClassObject, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 // A function rva inside the export directory marks a forwarder string rather than
                 // code.
                 Put32(m.bytes, m.ClassObjectFunctionSlot(), m.layout.directories[pe::kDirExport].rva + 4);
             });
         }},
        {"export ordinal out of range", kNoClassObject, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 const uint64_t exports = m.DirectoryData(pe::kDirExport);
                 // DllGetClassObject's ordinal is set to 0xFFFF.
                 Put16(m.bytes, m.Offset(Get32(m.bytes, exports + 36)) + m.ClassObjectExportIndex() * 2, 0xFFFF);
             });
         }},
        {"export name table beyond the image", kNoClassObject, [](auto& f) {
             // NumberOfNames is set to 0x7FFFFFFF.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.DirectoryData(pe::kDirExport) + 24, 0x7FFFFFFF); });
         }},
        {"looping resource directory", kNoVersion, [](auto& f) {
             // The subdirectory flag with offset 0 points the version type entry back at the root
             // directory.
             Damage(f, [](TFileMap& m) { Put32(m.bytes, m.ResourceEntry(0, pe::kResVersion) + 4, 0x80000000); });
         }},
        {"resource entry count beyond the directory", kNoVersion, [](auto& f) {
             // The root's id-entry count is set to 0xFFFF.
             Damage(f, [](TFileMap& m) { Put16(m.bytes, m.DirectoryData(pe::kDirResource) + 14, 0xFFFF); });
         }},
        {"resource data beyond the image", kNoVersion,
         [](auto& f) { Damage(f, [](TFileMap& m) { Put32(m.bytes, m.VersionDataEntry(), 0xFFFFFF00); }); }},
        {"version resource of zero words only", kNoVersion, [](auto& f) {
             Damage(f, [](TFileMap& m) {
                 const uint64_t entry = m.VersionDataEntry();
                 // Zeros the version data over the size held in the data entry's second word.
                 std::memset(&m.bytes.at(m.Offset(Get32(m.bytes, entry))), 0, Get32(m.bytes, entry + 4));
             });
         }},
    };
    return table;
}

}  // namespace fixtures
