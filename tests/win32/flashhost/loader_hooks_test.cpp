// The Windows loader maps the fixture module; its calls to the seven hooked imports behave as the
// host intends.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flashhost/ComPtr.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "tests/flashhost/ImageFixtures.h"
#include "tests/win32/flashhost/FixtureModule.h"

namespace {

// The seven imports the loader is expected to send to host hooks; the provider tests check the
// same seven names in their own list, so the two lists have to change together.
const char* const kHookedImports[] = {"CreateURLMoniker", "CreateFileA", "RegisterClassExA", "CreateWindowExA",
                                      "LoadCursorA",      "LoadMenuA",   "waveOutWrite"};

// The fixture module is mapped once for the whole suite and shared through the static pointer, so
// state left by one test, such as registered classes or the sound switch, is visible to the tests
// after it.
class MappedFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto bytes = fixtures::LoaderFixtureBytes();
        // A failed assertion here returns from this function before the allocation, which leaves
        // the shared pointer null.
        ASSERT_FALSE(bytes.empty()) << "loader fixture module not built";
        fixture = new fixtures::TMappedFixture(bytes);
    }
    static void TearDownTestSuite() {
        delete fixture;
        // Reset after deletion so the static never points at a freed fixture between suite runs.
        fixture = nullptr;
    }
    // The wave test switches sound off and never switches it back, so this is what keeps later
    // tests from running muted.
    void TearDown() override { SetSoundEnabled(true); }

    static HINSTANCE HostInstance() {
        HMODULE module = nullptr;
        // Finds the module holding SetSoundEnabled, which is the host's own module. The
        // unchanged-refcount flag means there is no reference to release. The return value is
        // ignored, so on failure the result is null.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&SetSoundEnabled), &module);
        return module;
    }

    static inline fixtures::TMappedFixture* fixture = nullptr;
};

// kGreetingAddress is a pointer stored in the image's data. It can only equal the runtime address
// of kGreeting if the loader patched it for where the image actually landed.
TEST_F(MappedFixture, RunsRelocatedWithItsOwnImageAsModuleHandle) {
    const auto* greeting = fixture->Export<const char*>("kGreeting");
    const auto* greetingAddress = fixture->Export<const char* const*>("kGreetingAddress");
    ASSERT_TRUE(greeting && greetingAddress);
    EXPECT_EQ(*greetingAddress, greeting);
    EXPECT_STREQ(greeting, "loader fixture");
    // The mapped image base serves as the fixture's module handle; the cursor and menu tests below
    // pass this handle to find resources in the image.
    EXPECT_EQ(fixture->Module(), reinterpret_cast<HINSTANCE>(fixture->loader.Image()));
    EXPECT_EQ(fixture->loader.ImageVersion(), pe::PackVersion(8u << 16, (42u << 16) | 7));
}

TEST_F(MappedFixture, BindsTheSevenImportsToTheHooksAndTheRestToTheSystem) {
    for (const char* name : kHookedImports) {
        // Checking for a non-null hook first keeps a null bound address from matching a null hook.
        ASSERT_NE(TFlashOCXLoader::HookFor(name), nullptr) << name;
        EXPECT_EQ(fixture->loader.BoundAddress(name), TFlashOCXLoader::HookFor(name)) << name;
    }
    // An import the loader does not hook must resolve to the system's own export.
    const FARPROC system = GetProcAddress(GetModuleHandleA("user32.dll"), "DefWindowProcA");
    EXPECT_EQ(fixture->loader.BoundAddress("DefWindowProcA"), reinterpret_cast<void*>(system));
}

TEST_F(MappedFixture, WindowClassesAreRegisteredUnderThePrivateName) {
    const std::string privateName = TFlashOCXLoader::PrivateClassName();
    // The private name is the prefix followed by the host instance in decimal; for example, a host
    // instance of 0x140000000 gives the suffix "5368709120".
    EXPECT_EQ(privateName, "FlashPlayerControl_" + std::to_string(reinterpret_cast<uintptr_t>(HostInstance())));
    // The RegisterClassExA hook registers the class under the private name and the host instance,
    // not under the requested name and the fixture module, as the two lookups below check.
    ASSERT_NE(fixture->RegisterWindowClass("FixtureWindow"), 0);
    WNDCLASSEXA found = {};
    found.cbSize = sizeof found;
    EXPECT_TRUE(GetClassInfoExA(HostInstance(), privateName.c_str(), &found));
    EXPECT_FALSE(GetClassInfoExA(fixture->Module(), "FixtureWindow", &found));
    // The map is queried in lower case and the window below is opened in upper case, so class
    // names are matched regardless of case.
    EXPECT_EQ(WindowClassMap().Find("fixturewindow"), privateName);
    // Registering again replaces the class rather than failing on the existing name.
    EXPECT_NE(fixture->RegisterWindowClass("FixtureWindow"), 0);

    const HWND window = fixture->OpenWindow("FIXTUREWINDOW");
    ASSERT_NE(window, nullptr);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_EQ(className, privateName);
    // Windows made through the CreateWindowExA hook belong to the host instance, not to the mapped
    // image.
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), HostInstance());
    DestroyWindow(window);

    // An atom passes through unmapped: the system answers for an atom no class has.
    EXPECT_EQ(fixture->OpenWindow(MAKEINTRESOURCEA(0xC1FF)), nullptr);
}

// Unlike menus, a missing cursor yields the system arrow rather than null.
TEST_F(MappedFixture, CursorsComeFromTheImageAndMissingOnesAreTheArrow) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR cursor = fixture->Cursor(fixture->Module(), MAKEINTRESOURCEA(101));
    ASSERT_NE(cursor, nullptr);
    EXPECT_NE(cursor, arrow);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_EQ(info.xHotspot, 16u);  // the hotspot stored in the fixture's cursor
    EXPECT_EQ(info.yHotspot, 16u);
    // GetIconInfo hands back bitmaps the caller owns, so both are deleted.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DestroyCursor(cursor);

    // Both an id the image lacks and a string name end up as the arrow.
    EXPECT_EQ(fixture->Cursor(fixture->Module(), MAKEINTRESOURCEA(999)), arrow);
    EXPECT_EQ(fixture->Cursor(fixture->Module(), "NAMED"), arrow);
    // With a null instance the request passes straight to the system cursors.
    EXPECT_EQ(fixture->Cursor(nullptr, IDC_IBEAM), LoadCursorA(nullptr, IDC_IBEAM));
}

TEST_F(MappedFixture, MenusComeFromTheImage) {
    const HMENU menu = fixture->Menu(fixture->Module(), MAKEINTRESOURCEA(201));
    ASSERT_NE(menu, nullptr);
    // Resource 201 holds one popup with three items, and command 302 is "&Quit".
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    const HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    char text[32] = {};
    GetMenuStringA(popup, 302, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Quit");
    DestroyMenu(menu);

    const HMENU extended = fixture->Menu(fixture->Module(), MAKEINTRESOURCEA(202));
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(extended, 0)), 1);
    DestroyMenu(extended);

    // A menu the image lacks gives null, with no fallback.
    EXPECT_EQ(fixture->Menu(fixture->Module(), MAKEINTRESOURCEA(999)), nullptr);
}

TEST_F(MappedFixture, WaveOutWriteSilencesBuffersOnlyWhileSoundIsOff) {
    // The nonzero fill makes it visible whether the hook zeroed the buffer.
    std::vector<char> samples(256, 0x55);
    WAVEHDR header = {};
    header.lpData = samples.data();
    header.dwBufferLength = DWORD(samples.size());

    SetSoundEnabled(true);
    fixture->WriteWave(nullptr, &header, sizeof header);  // no device: the system refuses, data untouched
    EXPECT_EQ(samples.front(), 0x55);
    SetSoundEnabled(false);
    EXPECT_FALSE(GetSoundEnabled());
    // With sound off, the hook zeroes the whole buffer even though there is no device to receive
    // it.
    fixture->WriteWave(nullptr, &header, sizeof header);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), std::ptrdiff_t(samples.size()));

    // A header with no data and a null header must both return without touching memory; their
    // results are not checked.
    WAVEHDR empty = {};
    fixture->WriteWave(nullptr, &empty, sizeof empty);
    fixture->WriteWave(nullptr, nullptr, 0);
}

TEST_F(MappedFixture, MutedBuffersReachTheAudioDeviceAsZeros) {
    // The fields are PCM, mono, 8000 Hz, 16000 bytes per second, a block of 2 and 16 bits, so the
    // 1600-byte buffer below lasts 0.1 s (800 samples).
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        GTEST_SKIP() << "no audio device";
    std::vector<char> samples(1600, 0x33);
    WAVEHDR header = {};
    header.lpData = samples.data();
    header.dwBufferLength = DWORD(samples.size());
    ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    SetSoundEnabled(false);
    EXPECT_EQ(fixture->WriteWave(device, &header, sizeof header), MMSYSERR_NOERROR);  // it keeps playing
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), std::ptrdiff_t(samples.size()));
    // Polls for at most 200 × 10 ms = 2 s for the device to mark the zeroed buffer as played.
    for (int i = 0; i < 200 && !(header.dwFlags & WHDR_DONE); ++i) Sleep(10);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    // The reset comes before the unprepare, because a header still queued on the device cannot be
    // unprepared.
    waveOutReset(device);
    waveOutUnprepareHeader(device, &header, sizeof header);
    waveOutClose(device);
}

TEST_F(MappedFixture, FileAndUrlRequestsReachTheSystem) {
    // The CreateFileA hook passes the open through to the system, so the fixture's own file on
    // disk opens.
    const HANDLE file = fixture->OpenFile(fixtures::LoaderFixtureWindowsPath().c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(fixture->OpenFile("Z:\\no\\such\\file.swf"), INVALID_HANDLE_VALUE);

    ComPtr<IMoniker> moniker;
    // PutVoid yields void**, which is cast to the IMoniker** that the CreateURLMoniker hook fills.
    EXPECT_EQ(fixture->MakeMoniker(L"http://127.0.0.1/movie.swf", reinterpret_cast<IMoniker**>(moniker.PutVoid())),
              S_OK);
    EXPECT_TRUE(moniker);
    // The system's E_POINTER for a null out pointer comes back unchanged through the hook.
    EXPECT_EQ(fixture->MakeMoniker(L"http://127.0.0.1/movie.swf", nullptr), E_POINTER);
}

}  // namespace
