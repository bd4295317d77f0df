/*
 * Maps a PE image held in memory without the system loader. Map parses the layout from the
 * caller's bytes and reserves read-write memory of the image's size. It copies in the headers and
 * sections, relocates them to that base and binds the imports through TBinder, then sets each
 * section's protection and calls the entry point. TBinder asks ResolveImport first for each import
 * and otherwise looks the procedure up in the library it loaded; those handles stay in libraries_
 * until the loader goes. A process-wide registry lets the static lookups turn a module handle back
 * into its loader, so that the image's resources can be found.
 */
#include "flashhost/DLLLoader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "flashhost/CriticalSection.h"

namespace {

using TEntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// Images mapped by loaders of this process, so hooks called with a module handle can find the
// image's resources. Created on first use: the first mapping may run during module initialisation.
class TMappedImages {
public:
    void Add(const TDLLLoader* loader) {
        const TLock hold(lock_);
        loaders_.push_back(loader);
    }
    void Remove(const TDLLLoader* loader) {
        const TLock hold(lock_);
        // Erase-remove drops every entry for this loader, not only the first.
        loaders_.erase(std::remove(loaders_.begin(), loaders_.end(), loader), loaders_.end());
    }
    // Linear search by image base under the lock; the loader returned is used after the lock is
    // released.
    const TDLLLoader* Find(HMODULE module) {
        const TLock hold(lock_);
        const auto found = std::find_if(loaders_.begin(), loaders_.end(),
                                        [module](const TDLLLoader* l) { return l->Image() == module; });
        return found == loaders_.end() ? nullptr : *found;
    }

private:
    TCriticalSection lock_;
    std::vector<const TDLLLoader*> loaders_;
};

// A function-local static is built on its first call, whatever order translation units initialise
// in, and C++ makes that first construction thread-safe.
TMappedImages& MappedImages() {
    static TMappedImages images;
    return images;
}

// Import slots and binder results hold addresses as 32-bit values.
uint32_t AddressOf(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

class TDLLLoader::TBinder : public pe::TImportBinder {
public:
    explicit TBinder(TDLLLoader& loader) : loader_(loader) {}

    // Resolve looks procedures up in the library of the latest EnterLibrary, so that call must
    // come before the library's imports. Only handles that loaded are kept, so each FreeLibrary
    // balances one successful load.
    void EnterLibrary(const std::string& library) override {
        library_ = LoadLibraryA(library.c_str());
        if (library_) loader_.libraries_.Add(library_);
    }

    // A hook takes precedence, so it is bound even when its library failed to load.
    uint32_t Resolve(const pe::TImportRequest& request) override {
        if (void* hook = loader_.ResolveImport(request)) return AddressOf(hook);
        if (!library_) return 0;  // the library did not load: its imports stay nil
        // Imports by ordinal pass the number in the pointer's low word, as GetProcAddress expects.
        const LPCSTR procedure = request.ByName() ? request.name.c_str() : MAKEINTRESOURCEA(request.ordinal);
        return AddressOf(reinterpret_cast<void*>(GetProcAddress(library_, procedure)));
    }

private:
    TDLLLoader& loader_;
    HMODULE library_ = nullptr;
};

void TDLLLoader::TReleaseImage::operator()(uint8_t* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }

TDLLLoader::TLibraries::~TLibraries() {
    for (HMODULE library : handles_) FreeLibrary(library);
}

// If Map throws, the destructor does not run, but the members already built still release the
// memory and free the loaded libraries.
TDLLLoader::TDLLLoader(std::span<const uint8_t> moduleBytes) { Map(moduleBytes); }

// image_ is set only just before attach, so a loader that never reached attach skips detach.
TDLLLoader::~TDLLLoader() {
    if (!image_) return;
    CallEntryPoint(DLL_PROCESS_DETACH);
    MappedImages().Remove(this);
}

void TDLLLoader::Map(std::span<const uint8_t> moduleBytes) {
    // Only read: the layout is parsed from the caller's bytes and the image copied out of them,
    // so the module (megabytes for the runtime, at start-up) is not copied a second time.
    const pe::TCheckedBytes fileBytes(const_cast<uint8_t*>(moduleBytes.data()), moduleBytes.size());
    layout_ = pe::ParseLayout(fileBytes);

    // The image goes wherever the system places it, hence the relocation. It stays writable until
    // the imports are bound.
    memory_.reset(static_cast<uint8_t*>(
        VirtualAlloc(nullptr, layout_.sizeOfImage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)));
    if (!memory_) throw pe::TImageError("cannot reserve memory for the image");
    const pe::TCheckedBytes image = ImageBytes();
    pe::CopyHeadersAndSections(fileBytes, layout_, image);
    pe::Relocate(image, layout_, AddressOf(memory_.get()));
    TBinder binder(*this);
    boundImports_ = pe::BindImports(image, layout_, binder);
    // Protections come last because relocation and binding write into sections that may end up
    // read-only or executable.
    for (const pe::TSectionProtection& section : pe::SectionProtections(layout_)) {
        DWORD previous = 0;
        if (!VirtualProtect(memory_.get() + section.rva, section.size, section.protection, &previous))
            throw pe::TImageError("cannot protect a section of the image");
    }
    // The code was written through data stores, so the instruction cache is flushed before any of
    // it runs.
    FlushInstructionCache(GetCurrentProcess(), memory_.get(), layout_.sizeOfImage);

    // Registered before the entry point runs: the module may load its resources while attaching.
    image_ = reinterpret_cast<HMODULE>(memory_.get());
    MappedImages().Add(this);
    CallEntryPoint(DLL_PROCESS_ATTACH);
}

// An entry RVA of 0 means the image has no entry point. The image base serves as its HINSTANCE.
void TDLLLoader::CallEntryPoint(DWORD reason) const {
    if (layout_.entryPoint == 0) return;
    const auto entry = reinterpret_cast<TEntryPoint>(memory_.get() + layout_.entryPoint);
    entry(reinterpret_cast<HINSTANCE>(memory_.get()), reason, nullptr);
}

void* TDLLLoader::ResolveImport(const pe::TImportRequest&) { return nullptr; }

pe::TCheckedBytes TDLLLoader::ImageBytes() const {
    return memory_ ? pe::TCheckedBytes(memory_.get(), layout_.sizeOfImage) : pe::TCheckedBytes();
}

void* TDLLLoader::FindExport(const char* name) const {
    if (!image_ || !name) return nullptr;
    try {
        const auto rva = pe::FindExportRva(ImageBytes(), layout_, name);
        return rva ? memory_.get() + *rva : nullptr;
    } catch (const pe::TImageError&) {
        return nullptr;
    }
}

uint32_t TDLLLoader::ImageVersion() const {
    if (!image_) return 0;
    try {
        return pe::PackedImageVersion(ImageBytes(), layout_).value_or(0);
    } catch (const pe::TImageError&) {
        return 0;
    }
}

// The slot is read now rather than taken from the binding, so any later rewrite of it shows.
// memcpy avoids an unaligned read.
void* TDLLLoader::BoundAddress(std::string_view importName) const {
    for (const pe::TBoundImport& bound : boundImports_)
        if (bound.request.name == importName) {
            uint32_t address = 0;
            std::memcpy(&address, memory_.get() + bound.slotRva, sizeof address);
            return reinterpret_cast<void*>(static_cast<uintptr_t>(address));
        }
    return nullptr;
}

// The span points into the mapped image and is valid only while this loader lives.
std::optional<std::span<uint8_t>> TDLLLoader::FindResourceInImage(uint16_t type, uint16_t id) const {
    try {
        const auto data = pe::FindResourceData(ImageBytes(), layout_, type, id);
        if (!data) return std::nullopt;
        return std::span<uint8_t>(memory_.get() + data->rva, data->size);
    } catch (const pe::TImageError&) {
        return std::nullopt;
    }
}

std::optional<std::span<uint8_t>> TDLLLoader::FindImageResource(HMODULE module, uint16_t type, uint16_t id) {
    const TDLLLoader* loader = module ? MappedImages().Find(module) : nullptr;
    return loader ? loader->FindResourceInImage(type, id) : std::nullopt;
}

bool TDLLLoader::IsMappedImage(HMODULE module) { return module && MappedImages().Find(module); }
