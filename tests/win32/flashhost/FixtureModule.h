// The fixture module mapped by the host's loader, and the calls it exports, each of which makes
// one of the hooked system calls from inside the mapped image.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <urlmon.h>

#include <memory>
#include <optional>
#include <string>

#include "flashhost/FlashOCXLoader.h"
#include "tests/win32/RuntimeRegistration.h"

namespace fixtures {

// The fixture's path as Windows programs write it (drive Z:, backslashes).
std::string LoaderFixtureWindowsPath();

struct TMappedFixture {
    explicit TMappedFixture(std::span<const uint8_t> bytes);
    template <typename F>
    F Export(const char* name) const {
        return reinterpret_cast<F>(loader.FindExport(name));
    }

    TFlashOCXLoader loader;
    HINSTANCE (*Module)();
    ATOM (*RegisterWindowClass)(const char*);
    HWND (*OpenWindow)(const char*);
    HCURSOR (*Cursor)(HINSTANCE, const char*);
    HMENU (*Menu)(HINSTANCE, const char*);
    MMRESULT (*WriteWave)(HWAVEOUT, WAVEHDR*, UINT);
    HANDLE (*OpenFile)(const char*);
    HRESULT (*MakeMoniker)(const wchar_t*, IMoniker**);
};


}  // namespace fixtures
