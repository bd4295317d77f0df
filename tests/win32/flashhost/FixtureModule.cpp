/*
 * Maps the fixture image with TFlashOCXLoader and looks up each exported fixture call by name,
 * casting it to the pointer type of its member. It also turns the fixture's path into backslash
 * form.
 */
#include "tests/win32/flashhost/FixtureModule.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flashhost/ImageFixtures.h"

namespace fixtures {

std::string LoaderFixtureWindowsPath() {
    std::string path = LoaderFixturePath();
    // Only the separators change: "Z:/a/b.dll" becomes "Z:\a\b.dll".
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// loader is declared before the pointers, so it is built before any Export call asks it for an
// address.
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
