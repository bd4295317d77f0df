/*
 * Reads, writes or deletes the default value of one InprocServer32 key under HKEY_CLASSES_ROOT,
 * and ties that value to the lifetime of a TRuntimeRegistration. Each constructor first stores the
 * current value in previous_. The destructor writes previous_ back, or deletes the key when there
 * was no value.
 */
#include "tests/win32/RuntimeRegistration.h"

#include <windows.h>

namespace fixtures {

namespace {

constexpr char kServerKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";

std::optional<std::string> RegisteredServer() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    char value[1024] = {};
    // One byte is held back so that the zero-filled buffer still ends in a terminator when the
    // stored data has none.
    DWORD size = sizeof value - 1;
    const bool read = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // A missing key or an unreadable value gives nullopt, and restoring nullopt deletes the key.
    return read ? std::optional<std::string>(value) : std::nullopt;
}

// Destructors call this too, so it reports nothing; a test that needs the state checks it.
void SetRegisteredServer(const std::optional<std::string>& path) {
    if (!path) {
        // No path means no registration, so the whole key is removed rather than just its value.
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kServerKey);
        return;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The size counts the terminating null, as REG_SZ data includes it.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()), DWORD(path->size() + 1));
    RegCloseKey(key);
}

}  // namespace

TRuntimeRegistration::TRuntimeRegistration() : previous_(RegisteredServer()) {}

// previous_ is read before the new path is written, so the destructor restores the value from
// before this object.
TRuntimeRegistration::TRuntimeRegistration(const std::optional<std::string>& path) : previous_(RegisteredServer()) {
    SetRegisteredServer(path);
}

TRuntimeRegistration::~TRuntimeRegistration() { SetRegisteredServer(previous_); }

}  // namespace fixtures
