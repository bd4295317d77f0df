#include "tests/win32/flashhost/FixtureModule.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flashhost/ImageFixtures.h"

namespace fixtures {

namespace {

constexpr char kServerKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";

std::optional<std::string> RegisteredServer() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    char value[1024] = {};
    DWORD size = sizeof value - 1;
    const bool read = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? std::optional<std::string>(value) : std::nullopt;
}

void SetRegisteredServer(const std::optional<std::string>& path) {
    if (!path) {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kServerKey);
        return;
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()), DWORD(path->size() + 1));
    RegCloseKey(key);
}

}  // namespace

TRuntimeRegistration::TRuntimeRegistration(const std::optional<std::string>& path) : previous_(RegisteredServer()) {
    SetRegisteredServer(path);
}

TRuntimeRegistration::~TRuntimeRegistration() { SetRegisteredServer(previous_); }

std::string LoaderFixtureWindowsPath() {
    std::string path = LoaderFixturePath();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TMappedFixture::TMappedFixture(std::span<const uint8_t> bytes)
    : loader(bytes),
      Module(Export<decltype(Module)>("FixtureModule")),
      RegisterWindowClass(Export<decltype(RegisterWindowClass)>("FixtureRegisterClass")),
      OpenWindow(Export<decltype(OpenWindow)>("FixtureCreateWindow")),
      Cursor(Export<decltype(Cursor)>("FixtureLoadCursor")),
      Menu(Export<decltype(Menu)>("FixtureLoadMenu")),
      WriteWave(Export<decltype(WriteWave)>("FixtureWaveOutWrite")),
      OpenFile(Export<decltype(OpenFile)>("FixtureCreateFile")),
      MakeMoniker(Export<decltype(MakeMoniker)>("FixtureCreateURLMoniker")) {}

}  // namespace fixtures
