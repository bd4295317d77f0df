/*
 * Reads a 32-bit PE image from a byte buffer and prepares it to run from memory. ParseLayout
 * checks the headers and collects the sections and data directories. CopyHeadersAndSections places
 * the file at its virtual addresses in an image buffer of sizeOfImage bytes, and the steps after
 * it work on that buffer by RVA: Relocate applies base fixups for a load address, BindImports
 * writes binder-supplied addresses into the import table, and the export, resource, version, icon
 * and menu lookups read it. Every read goes through TCheckedBytes, which throws TImageError with a
 * description when an offset falls outside its buffer.
 */
#include "flashhost/PEImage.h"

#include <algorithm>
#include <cstring>

namespace pe {

namespace {

// Names in import and export tables are short; a longer run without a terminator is damage, and
// the cap keeps a damaged table from turning every lookup into a scan of the whole image.
constexpr uint64_t kMaxNameLength = 4096;
// Depth starts at 0 for the top level and fails only above 16, so 17 levels of popups are
// accepted; the cap bounds the recursion of the menu skippers.
constexpr int kMaxMenuDepth = 16;

constexpr uint16_t kDosSignature = 0x5A4D;      // "MZ"
constexpr uint32_t kNtSignature = 0x00004550;   // "PE\0\0"
constexpr uint16_t kFileIsLibrary = 0x2000;     // IMAGE_FILE_DLL
constexpr uint16_t kOptionalHeaderMagic32 = 0x10B;
// In a 32-bit optional header the data directory array starts at offset 96.
constexpr uint64_t kMinOptionalHeaderSize = 96;  // up to and including NumberOfRvaAndSizes
constexpr uint64_t kSectionHeaderSize = 40;
constexpr uint64_t kImportDescriptorSize = 20;
constexpr uint64_t kExportDirectorySize = 40;
constexpr uint32_t kVersionSignature = 0xFEEF04BD;
// VS_FIXEDFILEINFO is 13 DWORDs.
constexpr uint64_t kFixedFileInfoSize = 52;
// Past the VS_VERSIONINFO header (three words) and its key "VS_VERSION_INFO" with terminator.
constexpr uint64_t kVersionKeyEnd = 38;

// ABSOLUTE entries are padding and are skipped; HIGHLOW adds the delta to a 32-bit word.
constexpr uint32_t kRelocationAbsolute = 0;
constexpr uint32_t kRelocationHighLow = 3;

// Marks a subdirectory offset or a string name in resource entries, and an ordinal in import
// thunks.
constexpr uint32_t kHighBit = 0x80000000u;
// FindResourceData accepts a leaf under either of these language ids.
constexpr uint16_t kLanguageUsEnglish = 1033;
constexpr uint16_t kLanguageNeutral = 0;

// Every check reports failure by throwing, so callers see either a full result or a TImageError.
[[noreturn]] void Fail(const std::string& text) { throw TImageError(text); }

void CheckDirectoryInImage(const TImageLayout& layout, uint32_t slot, const char* what) {
    const TDataDirectory& d = layout.directories[slot];
    // A size of 0 means the directory is absent and is not checked; the sum is done in 64 bits so
    // it cannot wrap.
    if (d.size != 0 && uint64_t(d.rva) + d.size > layout.sizeOfImage) Fail(std::string(what) + " lies outside the image");
}

void CheckSection(const TSection& s, const TImageLayout& layout, uint64_t fileSize) {
    if (uint64_t(s.virtualAddress) + s.virtualSize > layout.sizeOfImage) Fail("section lies outside the image");
    // Only the smaller of the two sizes is copied, so only that much must exist in the file.
    // Example: virtual size 0x1000 and raw size 0x1200 need 0x1000 file bytes.
    const uint64_t raw = std::min(s.virtualSize, s.sizeOfRawData);
    if (raw != 0 && uint64_t(s.pointerToRawData) + raw > fileSize) Fail("section data lies outside the file");
}

// Finds the entry with the given numeric name in one resource directory; entries named by string
// are skipped. Returns its OffsetToData field.
template <typename Matches>
std::optional<uint32_t> FindResourceEntry(TCheckedBytes resources, uint64_t directory, Matches matches) {
    // Named entries and id entries share one array after the 16-byte directory header.
    const uint64_t count = uint64_t(resources.U16(directory + 12, "resource directory")) +
                           resources.U16(directory + 14, "resource directory");
    const uint64_t entries = directory + 16;
    // The whole entry array is bounds-checked once; at most 131070 entries fit, so count * 8
    // cannot overflow.
    resources.Range(entries, count * 8, "resource directory entries");
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t name = resources.U32(entries + i * 8, "resource entry");
        // The returned OffsetToData may point to a subdirectory (high bit set) or to a data entry;
        // callers tell the two apart.
        if ((name & kHighBit) == 0 && matches(name)) return resources.U32(entries + i * 8 + 4, "resource entry");
    }
    return std::nullopt;
}

uint64_t Subdirectory(uint32_t offsetToData) {
    if ((offsetToData & kHighBit) == 0) Fail("resource entry is not a directory");
    // The offset is relative to the start of the resource directory, the same base as `resources`.
    return offsetToData & ~kHighBit;
}

uint64_t SkipWideString(TCheckedBytes bytes, uint64_t position) {
    while (bytes.U16(position, "menu text") != 0) position += 2;
    return position + 2;
}

void CheckMenuDepth(int depth) {
    if (depth > kMaxMenuDepth) Fail("menu nested too deeply");
}

// MENUITEMTEMPLATE records: option word, id word unless a popup, text; a popup's items follow it.
uint64_t SkipStandardMenuItems(TCheckedBytes bytes, uint64_t position, int depth) {
    constexpr uint16_t kPopup = 0x10, kEnd = 0x80;
    CheckMenuDepth(depth);
    for (;;) {
        const uint16_t option = bytes.U16(position, "menu item");
        // A popup has no id word, so its text starts 2 bytes after the option word instead of 4.
        position = SkipWideString(bytes, position + ((option & kPopup) ? 2 : 4));
        // The popup's own item list ends at its own end flag; the loop then continues with its
        // siblings.
        if (option & kPopup) position = SkipStandardMenuItems(bytes, position, depth + 1);
        if (option & kEnd) return position;
    }
}

// MENUEX_TEMPLATE_ITEM records: type, state, id, flags word, text, padding to 4; a popup adds a
// help id and its items.
uint64_t SkipExtendedMenuItems(TCheckedBytes bytes, uint64_t position, int depth) {
    constexpr uint16_t kPopup = 0x01, kEnd = 0x80;
    CheckMenuDepth(depth);
    for (;;) {
        // The flags word follows the type, state and id DWORDs.
        const uint16_t flags = bytes.U16(position + 12, "menu item");
        // Text starts at 14; the end is rounded up to 4 relative to the template. Example: text
        // "A" at 14 ends at 18, and the next item starts at 20.
        position = (SkipWideString(bytes, position + 14) + 3) & ~uint64_t(3);
        if (flags & kPopup) {
            bytes.Range(position, 4, "menu help id");
            position = SkipExtendedMenuItems(bytes, position + 4, depth + 1);
        }
        if (flags & kEnd) return position;
    }
}

}  // namespace

bool TCheckedBytes::Contains(uint64_t offset, uint64_t length) const {
    // Written as a subtraction so that offset + length cannot wrap; offset == size with length 0
    // counts as inside.
    return offset <= size_ && length <= size_ - offset;
}

uint8_t* TCheckedBytes::Range(uint64_t offset, uint64_t length, const char* what) const {
    if (!Contains(offset, length)) Fail(std::string(what) + " lies outside its buffer");
    // Returns a pointer into the same memory; nothing is copied.
    return data_ + offset;
}

TCheckedBytes TCheckedBytes::Sub(uint64_t offset, uint64_t length, const char* what) const {
    // The sub-range shares the memory, and its offsets count from its own start.
    return TCheckedBytes(Range(offset, length, what), length);
}

uint16_t TCheckedBytes::U16(uint64_t offset, const char* what) const {
    const uint8_t* p = Range(offset, 2, what);
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t TCheckedBytes::U32(uint64_t offset, const char* what) const {
    const uint8_t* p = Range(offset, 4, what);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void TCheckedBytes::SetU32(uint64_t offset, uint32_t value, const char* what) const {
    uint8_t* p = Range(offset, 4, what);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

std::string TCheckedBytes::CString(uint64_t offset, const char* what) const {
    // An offset outside the buffer leaves `available` at 0, and Range then throws. The scan covers
    // at most kMaxNameLength bytes. A zero at `offset` gives an empty string.
    const uint64_t available = Contains(offset, 0) ? std::min(size_ - offset, kMaxNameLength) : 0;
    const uint8_t* start = Range(offset, available, what);
    const void* end = std::memchr(start, 0, available);
    if (!end) Fail(std::string(what) + " is not terminated");
    return std::string(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(end) - start);
}

TImageLayout ParseLayout(TCheckedBytes file) {
    TImageLayout layout;
    if (file.U16(0, "DOS header") != kDosSignature) Fail("no MZ signature");
    // e_lfanew sits at 0x3C of the DOS header.
    const uint64_t ntHeader = file.U32(0x3C, "NT header offset");
    if (file.U32(ntHeader, "NT header") != kNtSignature) Fail("no PE signature");
    const uint64_t fileHeader = ntHeader + 4;
    // The FILE_HEADER is 20 bytes: NumberOfSections is at +2, SizeOfOptionalHeader at +16 and
    // Characteristics at +18.
    layout.isLibrary = (file.U16(fileHeader + 18, "file header") & kFileIsLibrary) != 0;
    const uint16_t sectionCount = file.U16(fileHeader + 2, "file header");
    const uint16_t optionalSize = file.U16(fileHeader + 16, "file header");
    const uint64_t optional = fileHeader + 20;
    if (optionalSize < kMinOptionalHeaderSize) Fail("optional header too small");
    // Later reads go through this sub-range, so none of them can reach past the declared optional
    // header size.
    const TCheckedBytes header = file.Sub(optional, optionalSize, "optional header");
    if (header.U16(0, "optional header") != kOptionalHeaderMagic32) Fail("not a 32-bit image");

    // AddressOfEntryPoint is at 16, ImageBase at 28, SizeOfImage at 56 and SizeOfHeaders at 60.
    layout.entryPoint = header.U32(16, "optional header");
    layout.imageBase = header.U32(28, "optional header");
    layout.sizeOfImage = header.U32(56, "optional header");
    layout.sizeOfHeaders = header.U32(60, "optional header");
    // Takes the least of the declared count, the array's capacity and the number of entries that
    // fit. Example: optionalSize 224 fits (224 - 96) / 8 = 16 entries. Slots past the count keep
    // the values TImageLayout starts with.
    const uint64_t directoryCount = std::min<uint64_t>(
        {header.U32(92, "optional header"), kDirCount, (optionalSize - kMinOptionalHeaderSize) / 8});
    for (uint64_t i = 0; i < directoryCount; ++i)
        layout.directories[i] = {header.U32(96 + i * 8, "data directory"), header.U32(100 + i * 8, "data directory")};

    // This also bounds the image buffer that CopyHeadersAndSections requires.
    if (layout.sizeOfImage == 0 || layout.sizeOfImage > kMaxImageSize) Fail("image size out of range");
    if (layout.sizeOfHeaders > layout.sizeOfImage || layout.sizeOfHeaders > file.Size()) Fail("header size out of range");
    if (layout.entryPoint >= layout.sizeOfImage) Fail("entry point lies outside the image");

    // sectionCount is at most 65535, so the product fits.
    const TCheckedBytes table = file.Sub(optional + optionalSize, sectionCount * kSectionHeaderSize, "section table");
    for (uint64_t i = 0; i < sectionCount; ++i) {
        const uint64_t at = i * kSectionHeaderSize;
        // The fields are read from their offsets in the section header: VirtualAddress 12,
        // VirtualSize 8, PointerToRawData 20, SizeOfRawData 16 and Characteristics 36.
        TSection s{table.U32(at + 12, "section header"), table.U32(at + 8, "section header"),
                   table.U32(at + 20, "section header"), table.U32(at + 16, "section header"),
                   table.U32(at + 36, "section header")};
        // A section is checked before it is stored, so layout.sections holds only sections that
        // passed.
        CheckSection(s, layout, file.Size());
        layout.sections.push_back(s);
    }
    // These four are the directories the later functions read.
    CheckDirectoryInImage(layout, kDirExport, "export directory");
    CheckDirectoryInImage(layout, kDirImport, "import directory");
    CheckDirectoryInImage(layout, kDirResource, "resource directory");
    CheckDirectoryInImage(layout, kDirBaseReloc, "relocation directory");
    return layout;
}

void CopyHeadersAndSections(TCheckedBytes file, const TImageLayout& layout, TCheckedBytes image) {
    // The buffer must be exactly sizeOfImage bytes, the size ParseLayout checked everything
    // against.
    if (image.Size() != layout.sizeOfImage) Fail("image buffer does not match the image size");
    std::memcpy(image.Range(0, layout.sizeOfHeaders, "headers"), file.Range(0, layout.sizeOfHeaders, "headers"),
                layout.sizeOfHeaders);
    for (const TSection& s : layout.sections) {
        // The whole virtual range is zeroed first, so bytes past the raw data read as 0.
        std::memset(image.Range(s.virtualAddress, s.virtualSize, "section"), 0, s.virtualSize);
        const uint32_t raw = std::min(s.virtualSize, s.sizeOfRawData);
        if (raw != 0)
            std::memcpy(image.Range(s.virtualAddress, raw, "section"), file.Range(s.pointerToRawData, raw, "section data"),
                        raw);
    }
}

void Relocate(TCheckedBytes image, const TImageLayout& layout, uint32_t loadAddress) {
    // Example: imageBase 0x10000000 and load address 0x00400000 give a delta of 0xF0400000, and
    // each addition wraps to the right address.
    const uint32_t delta = loadAddress - layout.imageBase;  // modulo 2^32, like the fixups themselves
    const TDataDirectory directory = layout.directories[kDirBaseReloc];
    if (directory.size == 0) {
        if (delta != 0) Fail("image must move but has no relocations");
        return;
    }
    // The blocks are checked even when the image stays put, so damage fails wherever it lands.
    const TCheckedBytes blocks = image.Sub(directory.rva, directory.size, "relocation directory");
    for (uint64_t block = 0; block < blocks.Size();) {
        const uint32_t page = blocks.U32(block, "relocation block");
        const uint32_t blockSize = blocks.U32(block + 4, "relocation block");
        // The minimum of 8 guarantees the loop advances; a block size of 0 would repeat the same
        // block forever.
        if (blockSize < 8 || blockSize > blocks.Size() - block) Fail("relocation block size out of range");
        // Entries are 2 bytes each; a trailing odd byte is ignored.
        for (uint64_t entry = block + 8; entry + 2 <= block + blockSize; entry += 2) {
            const uint16_t value = blocks.U16(entry, "relocation entry");
            const uint32_t type = value >> 12;
            if (type == kRelocationAbsolute) continue;
            if (type != kRelocationHighLow) Fail("unsupported relocation type " + std::to_string(type));
            // Example: page 0x1000 and entry 0x3A24 give type 3 and target 0x1A24.
            const uint64_t target = uint64_t(page) + (value & 0xFFF);
            image.SetU32(target, image.U32(target, "relocation target") + delta, "relocation target");
        }
        block += blockSize;
    }
}

std::vector<TBoundImport> BindImports(TCheckedBytes image, const TImageLayout& layout, TImportBinder& binder) {
    std::vector<TBoundImport> bound;
    const TDataDirectory directory = layout.directories[kDirImport];
    if (directory.size == 0) return bound;
    // The descriptor list has no count and ends at the first descriptor whose Name RVA is 0.
    for (uint64_t descriptor = directory.rva;; descriptor += kImportDescriptorSize) {
        image.Range(descriptor, kImportDescriptorSize, "import descriptor");
        const uint32_t nameRva = image.U32(descriptor + 12, "import descriptor");
        if (nameRva == 0) break;
        const uint32_t originalFirstThunk = image.U32(descriptor, "import descriptor");
        const uint32_t firstThunk = image.U32(descriptor + 16, "import descriptor");
        if (firstThunk == 0) Fail("import descriptor without an address table");
        // Without an OriginalFirstThunk the address table doubles as the lookup table; each entry
        // is read before its slot is overwritten.
        const uint64_t lookup = originalFirstThunk != 0 ? originalFirstThunk : firstThunk;
        const std::string library = image.CString(nameRva, "import library name");
        // The binder hears of each library before any Resolve call for that library.
        binder.EnterLibrary(library);
        for (uint64_t i = 0;; ++i) {
            const uint32_t thunk = image.U32(lookup + i * 4, "import thunk");
            if (thunk == 0) break;
            TImportRequest request{library, {}, 0};
            // An ordinal import uses the low 16 bits. Otherwise the thunk is the RVA of a 2-byte
            // hint followed by the name.
            if (thunk & kHighBit)
                request.ordinal = uint16_t(thunk & 0xFFFF);
            else if ((request.name = image.CString(uint64_t(thunk) + 2, "import name")).empty())
                Fail("import by an empty name");
            const uint64_t slot = firstThunk + i * 4;
            image.SetU32(slot, binder.Resolve(request), "import address table");
            // The slot's RVA is recorded with the request.
            bound.push_back({std::move(request), uint32_t(slot)});
        }
    }
    return bound;
}

uint32_t ProtectionFor(uint32_t characteristics) {
    // These are the IMAGE_SCN_MEM_EXECUTE, READ and WRITE bits and IMAGE_SCN_MEM_NOT_CACHED.
    constexpr uint32_t kExecute = 0x20000000, kRead = 0x40000000, kWrite = 0x80000000, kNotCached = 0x04000000;
    // Indexed by execute, read, write (one bit each, in that order).
    static constexpr uint32_t kByAccess[8] = {
        kPageNoAccess, kPageWriteCopy,        kPageReadOnly,    kPageReadWrite,
        kPageExecute,  kPageExecuteWriteCopy, kPageExecuteRead, kPageExecuteReadWrite,
    };
    // Example: characteristics 0x60000020 set execute and read, giving index 6 and
    // kPageExecuteRead.
    const unsigned index = ((characteristics & kExecute) ? 4 : 0) | ((characteristics & kRead) ? 2 : 0) |
                           ((characteristics & kWrite) ? 1 : 0);
    return kByAccess[index] | ((characteristics & kNotCached) ? uint32_t(kPageNoCache) : 0u);
}

std::vector<TSectionProtection> SectionProtections(const TImageLayout& layout) {
    std::vector<TSectionProtection> result;
    for (const TSection& s : layout.sections)
        if (s.virtualSize != 0) result.push_back({s.virtualAddress, s.virtualSize, ProtectionFor(s.characteristics)});
    return result;
}

std::optional<uint32_t> FindExportRva(TCheckedBytes image, const TImageLayout& layout, std::string_view name) {
    const TDataDirectory directory = layout.directories[kDirExport];
    if (directory.size == 0) return std::nullopt;
    const TCheckedBytes header = image.Sub(directory.rva, kExportDirectorySize, "export directory");
    // NumberOfFunctions is at 20, NumberOfNames at 24, AddressOfFunctions at 28, AddressOfNames at
    // 32 and AddressOfNameOrdinals at 36.
    const uint32_t functionCount = header.U32(20, "export directory");
    const uint64_t nameCount = header.U32(24, "export directory");
    const uint32_t functions = header.U32(28, "export directory");
    const uint32_t names = header.U32(32, "export directory");
    const uint32_t ordinals = header.U32(36, "export directory");
    // Both tables are bounds-checked up front; nameCount below 2^32 keeps the products in range.
    image.Range(names, nameCount * 4, "export name table");
    image.Range(ordinals, nameCount * 2, "export ordinal table");
    for (uint64_t i = 0; i < nameCount; ++i) {
        const uint32_t nameRva = image.U32(names + i * 4, "export name table");
        // Compared with its terminator, so "DllGetClassObjectX" never matches "DllGetClassObject".
        if (!image.Contains(nameRva, name.size() + 1)) continue;
        const uint8_t* candidate = image.Range(nameRva, name.size() + 1, "export name");
        if (std::memcmp(candidate, name.data(), name.size()) != 0 || candidate[name.size()] != 0) continue;
        // The ordinal table gives a direct index into the function table; the export Base is not
        // involved.
        const uint16_t index = image.U16(ordinals + i * 2, "export ordinal table");
        if (index >= functionCount) Fail("export ordinal out of range");
        const uint32_t rva = image.U32(uint64_t(functions) + uint64_t(index) * 4, "export function table");
        // A zero address means the slot holds no export.
        if (rva == 0) return std::nullopt;
        // An address inside the export directory names another module's export ("dll.name"), not code.
        if (rva >= directory.rva && uint64_t(rva) < uint64_t(directory.rva) + directory.size) return std::nullopt;
        if (rva >= layout.sizeOfImage) Fail("export lies outside the image");
        return rva;
    }
    return std::nullopt;
}

std::optional<TResourceData> FindResourceData(TCheckedBytes image, const TImageLayout& layout, uint16_t type, uint16_t id) {
    const TDataDirectory directory = layout.directories[kDirResource];
    if (directory.size == 0) return std::nullopt;
    const TCheckedBytes resources = image.Sub(directory.rva, directory.size, "resource directory");
    // Three levels are searched in turn: type, then id, then language.
    const auto typeEntry = FindResourceEntry(resources, 0, [&](uint32_t n) { return n == type; });
    if (!typeEntry) return std::nullopt;
    const auto idEntry = FindResourceEntry(resources, Subdirectory(*typeEntry), [&](uint32_t n) { return n == id; });
    if (!idEntry) return std::nullopt;
    // The first entry in directory order with either language id wins.
    const auto languageEntry = FindResourceEntry(resources, Subdirectory(*idEntry), [](uint32_t n) {
        return n == kLanguageUsEnglish || n == kLanguageNeutral;
    });
    if (!languageEntry) return std::nullopt;
    // Only the third level may point to a data entry.
    if (*languageEntry & kHighBit) Fail("resource language entry is not data");
    // An IMAGE_RESOURCE_DATA_ENTRY holds an image RVA (not an offset into the resource directory)
    // followed by the size.
    const TResourceData data{resources.U32(*languageEntry, "resource data entry"),
                             resources.U32(uint64_t(*languageEntry) + 4, "resource data entry")};
    // Data that lies outside the image makes this throw instead of returning nothing.
    image.Range(data.rva, data.size, "resource data");
    return data;
}

uint32_t PackVersion(uint32_t ms, uint32_t ls) {
    // Each 16-bit part gets one byte, and the result is exact when every part is under 256.
    // Example: ms 0x00010002 and ls 0x00030004 give 0x01020304.
    return ((ms >> 16) << 24) + ((ms & 0xFFFF) << 16) + ((ls >> 16) << 8) + (ls & 0xFFFF);
}

std::optional<uint32_t> PackedImageVersion(TCheckedBytes image, const TImageLayout& layout) {
    // Only version resource id 1 is read.
    const auto resource = FindResourceData(image, layout, kResVersion, 1);
    if (!resource) return std::nullopt;
    const TCheckedBytes data = image.Sub(resource->rva, resource->size, "version resource");
    uint64_t position = kVersionKeyEnd;
    while (data.Contains(position, 2) && data.U16(position, "version resource") == 0) position += 2;
    const TCheckedBytes fixed = data.Sub(position, kFixedFileInfoSize, "fixed file information");
    if (fixed.U32(0, "fixed file information") != kVersionSignature) Fail("version resource without fixed file information");
    // FileVersionMS is at 16 and FileVersionLS at 20.
    return PackVersion(fixed.U32(16, "fixed file information"), fixed.U32(20, "fixed file information"));
}

bool IsIconDirectoryIntact(TCheckedBytes directory) {
    constexpr uint64_t kHeaderSize = 6, kEntrySize = 14;
    // The header is 6 bytes with its count at offset 4, followed by 14-byte entries. The && keeps
    // the count from being read from a short buffer. Only the sizes are checked, not the entries.
    return directory.Contains(0, kHeaderSize) &&
           directory.Contains(kHeaderSize, directory.U16(4, "icon directory") * kEntrySize);
}

bool IsMenuTemplateIntact(TCheckedBytes menuTemplate) {
    try {
        const uint16_t version = menuTemplate.U16(0, "menu header");
        // The second header word is the offset from the end of the 4-byte header to the first
        // item.
        const uint64_t itemsStart = 4 + uint64_t(menuTemplate.U16(2, "menu header"));
        if (version == 0) return SkipStandardMenuItems(menuTemplate, itemsStart, 0) <= menuTemplate.Size();
        // Rounding to 4 in extended menus can put the end past the buffer, and the comparison
        // rejects that.
        if (version == 1) return SkipExtendedMenuItems(menuTemplate, itemsStart, 0) <= menuTemplate.Size();
        return false;
    } catch (const TImageError&) {
        return false;
    }
}

}  // namespace pe
