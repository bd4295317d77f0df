/*
 * Binds the runtime module's imports, by name, to seven replacement functions and keeps the
 * process-wide state they consult. When the loader asks ResolveImport about a named import, the
 * name is looked up in the hook table, and any import not in the table gets nil. The hooks send
 * URL monikers and file opens to the content manager first. They re-register the runtime's window
 * classes under a host-owned name that is recorded in the class map, and translate that name again
 * when a window is created. They read cursors and menus out of the mapped image when given that
 * image's handle, and pass every audio buffer through the sound switch.
 */
#include "flashhost/FlashOCXLoader.h"

#include <mmsystem.h>
#include <urlmon.h>

#include <cstring>

#include "flashhost/FlashOCXCodeProvider.h"

namespace {

constexpr DWORD kCursorFormatVersion = 0x30000;

// Resolves, once and on first call, the module that contains this function: the host, not the
// mapped runtime. It looks the module up from its own code address and leaves the reference count
// unchanged, so nothing has to free it. Window classes are registered and windows are created
// under this instance.
HINSTANCE HostInstance() {
    static const HINSTANCE instance = [] {
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&HostInstance), &module);
        return module;
    }();
    return instance;
}

HCURSOR ArrowCursor() { return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); }

// Rebuilds a cursor the way LoadCursor would from a module image. It finds the group-cursor
// resource by numeric id, checks that its directory is intact, lets the system pick the
// best-fitting entry, and then builds the cursor from that entry's bytes. A string resource name,
// or any missing or malformed piece, gives nil.
HCURSOR CursorFromMappedImage(HMODULE module, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    const auto group = TDLLLoader::FindImageResource(module, pe::kResGroupCursor, LOWORD(name));
    if (!group || !pe::IsIconDirectoryIntact(pe::TCheckedBytes(group->data(), group->size()))) return nullptr;
    const int cursorId = LookupIconIdFromDirectoryEx(group->data(), FALSE, 0, 0, LR_DEFAULTCOLOR);
    // The chosen id must fit the 16-bit resource id that the second lookup takes. Zero or a
    // negative value means no entry was chosen.
    if (cursorId <= 0 || cursorId > 0xFFFF) return nullptr;
    const auto cursor = TDLLLoader::FindImageResource(module, pe::kResCursor, uint16_t(cursorId));
    if (!cursor) return nullptr;
    return reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(cursor->data(), DWORD(cursor->size()), FALSE,
                                                              kCursorFormatVersion, 0, 0, LR_DEFAULTCOLOR));
}

// Follows the same pattern as cursors: only numeric ids are accepted, and the template is checked
// before the system parses it.
HMENU MenuFromMappedImage(HMODULE module, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    const auto menu = TDLLLoader::FindImageResource(module, pe::kResMenu, LOWORD(name));
    if (!menu || !pe::IsMenuTemplateIntact(pe::TCheckedBytes(menu->data(), menu->size()))) return nullptr;
    return LoadMenuIndirectA(menu->data());
}

// The hooks. None lets an exception reach the runtime's frames; each falls back to what the
// system itself would do with the same arguments.

HRESULT WINAPI HookCreateURLMoniker(IMoniker* context, LPCWSTR url, IMoniker** moniker) {
    // A nil out pointer cannot receive anything. Otherwise the out value starts as nil, so a
    // resolver that fails or throws leaves nothing behind.
    if (!moniker) return E_POINTER;
    *moniker = nullptr;
    try {
        return ContentManager().ResolveURL(context, url, moniker);
    } catch (...) {
        *moniker = nullptr;
        return E_FAIL;
    }
}

// The content manager gets the first say on every file the runtime opens. Only an exception falls
// back to the plain system open with the same arguments.
HANDLE WINAPI HookCreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                              DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    try {
        return ContentManager().ResolveFile(fileName, access, shareMode, security, creationDisposition,
                                            flagsAndAttributes, templateFile);
    } catch (...) {
        return CreateFileA(fileName, access, shareMode, security, creationDisposition, flagsAndAttributes,
                           templateFile);
    }
}

// Registers the runtime's class under PrivateClassName() and the host's instance, and records the
// pair (original name, private name) so that HookCreateWindowExA can translate the name later. A
// nil description or an atom class name is passed straight to the system. Any class already
// registered under the private name is unregistered first, so the new registration replaces it
// instead of failing.
ATOM WINAPI HookRegisterClassExA(const WNDCLASSEXA* description) {
    try {
        if (!description || IS_INTRESOURCE(description->lpszClassName)) return RegisterClassExA(description);
        const std::string privateName = TFlashOCXLoader::PrivateClassName();
        // The copy keeps every field of the runtime's description except the instance and the
        // name. It points into privateName, which must outlive the RegisterClassExA call.
        WNDCLASSEXA copy = *description;
        copy.hInstance = HostInstance();
        copy.lpszClassName = privateName.c_str();
        WindowClassMap().Add(description->lpszClassName, privateName);
        UnregisterClassA(privateName.c_str(), HostInstance());
        return RegisterClassExA(&copy);
    } catch (...) {
        return RegisterClassExA(description);
    }
}

HWND WINAPI HookCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                int width, int height, HWND parent, HMENU menu, HINSTANCE, LPVOID parameter) {
    // A name not in the map, an atom, or a failed lookup keeps the class name the runtime gave.
    // The instance argument is always replaced by the host's, which matches the instance the class
    // was registered under.
    std::optional<std::string> privateName;
    try {
        if (!IS_INTRESOURCE(className)) privateName = WindowClassMap().Find(className);
    } catch (...) {
        privateName.reset();
    }
    return CreateWindowExA(exStyle, privateName ? privateName->c_str() : className, windowName, style, x, y, width,
                           height, parent, menu, HostInstance(), parameter);
}

// A nil module, which asks for a predefined system cursor, and any module that is not the mapped
// image go to the system loader. The mapped image's resources are unknown to the system, so they
// are read out of the image instead. Every failure ends in ArrowCursor(), so the runtime never
// receives a nil cursor.
HCURSOR WINAPI HookLoadCursorA(HINSTANCE module, LPCSTR name) {
    HCURSOR cursor = nullptr;
    try {
        if (!module || !TDLLLoader::IsMappedImage(module))
            cursor = LoadCursorA(module, name);
        else
            cursor = CursorFromMappedImage(module, name);
    } catch (...) {
        cursor = nullptr;
    }
    return cursor ? cursor : ArrowCursor();
}

HMENU WINAPI HookLoadMenuA(HINSTANCE module, LPCSTR name) {
    try {
        if (!module || !TDLLLoader::IsMappedImage(module)) return LoadMenuA(module, name);
        return MenuFromMappedImage(module, name);
    } catch (...) {
        return nullptr;
    }
}

// Every buffer the runtime queues passes through the switch, so muting takes effect from the next
// buffer written.
MMRESULT WINAPI HookWaveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT headerSize) {
    try {
        return SoundSwitch().Write(device, header, headerSize);
    } catch (...) {
        return waveOutWrite(device, header, headerSize);
    }
}

struct THook {
    const char* name;
    void* address;
};

// HookFor matches these names exactly and with case. An import name missing from this table gets
// nil.
const THook kHooks[] = {
    {"CreateURLMoniker", reinterpret_cast<void*>(&HookCreateURLMoniker)},
    {"CreateFileA", reinterpret_cast<void*>(&HookCreateFileA)},
    {"RegisterClassExA", reinterpret_cast<void*>(&HookRegisterClassExA)},
    {"CreateWindowExA", reinterpret_cast<void*>(&HookCreateWindowExA)},
    {"LoadCursorA", reinterpret_cast<void*>(&HookLoadCursorA)},
    {"LoadMenuA", reinterpret_cast<void*>(&HookLoadMenuA)},
    {"waveOutWrite", reinterpret_cast<void*>(&HookWaveOutWrite)},
};

}  // namespace

// Appends without checking for an existing key. Find returns the first match, so a later Add with
// the same key is never found.
void TMapString2String::Add(std::string key, std::string value) {
    pairs_.push_back({std::move(key), std::move(value)});
}

// Linear scan that ignores case, as the system does for window class names.
std::optional<std::string> TMapString2String::Find(const char* key) const {
    for (const TStringPair& pair : pairs_)
        if (lstrcmpiA(pair.key.c_str(), key) == 0) return pair.value;
    return std::nullopt;
}

void TSoundSwitch::SetEnabled(bool enabled) {
    const TLock hold(lock_);
    enabled_ = enabled;
}

bool TSoundSwitch::Enabled() {
    const TLock hold(lock_);
    return enabled_;
}

// Silencing overwrites the caller's buffer in place before queuing it. It only happens when the
// header is large enough and has data, and it clears the header's own dwBufferLength bytes.
MMRESULT TSoundSwitch::Write(HWAVEOUT device, WAVEHDR* header, UINT headerSize) {
    const TLock hold(lock_);
    if (!enabled_ && header && headerSize >= sizeof(WAVEHDR) && header->lpData)
        std::memset(header->lpData, 0, header->dwBufferLength);
    return waveOutWrite(device, header, headerSize);
}

TFlashOCXLoader::TFlashOCXLoader(std::span<const uint8_t> moduleBytes) { Map(moduleBytes); }

void* TFlashOCXLoader::HookFor(std::string_view importName) {
    for (const THook& hook : kHooks)
        if (importName == hook.name) return hook.address;
    return nullptr;
}

std::string TFlashOCXLoader::PrivateClassName() {
    // The host module's own address: fixed for the module and distinct from any other module.
    return "FlashPlayerControl_" + std::to_string(reinterpret_cast<uintptr_t>(HostInstance()));
}

// Only imports requested by name can be hooked. Imports by ordinal get nil, and so do names that
// HookFor does not know.
void* TFlashOCXLoader::ResolveImport(const pe::TImportRequest& request) {
    return request.ByName() ? HookFor(request.name) : nullptr;
}
