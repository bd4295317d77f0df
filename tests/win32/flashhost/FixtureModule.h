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

// Registers a runtime module path (or none) for the runtime's class identifier for the lifetime
// of this object, and puts back what was registered before.
class TRuntimeRegistration {
public:
    explicit TRuntimeRegistration(const std::optional<std::string>& path);
    ~TRuntimeRegistration();
    TRuntimeRegistration(const TRuntimeRegistration&) = delete;
    TRuntimeRegistration& operator=(const TRuntimeRegistration&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace fixtures
