// The module image reader over arbitrary bytes: headers and sections, then the
// mapping steps into a zeroed image, relocation, imports, exports, resources and
// the version, as the loader runs them before handing the image to the system.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "flashhost/PEImage.h"

namespace {

// Image sizes the fuzzer may map; larger layouts are still parsed, not mapped.
constexpr uint32_t kMaxMappedImage = 64u << 20;

class TCountingBinder : public pe::TImportBinder {
public:
    void EnterLibrary(const std::string&) override {}
    uint32_t Resolve(const pe::TImportRequest&) override { return next_ += 16; }

private:
    uint32_t next_ = 0x10000000;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    try {
        const pe::TImageLayout layout = pe::ParseLayout(pe::TCheckedBytes(file.data(), file.size()));
        pe::SectionProtections(layout);
        if (layout.sizeOfImage > kMaxMappedImage) return 0;
        std::vector<uint8_t> memory(layout.sizeOfImage);
        const pe::TCheckedBytes image(memory.data(), memory.size());
        pe::CopyHeadersAndSections(pe::TCheckedBytes(file.data(), file.size()), layout, image);
        pe::Relocate(image, layout, 0x20000000);
        TCountingBinder binder;
        pe::BindImports(image, layout, binder);
        pe::FindExportRva(image, layout, "DllGetClassObject");
        pe::PackedImageVersion(image, layout);
        if (const auto icon = pe::FindResourceData(image, layout, pe::kResGroupCursor, 1)) {
            if (image.Contains(icon->rva, icon->size)) pe::IsIconDirectoryIntact(image.Sub(icon->rva, icon->size, "icon"));
        }
        if (const auto menu = pe::FindResourceData(image, layout, pe::kResMenu, 1)) {
            if (image.Contains(menu->rva, menu->size)) pe::IsMenuTemplateIntact(image.Sub(menu->rva, menu->size, "menu"));
        }
    } catch (const pe::TImageError&) {
        // A damaged image is refused: the normal outcome for most inputs.
    }
    return 0;
}
