/*
 * Holds the process's one runtime code provider, along with the host objects that hooks share. At
 * module initialisation the provider slot is built. It first creates the shared objects, then a
 * provider that reads the runtime module named in HKEY_CLASSES_ROOT and maps it through
 * TFlashOCXLoader. A provider keeps the module's DllGetClassObject export and makes runtime
 * instances through the class factory it returns. Any exception while a provider is built leaves
 * the base provider in its place, and that one always fails with E_FAIL. InstallRuntimeFromStream
 * replaces the provider with one mapped from bytes the caller passes in.
 */
#include "flashhost/FlashOCXCodeProvider.h"

#include <winver.h>

#include <optional>
#include <string>
#include <vector>

#include "flashhost/ComPtr.h"
#include "flashhost/FlashRuntimeInterface.h"

namespace {

// The default value under this key names the module that serves the runtime's class in process.
constexpr char kRuntimeServerKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";
// A value longer than this many bytes makes the query fail, which yields no path.
constexpr DWORD kMaxPathBytes = MAX_PATH;

class TRegistryKey {
public:
    explicit TRegistryKey(HKEY key) : key_(key) {}
    ~TRegistryKey() { RegCloseKey(key_); }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_;
};

class TFileHandle {
public:
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null.
    ~TFileHandle() {
        if (IsOpen()) CloseHandle(handle_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// The module path registered for the runtime's class; nothing when the key, the value or a
// string fitting the path buffer is missing.
std::optional<std::string> InstalledRuntimePath() {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kRuntimeServerKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const TRegistryKey key(opened);
    char path[kMaxPathBytes + 1] = {};  // one byte more than is read, so the path is always terminated
    DWORD type = 0;
    DWORD size = kMaxPathBytes;
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || path[0] == '\0') return std::nullopt;
    return std::string(path);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    const TFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // The size cap rejects large files before the whole file is allocated.
    if (!file.IsOpen() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > pe::kMaxImageSize) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    for (size_t done = 0; done < bytes.size();) {
        DWORD read = 0;
        // A read of 0 bytes before the end means the file shrank, so no zero-padded buffer is
        // returned.
        if (!ReadFile(file.Get(), bytes.data() + done, DWORD(bytes.size() - done), &read, nullptr) || read == 0)
            return std::nullopt;
        done += read;
    }
    return bytes;
}

// Hooks may run while the provider maps the runtime (its entry point may register window
// classes), so these exist before any provider does and outlive it.
struct TSharedHostObjects {
    TMapString2String windowClassMap;
    TSoundSwitch soundSwitch;
};

// TProviderSlot's constructor calls this first, so by the rule of reverse destruction these
// objects outlive the provider.
TSharedHostObjects& Shared() {
    static TSharedHostObjects objects;
    return objects;
}

// Any exception from make becomes the base provider, whose instances cannot be created.
template <typename Make>
std::unique_ptr<TFlashOCXCodeProvider> MakeProvider(Make make) {
    try {
        return make();
    } catch (...) {
        return std::make_unique<TFlashOCXCodeProvider>();
    }
}

struct TProviderSlot {
    TProviderSlot() {
        Shared();
        provider = MakeProvider([] { return std::make_unique<TFlashOCXCodeProviderBasedOnSystemInstalledOCX>(); });
    }
    std::unique_ptr<TFlashOCXCodeProvider> provider;
};

TProviderSlot& ProviderSlot() {
    static TProviderSlot slot;
    return slot;
}

// Module initialisation creates the process-wide objects before the program's entry runs.
[[maybe_unused]] const bool processWideObjectsCreated = (ProviderSlot(), true);

}  // namespace

// The base provider clears the output, as COM expects on failure, and fails.
HRESULT TFlashOCXCodeProvider::CreateRuntimeInstance(REFIID, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_FAIL;
}

TFlashOCXCodeProviderBasedOnStream::TFlashOCXCodeProviderBasedOnStream(std::span<const uint8_t> moduleBytes) {
    Load(moduleBytes);
}

TFlashOCXCodeProviderBasedOnStream::~TFlashOCXCodeProviderBasedOnStream() = default;

// Version and entry are reset first, and any earlier loader is dropped if the new one throws. A
// failed load therefore leaves version 0 and a provider that fails.
void TFlashOCXCodeProviderBasedOnStream::Load(std::span<const uint8_t> moduleBytes) {
    version_ = 0;
    getClassObject_ = nullptr;
    try {
        loader_ = std::make_unique<TFlashOCXLoader>(moduleBytes);
    } catch (...) {
        loader_.reset();
        return;
    }
    getClassObject_ = reinterpret_cast<TGetClassObject>(loader_->FindExport("DllGetClassObject"));
    // version_ is nonzero only when the image also exports the class-object entry.
    if (getClassObject_) version_ = loader_->ImageVersion();
}

HRESULT TFlashOCXCodeProviderBasedOnStream::CreateRuntimeInstance(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!getClassObject_) return E_FAIL;
    try {
        ComPtr<IClassFactory> factory;
        HRESULT result = getClassObject_(flashrt::kClsidFlashRuntime, IID_IClassFactory, factory.PutVoid());
        if (FAILED(result) || !factory) return E_FAIL;
        result = factory->CreateInstance(nullptr, iid, out);
        // A success that returns no object is reported as E_FAIL.
        if (SUCCEEDED(result) && *out) return result;
        *out = nullptr;
        return FAILED(result) ? result : E_FAIL;
    } catch (...) {
        *out = nullptr;
        return E_FAIL;
    }
}

// When there is no registry path or the file is unreadable, nothing is loaded, so instances fail
// and the version stays 0.
TFlashOCXCodeProviderBasedOnSystemInstalledOCX::TFlashOCXCodeProviderBasedOnSystemInstalledOCX() {
    const auto path = InstalledRuntimePath();
    const auto bytes = path ? ReadWholeFile(*path) : std::nullopt;
    if (bytes) Load(*bytes);
}

TFlashOCXCodeProvider& CodeProvider() { return *ProviderSlot().provider; }

void InstallRuntimeFromStream(std::span<const uint8_t> moduleBytes) {
    std::unique_ptr<TFlashOCXCodeProvider>& current = ProviderSlot().provider;
    // If the new module fails to map, the base provider remains, not the runtime it replaced.
    current.reset();  // unmaps the installed runtime before the new one is mapped
    current = MakeProvider([&] { return std::make_unique<TFlashOCXCodeProviderBasedOnStream>(moduleBytes); });
}

// Reads the product version from the installed file's version resource without mapping the file;
// any failure or exception gives 0.
uint32_t InstalledRuntimeVersion() {
    try {
        const auto path = InstalledRuntimePath();
        if (!path) return 0;
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path->c_str(), &ignored);
        if (size == 0) return 0;
        std::vector<uint8_t> information(size);
        if (!GetFileVersionInfoA(path->c_str(), 0, size, information.data())) return 0;
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(information.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
            length < sizeof *fixed)
            return 0;
        return pe::PackVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    } catch (...) {
        return 0;
    }
}

TMapString2String& WindowClassMap() { return Shared().windowClassMap; }

TContentManager& ContentManager() {
    // Left to the process's end: the runtime may still ask for content while the process winds down.
    static TContentManager* const manager = new TContentManager;
    return *manager;
}

TSoundSwitch& SoundSwitch() { return Shared().soundSwitch; }
void SetSoundEnabled(bool enabled) { SoundSwitch().SetEnabled(enabled); }
bool GetSoundEnabled() { return SoundSwitch().Enabled(); }
