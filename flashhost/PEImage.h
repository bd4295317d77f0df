// Reading, checking and laying out a 32-bit Windows module image (PE32) without the system loader.
//
// Everything here is portable: it works on plain byte buffers (the module file, or the memory the
// image is mapped into) and leaves memory allocation, page protection, library loading and calling
// the entry point to the caller. Every offset and length taken from an image goes through
// TCheckedBytes, which throws TImageError instead of touching memory outside its buffer, so a damaged
// image makes the operation fail and never reads or writes out of bounds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

class TImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bounded window onto bytes that came from an untrusted image. Ranges are computed in 64-bit,
// so no offset plus length can wrap around.
class TCheckedBytes {
public:
    TCheckedBytes() = default;
    TCheckedBytes(uint8_t* data, uint64_t size) : data_(data), size_(data ? size : 0) {}

    uint64_t Size() const { return size_; }
    bool Contains(uint64_t offset, uint64_t length) const;
    // The address of `length` bytes at `offset`; throws TImageError naming `what` when they do not fit.
    uint8_t* Range(uint64_t offset, uint64_t length, const char* what) const;
    TCheckedBytes Sub(uint64_t offset, uint64_t length, const char* what) const;

    uint16_t U16(uint64_t offset, const char* what) const;
    uint32_t U32(uint64_t offset, const char* what) const;
    void SetU32(uint64_t offset, uint32_t value, const char* what) const;
    // A zero-terminated 8-bit string whose terminator lies inside the buffer.
    std::string CString(uint64_t offset, const char* what) const;

private:
    uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
};

// Data directory slots used by the loader.
enum : uint32_t { kDirExport = 0, kDirImport = 1, kDirResource = 2, kDirBaseReloc = 5, kDirCount = 16 };

// Resource types the hooks look up.
enum : uint16_t { kResCursor = 1, kResMenu = 4, kResGroupCursor = 12, kResVersion = 16 };

// Page protection values, as the system numbers them.
enum : uint32_t {
    kPageNoAccess = 0x01, kPageReadOnly = 0x02, kPageReadWrite = 0x04, kPageWriteCopy = 0x08,
    kPageExecute = 0x10, kPageExecuteRead = 0x20, kPageExecuteReadWrite = 0x40,
    kPageExecuteWriteCopy = 0x80, kPageNoCache = 0x200,
};

// Large enough for any real module; anything bigger is treated as damage rather than allocated.
constexpr uint32_t kMaxImageSize = 256u * 1024 * 1024;

struct TDataDirectory {
    uint32_t rva = 0;
    uint32_t size = 0;
};

struct TSection {
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;
    uint32_t pointerToRawData = 0;
    uint32_t sizeOfRawData = 0;
    uint32_t characteristics = 0;
};

struct TImageLayout {
    uint32_t imageBase = 0;
    uint32_t sizeOfImage = 0;
    uint32_t sizeOfHeaders = 0;
    uint32_t entryPoint = 0;  // 0: none
    bool isLibrary = false;   // a DLL, not a program
    std::array<TDataDirectory, kDirCount> directories{};
    std::vector<TSection> sections;
};

// Reads and checks the headers and the section table of a module file: every header, section
// and data directory must lie inside the file or inside SizeOfImage.
TImageLayout ParseLayout(TCheckedBytes file);

// Mapping steps, in order, on an image buffer of layout.sizeOfImage zeroed bytes.
void CopyHeadersAndSections(TCheckedBytes file, const TImageLayout& layout, TCheckedBytes image);
// Applies the base relocations for an image that will run at `loadAddress`.
void Relocate(TCheckedBytes image, const TImageLayout& layout, uint32_t loadAddress);

struct TImportRequest {
    std::string library;
    std::string name;      // empty for an import by ordinal
    uint16_t ordinal = 0;  // meaningful only when name is empty
    bool ByName() const { return !name.empty(); }
};

struct TBoundImport {
    TImportRequest request;
    uint32_t slotRva = 0;  // its entry in the import address table
};

// Supplies addresses while the import address table is filled.
class TImportBinder {
public:
    virtual ~TImportBinder() = default;
    virtual void EnterLibrary(const std::string& library) = 0;
    virtual uint32_t Resolve(const TImportRequest& request) = 0;  // 0 when unresolved
};

std::vector<TBoundImport> BindImports(TCheckedBytes image, const TImageLayout& layout, TImportBinder& binder);

struct TSectionProtection {
    uint32_t rva = 0;
    uint32_t size = 0;
    uint32_t protection = 0;
};

uint32_t ProtectionFor(uint32_t characteristics);
std::vector<TSectionProtection> SectionProtections(const TImageLayout& layout);

// Lookups in a mapped image. They return nothing for what is absent, and throw TImageError when
// the tables they walk are damaged.
// The export's address relative to the image; nothing for a forwarded export.
std::optional<uint32_t> FindExportRva(TCheckedBytes image, const TImageLayout& layout, std::string_view name);

struct TResourceData {
    uint32_t rva = 0;
    uint32_t size = 0;
};
// Numeric type and id, language 1033 (U.S. English) or 0 (neutral).
std::optional<TResourceData> FindResourceData(TCheckedBytes image, const TImageLayout& layout, uint16_t type, uint16_t id);

uint32_t PackVersion(uint32_t productVersionMS, uint32_t productVersionLS);
// The packed product version from the image's version resource (type 16, id 1).
std::optional<uint32_t> PackedImageVersion(TCheckedBytes image, const TImageLayout& layout);

// Content checks for resources handed to system functions that trust their input.
bool IsIconDirectoryIntact(TCheckedBytes directory);
bool IsMenuTemplateIntact(TCheckedBytes menuTemplate);

}  // namespace pe
