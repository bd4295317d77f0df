/*
 * Applies the blocks appended to the executable during start-up. ReadBlockChain opens the file by
 * its wide name, lists its blocks, and for each one reads the payload and acts on the block type.
 * Settings and the extra record go into ProjectorState, icons and a cursor go to the application
 * object, runtime code goes to the Flash host, and a splash picture becomes a window kept in
 * TStartupObjects. Failures become std::runtime_error naming the block. A runtime warning on a
 * system with no runtime stops the chain.
 */
#include "app/win32/ChainReader.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/BlockChain.h"
#include "app/CursorFile.h"
#include "app/IconFile.h"
#include "app/JpegImage.h"
#include "app/ProjectorState.h"
#include "app/RuntimeCode.h"
#include "app/RuntimeHost.h"
#include "app/win32/Application.h"
#include "app/win32/MessageBoxes.h"

namespace app {

namespace {

using TPayload = std::vector<uint8_t>;

// The path as messages show it, in the system's 8-bit code page.
std::string Narrow(const std::wstring& path) {
    // With -1 the count includes the terminating null, so a result of 1 or less means an empty
    // path or a failed conversion.
    const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<size_t>(size) - 1);
    return text;
}

class TFileSource : public IByteSource {
public:
    // The broad sharing flags keep the open from conflicting with other handles already on the
    // file.
    explicit TFileSource(const std::wstring& path)
        : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        LARGE_INTEGER size{};
        if (file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(file_, &size)) {
            if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
            throw std::runtime_error("Cannot open file \"" + Narrow(path) + "\"");
        }
        size_ = static_cast<uint64_t>(size.QuadPart);
    }
    ~TFileSource() override { CloseHandle(file_); }
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    uint64_t Size() const override { return size_; }

    bool ReadAt(uint64_t offset, void* destination, size_t count) override {
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(offset);
        // The region is checked against the size taken at opening before any read is tried.
        if (!RegionFits(offset, count, size_) || !SetFilePointerEx(file_, position, nullptr, FILE_BEGIN)) return false;
        auto* target = static_cast<uint8_t*>(destination);
        while (count > 0) {
            DWORD read = 0;
            // Reads go in steps of at most 1 GiB so each count fits a DWORD. A read of zero bytes
            // means the file ended early.
            const DWORD step = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
            if (!ReadFile(file_, target, step, &read, nullptr) || read == 0) return false;
            target += read;
            count -= read;
        }
        return true;
    }

private:
    HANDLE file_;
    uint64_t size_ = 0;
};

HICON IconFromImage(const TIconImage& image, uint32_t size) {
    return CreateIconFromResourceEx(const_cast<PBYTE>(image.data.data()), static_cast<DWORD>(image.data.size()), TRUE,
                                    0x00030000, static_cast<int>(size), static_cast<int>(size), LR_DEFAULTCOLOR);
}

// The icon of the system's size `sizeMetric` made from the image that fits it best.
HICON IconForSize(const std::vector<TIconImage>& images, int sizeMetric) {
    // The system metric gives the icon's edge length in pixels, used for both width and height.
    const uint32_t size = static_cast<uint32_t>(GetSystemMetrics(sizeMetric));
    const auto image = ChooseIconImage(images, size);
    return image ? IconFromImage(*image, size) : nullptr;
}

void ApplyIcon(const TPayload& payload) {
    const std::vector<TIconImage> images = ReadIconDirectory(payload);
    HICON largeIcon = IconForSize(images, SM_CXICON);
    HICON smallIcon = IconForSize(images, SM_CXSMICON);
    // Both sizes are needed. A half-made pair is destroyed before the throw so no handle leaks,
    // and on success the application owns both icons.
    if (!largeIcon || !smallIcon) {
        if (largeIcon) DestroyIcon(largeIcon);
        if (smallIcon) DestroyIcon(smallIcon);
        throw std::runtime_error("Invalid icon in the icon block");
    }
    Application().SetIcon(largeIcon, smallIcon);
}

TCreateResult WriteNewFile(const std::string& path, const TPayload& payload) {
    // CREATE_NEW never overwrites. An existing name reports Exists, separately from other
    // failures, so the caller can tell a taken name from a failed write.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? TCreateResult::Exists
                                                                            : TCreateResult::Failed;
    }
    DWORD written = 0;
    const bool complete = WriteFile(file, payload.data(), static_cast<DWORD>(payload.size()), &written, nullptr) &&
                          written == payload.size();
    CloseHandle(file);
    if (complete) return TCreateResult::Created;
    // A partly written file is removed so it is not left beside the executable.
    DeleteFileA(path.c_str());
    return TCreateResult::Failed;
}

// The platform loads cursors only from files: the payload goes through a file of
// our own beside the executable, deleted as soon as the cursor is loaded.
void ApplyCursor(const TPayload& payload) {
    const auto path = CreateCursorFile(FolderOf(Application().ExeName()),
                                       [&](const std::string& candidate) { return WriteNewFile(candidate, payload); });
    // Without a file name no cursor is set, and start-up goes on.
    if (!path) return;
    HCURSOR cursor = LoadCursorFromFileA(path->c_str());
    // The file is deleted whether or not the load worked.
    DeleteFileA(path->c_str());
    // Slot 1 takes ownership, and the application destroys the cursor at exit.
    if (cursor) Application().SetCursor(1, cursor);
}

void ApplyRuntimeCode(const TPayload& payload) {
    TPayload image;
    std::string error;
    if (!InflateRuntimeCode(payload, image, error)) throw std::runtime_error(error);
    runtime::InstallFromImage(image);
}

TChainOutcome ApplyRuntimeWarning(const TPayload& payload) {
    // If any runtime version is registered, the warning is skipped.
    if (runtime::InstalledVersion() != 0) return TChainOutcome::Continue;
    std::string& text = ProjectorState().warningText;
    text.assign(payload.begin(), payload.end());
    ShowMessageBox(Application().Handle(), text, "Warning!", MB_OK | MB_ICONWARNING);
    return TChainOutcome::EndStartup;
}

void ApplySplash(const TPayload& payload, TStartupObjects& objects) {
    TRgbImage picture;
    std::string error;
    if (!DecodeJpeg(payload, picture, error)) throw std::runtime_error("JPEG error in the splash block: " + error);
    auto splash = std::make_unique<player::TfrmSplash>(Application().Handle());
    splash->SetPicture(picture);
    splash->Show();
    splash->Repaint();
    objects.splash = std::move(splash);
    // Pumps waiting messages so the splash appears before the remaining blocks are read.
    Application().ProcessMessages();
}

void ApplyExtraRecord(const TPayload& payload) {
    auto& record = ProjectorState().extraRecord;
    // A short payload fills only the front of the record, leaving the rest as it was. A long
    // payload is cut to the record's size.
    std::copy_n(payload.begin(), std::min(payload.size(), record.size()), record.begin());
}

TChainOutcome ApplyBlock(uint32_t type, const TPayload& payload, TStartupObjects& objects) {
    switch (type) {
        case btSettings: ProjectorState().settings = SettingsRecordFromPayload(payload.data(), payload.size()); break;
        case btIcon: ApplyIcon(payload); break;
        case btCursor: ApplyCursor(payload); break;
        case btRuntimeCode: ApplyRuntimeCode(payload); break;
        case btRuntimeWarning: return ApplyRuntimeWarning(payload);
        case btSplash: ApplySplash(payload, objects); break;
        case btExtraRecord: ApplyExtraRecord(payload); break;
        // Unknown block types are skipped, so the chain goes on past them.
        default: break;
    }
    return TChainOutcome::Continue;
}

// A block whose payload or result does not fit in memory ends the start-up with a
// sentence naming it, not with the allocator's own name for the failure.
TChainOutcome ReadAndApplyBlock(TFileSource& file, const TBlockRef& block, const std::wstring& exePath,
                                TStartupObjects& objects) {
    // The name is computed before the try so the bad_alloc handler can still name the block.
    const std::string name = BlockTypeName(block.type);
    try {
        TPayload payload;
        if (!ReadRegion(file, block.payload, payload))
            throw std::runtime_error("Cannot read the " + name + " block of \"" + Narrow(exePath) + "\"");
        return ApplyBlock(block.type, payload, objects);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Not enough memory for the " + name + " block of \"" + Narrow(exePath) + "\"");
    }
}

}  // namespace

TChainOutcome ReadBlockChain(const std::wstring& exePath, TStartupObjects& objects) {
    TFileSource file(exePath);
    // Blocks are applied in the order listed. An exception from any block stops the chain and
    // reaches the caller.
    for (const TBlockRef& block : ListBlocks(file)) {
        if (ReadAndApplyBlock(file, block, exePath, objects) == TChainOutcome::EndStartup) return TChainOutcome::EndStartup;
    }
    return TChainOutcome::Continue;
}

}  // namespace app
