/*
 * Reads and writes a projector's remembered left and top as two DWORD values under a
 * per-executable key in HKEY_CURRENT_USER. Loading opens the key for querying only; saving creates
 * the key when it is missing.
 */
#include "player/rv_utils.h"

#include <windows.h>

namespace player {

namespace {

int ReadPositionValue(HKEY key, const char* name) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return kNoSavedPosition;
    return static_cast<int>(value);
}

void WritePositionValue(HKEY key, const char* name, int value) {
    // The cast keeps the bit pattern and ReadPositionValue casts it back, so a position of -8 on a
    // monitor left of the primary one returns as -8.
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

}  // namespace

TSavedPosition LoadSavedPosition(const std::string& exePath) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SavedPositionKey(exePath).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    TSavedPosition position{ReadPositionValue(key, kSavedLeftValue), ReadPositionValue(key, kSavedTopValue)};
    RegCloseKey(key);
    return position;
}

void SaveSavedPosition(const std::string& exePath, int left, int top) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SavedPositionKey(exePath).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    WritePositionValue(key, kSavedLeftValue, left);
    WritePositionValue(key, kSavedTopValue, top);
    RegCloseKey(key);
}

}  // namespace player
