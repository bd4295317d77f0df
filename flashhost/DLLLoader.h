// Maps a DLL image from memory without the system loader: sections, relocations, imports (through
// an overridable resolver), page protections and the entry point. A mapped image is unknown to
// the system, so its resources are reached only through FindImageResource.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "flashhost/PEImage.h"

class TDLLLoader {
public:
    // Maps the image in `moduleBytes` (copied); throws pe::TImageError when it cannot be mapped.
    explicit TDLLLoader(std::span<const uint8_t> moduleBytes);
    virtual ~TDLLLoader();
    TDLLLoader(const TDLLLoader&) = delete;
    TDLLLoader& operator=(const TDLLLoader&) = delete;

    // The mapped image, usable as its module handle; nil before mapping.
    HMODULE Image() const { return image_; }
    // Nil when absent, forwarded to another module, or the export table is damaged.
    void* FindExport(const char* name) const;
    // Packed product version of the image's version resource; 0 when it has none.
    uint32_t ImageVersion() const;
    // The imports as bound, and the address an import-by-name slot now holds (nil when absent).
    const std::vector<pe::TBoundImport>& BoundImports() const { return boundImports_; }
    void* BoundAddress(std::string_view importName) const;

    // A resource (numeric type and id, language 1033 or 0) of an image mapped by a loader in this
    // process; nothing when `module` is not such an image or lacks the resource.
    static std::optional<std::span<uint8_t>> FindImageResource(HMODULE module, uint16_t type, uint16_t id);
    static bool IsMappedImage(HMODULE module);

protected:
    TDLLLoader() = default;
    // Subclasses map from their own constructor, so that the mapping sees their ResolveImport.
    void Map(std::span<const uint8_t> moduleBytes);
    // The address to bind an import to instead of the system's; nil: let the system resolve it.
    virtual void* ResolveImport(const pe::TImportRequest& request);

private:
    class TBinder;
    struct TReleaseImage {
        void operator()(uint8_t* memory) const;
    };
    // Frees the libraries in the order they were opened.
    class TLibraries {
    public:
        TLibraries() = default;
        TLibraries(const TLibraries&) = delete;
        TLibraries& operator=(const TLibraries&) = delete;
        ~TLibraries();
        void Add(HMODULE library) { handles_.push_back(library); }

    private:
        std::vector<HMODULE> handles_;
    };

    pe::TCheckedBytes ImageBytes() const;
    void CallEntryPoint(DWORD reason) const;
    std::optional<std::span<uint8_t>> FindResourceInImage(uint16_t type, uint16_t id) const;

    // Members go in reverse order: the libraries are freed before the image memory is released.
    std::unique_ptr<uint8_t, TReleaseImage> memory_;
    TLibraries libraries_;
    pe::TImageLayout layout_;
    std::vector<pe::TBoundImport> boundImports_;
    HMODULE image_ = nullptr;
};
