// The icon and cursor file readers over arbitrary bytes: the directory of either
// kind, the choice of image per size and the format check the converter applies.
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/IconFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    for (const auto& images : {app::ReadIconDirectory(file), app::ReadCursorDirectory(file)}) {
        for (uint32_t wanted : {16u, 32u, 48u, 256u}) {
            if (const auto image = app::ChooseIconImage(images, wanted)) {
                if (image->data.data() < data || image->data.data() + image->data.size() > data + size) __builtin_trap();
            }
        }
    }
    app::ImageFileProblem(file, app::TImageFileKind::Icon);
    app::ImageFileProblem(file, app::TImageFileKind::Cursor);
    return 0;
}
