// Runtime code providers over module bytes and over the registered runtime, and what damaged
// modules leave them with.
#include <gtest/gtest.h>

#include <ole2.h>

#include <cstring>

#include <algorithm>
#include <optional>
#include <span>
#include <sstream>
#include <string>

#include "app/BlockChain.h"
#include "app/RuntimeCode.h"
#include "flashhost/ComPtr.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "tests/flashhost/ImageFixtures.h"
#include "tests/win32/flashhost/FixtureModule.h"
#include "tests/win32/flashhost/TestContainer.h"
#include "tools/mkprojector/MkProjector.h"

#if __has_include("flashhost/FlashRuntimeInterface.h")
#include "flashhost/FlashRuntimeInterface.h"
#endif

namespace {

// The packed version the fixture image carries, the same value the loader test expects from
// ImageVersion.
const uint32_t kFixtureVersion = pe::PackVersion(8u << 16, (42u << 16) | 7);

// Asks the provider for an object; the fixture's factory makes objects that answer only IUnknown.
void ExpectWorkingInstances(TFlashOCXCodeProvider& provider, REFIID iid = IID_IUnknown) {
    // The object is released when this returns, which the live-object count in the stream test
    // relies on.
    ComPtr<IUnknown> object;
    EXPECT_EQ(provider.CreateRuntimeInstance(iid, object.PutVoid()), S_OK);
    EXPECT_TRUE(object);
    // A null out pointer must be refused before anything is created.
    EXPECT_EQ(provider.CreateRuntimeInstance(iid, nullptr), E_POINTER);
}

// The factory's own failure comes back, and the out pointer stays nil.
void ExpectFactoryRefusal(TFlashOCXCodeProvider& provider) {
    // The out pointer starts non-null so the test can see that the provider actually cleared it.
    void* unsupported = reinterpret_cast<void*>(1);
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IOleObject, &unsupported), E_NOINTERFACE);
    EXPECT_EQ(unsupported, nullptr);
}

// Expected when there is no mapped runtime or no class object: E_FAIL and a cleared out pointer.
void ExpectNoInstances(TFlashOCXCodeProvider& provider) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IUnknown, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
}

class Providers : public ::testing::Test {
protected:
    void SetUp() override {
        // Read afresh for each test, so a test may modify its copy.
        bytes = fixtures::LoaderFixtureBytes();
        ASSERT_FALSE(bytes.empty()) << "loader fixture module not built";
    }
    std::vector<uint8_t> bytes;
};

TEST_F(Providers, StreamProviderMakesInstancesAndReportsTheImageVersion) {
    TFlashOCXCodeProviderBasedOnStream provider(bytes);
    ASSERT_NE(provider.Loader(), nullptr);
    EXPECT_EQ(provider.RuntimeVersion(), kFixtureVersion);
    ExpectWorkingInstances(provider);
    ExpectFactoryRefusal(provider);
    // The fixture exports a counter of its live objects, reached through the loader's export
    // lookup.
    const auto liveObjects = reinterpret_cast<LONG (*)()>(provider.Loader()->FindExport("FixtureLiveObjects"));
    ASSERT_NE(liveObjects, nullptr);
    EXPECT_EQ(liveObjects(), 0);  // every object made, or refused, is gone again
}

TEST_F(Providers, InstallRuntimeFromStreamReplacesTheCurrentProvider) {
    {
        std::vector<uint8_t> copy = bytes;
        InstallRuntimeFromStream(copy);
    }  // the provider keeps its own copy
    EXPECT_EQ(CodeProvider().RuntimeVersion(), kFixtureVersion);
    ExpectWorkingInstances(CodeProvider());

    // Installing empty bytes replaces the global provider with one that reports version 0 and
    // creates nothing, leaving the shared provider empty for later tests.
    InstallRuntimeFromStream({});
    EXPECT_EQ(CodeProvider().RuntimeVersion(), 0u);
    ExpectNoInstances(CodeProvider());
}

TEST_F(Providers, InstalledProviderFollowsTheRegistration) {
    const std::string fixture = fixtures::LoaderFixtureWindowsPath();
    {
        // Scoped so that this registration ends before the cases where the runtime is absent.
        fixtures::TRuntimeRegistration registration(fixture);
        EXPECT_EQ(InstalledRuntimeVersion(), kFixtureVersion);
        TFlashOCXCodeProviderBasedOnSystemInstalledOCX provider;
        EXPECT_EQ(provider.RuntimeVersion(), kFixtureVersion);
        ExpectWorkingInstances(provider);
    }
    // Each way the registration can fail to name a loadable module. The long path adds 300
    // characters, which pushes it past MAX_PATH (260).
    const struct {
        const char* name;
        std::optional<std::string> path;
    } absent[] = {
        {"no registration", std::nullopt},
        {"missing module file", std::string("Z:\\no\\such\\runtime.ocx")},
        {"path longer than the path buffer", fixture + std::string(300, 'x')},
        {"empty path", std::string()},
    };
    for (const auto& c : absent) {
        SCOPED_TRACE(c.name);
        fixtures::TRuntimeRegistration registration(c.path);
        EXPECT_EQ(InstalledRuntimeVersion(), 0u);
        TFlashOCXCodeProviderBasedOnSystemInstalledOCX provider;
        EXPECT_EQ(provider.Loader(), nullptr);
        EXPECT_EQ(provider.RuntimeVersion(), 0u);
        // None of these may produce a loader, a version or an object.
        ExpectNoInstances(provider);
    }
}

// Applies each damage to a fresh copy of the intact module, and the expected outcome decides what
// the provider may still offer. If mapping fails, there is no loader; if there is no class object,
// there is a loader but no objects; if there is no version, the version is 0 but objects are still
// made. The iid lets the same check run with IUnknown for the fixture and IOleObject for the
// runtime.
void ExpectDamagedModulesFailCleanly(const std::vector<uint8_t>& intact, REFIID iid) {
    for (const fixtures::TDamage& damage : fixtures::DamagedImages()) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> damaged = intact;
        damage.apply(damaged);
        TFlashOCXCodeProviderBasedOnStream provider(damaged);
        switch (damage.outcome) {
            case fixtures::TOutcome::kMappingFails:
                EXPECT_EQ(provider.Loader(), nullptr);
                ExpectNoInstances(provider);
                break;
            case fixtures::TOutcome::kNoClassObject:
                EXPECT_NE(provider.Loader(), nullptr);
                ExpectNoInstances(provider);
                break;
            case fixtures::TOutcome::kNoVersion:
                EXPECT_EQ(provider.RuntimeVersion(), 0u);
                ExpectWorkingInstances(provider, iid);
                break;
        }
    }
}

TEST_F(Providers, DamagedModulesLeaveTheProviderWithoutWhatTheyBroke) {
    ExpectDamagedModulesFailCleanly(bytes, IID_IUnknown);
}

// The reference runtime, once it is built in this tree, is mapped the same way.
class ReferenceRuntime : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef RUNTIME_DLL
        // The path is fixed at build time with forward slashes and converted here for the Windows
        // file functions.
        path = RUNTIME_DLL;
        std::replace(path.begin(), path.end(), '/', '\\');
        bytes = fixtures::ReadFileBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
#else
        GTEST_SKIP() << "the reference runtime is not part of this build";
#endif
    }
    std::string path;
    std::vector<uint8_t> bytes;
};

TEST_F(ReferenceRuntime, EveryHookedImportIsBoundToItsHook) {
    // Mapped directly through the loader, without a provider.
    const TFlashOCXLoader loader(bytes);
    for (const char* name : {"CreateURLMoniker", "CreateFileA", "RegisterClassExA", "CreateWindowExA", "LoadCursorA",
                             "LoadMenuA", "waveOutWrite"}) {
        ASSERT_NE(TFlashOCXLoader::HookFor(name), nullptr) << name;
        EXPECT_EQ(loader.BoundAddress(name), TFlashOCXLoader::HookFor(name)) << name;
    }
}

TEST_F(ReferenceRuntime, RegisteredAndStreamProvidersMakeOleObjects) {
    TFlashOCXCodeProviderBasedOnStream fromBytes(bytes);
    // Only the top byte of the packed version is checked.
    EXPECT_EQ(fromBytes.RuntimeVersion() >> 24, 8u);
    ExpectWorkingInstances(fromBytes, IID_IOleObject);

    fixtures::TRuntimeRegistration registration(path);
    // The registered module and the stream copy must report the same version.
    EXPECT_EQ(InstalledRuntimeVersion(), fromBytes.RuntimeVersion());
    TFlashOCXCodeProviderBasedOnSystemInstalledOCX installed;
    EXPECT_EQ(installed.RuntimeVersion(), fromBytes.RuntimeVersion());
    ExpectWorkingInstances(installed, IID_IOleObject);
}

// A runtime object of the provider, in-place active in a window of its own.
class TActiveRuntime {
public:
    // Builds a 320×240 popup parent, creates an IOleObject, attaches the container and activates
    // it in place. Each step runs only if the one before succeeded, so any failure leaves Window()
    // null, and tests assert on that.
    explicit TActiveRuntime(TFlashOCXCodeProvider& provider)
        : parent_(CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr)),
          container_(parent_) {
        RECT area = {0, 0, 320, 240};
        if (parent_ && provider.CreateRuntimeInstance(IID_IOleObject, object_.PutVoid()) == S_OK &&
            object_->SetClientSite(&container_) == S_OK &&
            object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container_, 0, parent_, &area) == S_OK)
            window_ = FindWindowExA(parent_, nullptr, nullptr, nullptr);
    }
    ~TActiveRuntime() {
        // Tears the object down in a fixed order: close it, detach the site, release it, and only
        // then destroy the parent window it lives in.
        if (object_) {
            object_->Close(OLECLOSE_NOSAVE);
            object_->SetClientSite(nullptr);
            object_.Reset();
        }
        if (parent_) DestroyWindow(parent_);
    }
    HWND Window() const { return window_; }
    IOleObject* Object() const { return object_.Get(); }

private:
    // parent_ is declared before container_, so it is created first and the container is
    // constructed with a real window.
    HWND parent_;
    fixtures::TTestContainer container_;
    ComPtr<IOleObject> object_;
    HWND window_ = nullptr;
};

// A file in the temporary folder, removed again when the test ends.
class TTemporaryFile {
public:
    // Only builds the path; the file does not exist until Write is called.
    explicit TTemporaryFile(const char* name) {
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        path_ = std::string(folder) + name;
    }
    // Deletes the file whether or not it was written; the result is ignored.
    ~TTemporaryFile() { DeleteFileA(path_.c_str()); }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    const std::string& Path() const { return path_; }
    bool Write(std::span<const uint8_t> bytes) const {
        // CREATE_ALWAYS truncates any file left over from an earlier run.
        const HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        // Counts as success only if every byte was written.
        const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
        CloseHandle(file);
        return ok;
    }

private:
    std::string path_;
};

// The runtime code block as the conversion tool writes it, read back as the projector does.
std::vector<uint8_t> RuntimeCodeOfAProjectorMadeWith(const std::string& runtimePath) {
    // All three files are deleted when this function returns, so the projector is read back before
    // that.
    const TTemporaryFile player("runtime-code-player.exe"), movie("runtime-code-movie.swf"),
        projector("runtime-code-projector.exe");
    // Any bytes serve as the player template; the movie is an empty SWF 8 of one frame.
    const std::vector<uint8_t> emptyMovie = {'F', 'W', 'S', 8, 17, 0, 0, 0, 0x00, 0, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    if (!player.Write(std::vector<uint8_t>{'M', 'Z'}) || !movie.Write(emptyMovie)) return {};
    const char* argv[] = {"mkprojector", "build", "--template", player.Path().c_str(), "--movie", movie.Path().c_str(),
                          "--runtime", runtimePath.c_str(), "-o", projector.Path().c_str()};
    std::ostringstream out, err;
    // The conversion tool runs in this process; its error output goes into the failure message.
    if (mkprojector::Run(int(std::size(argv)), argv, out, err) != 0) {
        ADD_FAILURE() << err.str();
        return {};
    }
    const std::vector<uint8_t> file = fixtures::ReadFileBytes(projector.Path());
    app::TMemorySource source(file);
    // The first runtime code block decides the result. If reading or inflating it fails, the
    // failure is recorded and whatever image holds is returned, which the caller's equality check
    // then compares.
    for (const app::TBlockRef& block : app::ListBlocks(source)) {
        std::vector<uint8_t> compressed, image;
        std::string error;
        if (block.type != app::btRuntimeCode) continue;
        if (!app::ReadRegion(source, block.payload, compressed) ||
            !app::InflateRuntimeCode(compressed, image, error))
            ADD_FAILURE() << "runtime code block: " << error;
        return image;
    }
    ADD_FAILURE() << "the projector has no runtime code block";
    return {};
}

TEST_F(ReferenceRuntime, RuntimeCodeBlockOfAProjectorInstallsAWorkingRuntime) {
    const std::vector<uint8_t> image = RuntimeCodeOfAProjectorMadeWith(path);
    // The block must round-trip to exactly the module's bytes.
    ASSERT_EQ(image, bytes);
    // The expected version comes from a temporary provider over the same bytes.
    const uint32_t version = TFlashOCXCodeProviderBasedOnStream(bytes).RuntimeVersion();
    InstallRuntimeFromStream(image);
    EXPECT_EQ(CodeProvider().RuntimeVersion(), version);
    ExpectWorkingInstances(CodeProvider(), IID_IOleObject);
    {
        const TActiveRuntime runtime(CodeProvider());
        EXPECT_NE(runtime.Window(), nullptr);
    }
    // Restores an empty global provider so later tests do not see this runtime.
    InstallRuntimeFromStream({});
}

// Resource ids of the reference runtime's cursor and context menu.
constexpr uint16_t kRuntimeCursor = 101;
constexpr uint16_t kRuntimeMenu = 201;

TEST_F(ReferenceRuntime, ActivatedObjectUsesThePrivateClassAndTheImagesResources) {
    TFlashOCXCodeProviderBasedOnStream provider(bytes);
    {
        const TActiveRuntime runtime(provider);
        ASSERT_NE(runtime.Window(), nullptr);
        char className[64] = {};
        GetClassNameA(runtime.Window(), className, sizeof className);
        // The runtime's own window class is registered under the private name, not its own.
        EXPECT_EQ(className, TFlashOCXLoader::PrivateClassName());
        // The class cursor the runtime loaded is its own, made from the mapped image.
        const auto classCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(runtime.Window(), GCLP_HCURSOR));
        EXPECT_NE(classCursor, nullptr);
        EXPECT_NE(classCursor, LoadCursorA(nullptr, IDC_ARROW));
    }

    // The runtime's own calls go through its import address table: the same hooks, its module handle.
    const TFlashOCXLoader& loader = *provider.Loader();
    // BoundAddress gives the import address table entries, so calling these is what the runtime's
    // own calls reach.
    const auto loadCursor = reinterpret_cast<HCURSOR(WINAPI*)(HINSTANCE, LPCSTR)>(loader.BoundAddress("LoadCursorA"));
    const auto loadMenu = reinterpret_cast<HMENU(WINAPI*)(HINSTANCE, LPCSTR)>(loader.BoundAddress("LoadMenuA"));
    const auto module = reinterpret_cast<HINSTANCE>(loader.Image());
    // An id the runtime lacks falls back to the arrow, as it does for the fixture.
    EXPECT_EQ(loadCursor(module, MAKEINTRESOURCEA(999)), LoadCursorA(nullptr, IDC_ARROW));
    const HCURSOR cursor = loadCursor(module, MAKEINTRESOURCEA(kRuntimeCursor));
    EXPECT_NE(cursor, LoadCursorA(nullptr, IDC_ARROW));
    DestroyCursor(cursor);
    const HMENU menu = loadMenu(module, MAKEINTRESOURCEA(kRuntimeMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(GetMenuItemCount(GetSubMenu(menu, 0)), 0);
    DestroyMenu(menu);
}

#if __has_include("flashhost/FlashRuntimeInterface.h")

// One frame that starts a 0.1 s sound of 44.1 kHz 16-bit stereo PCM (format 3, little-endian).
std::vector<uint8_t> SoundMovie(const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> tags;
    // Each tag is written in its long form: the code shifted left by six with the low six bits all
    // set, then the body length as two little-endian 16-bit halves.
    const auto tag = [&](uint16_t code, const std::vector<uint8_t>& body) {
        const auto u16 = [&](uint32_t v) { tags.insert(tags.end(), {uint8_t(v), uint8_t(v >> 8)}); };
        u16((code << 6) | 0x3F);
        u16(body.size());
        u16(body.size() >> 16);
        tags.insert(tags.end(), body.begin(), body.end());
    };
    // Four bytes per stereo 16-bit sample, so 17640 bytes make 4410 samples, which is 0.1 s at
    // 44.1 kHz.
    const uint32_t samples = uint32_t(pcm.size() / 4);
    // Sound id 1, then a flags byte packing format, rate, size and channel bits, then the sample
    // count as four little-endian bytes.
    std::vector<uint8_t> defineSound = {1, 0, (3 << 4) | (3 << 2) | (1 << 1) | 1, uint8_t(samples), uint8_t(samples >> 8),
                                        uint8_t(samples >> 16), uint8_t(samples >> 24)};
    defineSound.insert(defineSound.end(), pcm.begin(), pcm.end());
    tag(14, defineSound);
    tag(15, {1, 0, 0});  // StartSound of sound 1, no sound style
    tag(1, {});          // ShowFrame
    tag(0, {});          // End
    // Frame 0..2000 twips square: 5 bits of field width 12, then four 12-bit fields.
    std::vector<uint8_t> movie = {'F', 'W', 'S', 8, 0, 0, 0, 0, 0x60, 0x00, 0x3E, 0x80, 0x00, 0x7D, 0x00, 0x00, 12, 1, 0};
    movie.insert(movie.end(), tags.begin(), tags.end());
    // The total length is patched into bytes 4 to 7 after assembly; memcpy writes it in the host's
    // little-endian order.
    const uint32_t length = uint32_t(movie.size());
    std::memcpy(movie.data() + 4, &length, 4);
    return movie;
}

void PumpMessagesFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a tick-count wrap. Dispatching
    // messages lets the runtime's window and timer work run meanwhile.
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
}

std::vector<uint8_t> AudioWritten() {
    char audioOut[MAX_PATH] = {};
    if (GetEnvironmentVariableA("AUDIO_OUT", audioOut, MAX_PATH) == 0) return {};
    // The variable holds a slash-separated path that is reached through drive Z:.
    std::string path = std::string("Z:") + audioOut;
    std::replace(path.begin(), path.end(), '/', '\\');
    return fixtures::ReadFileBytes(path);
}

TEST_F(ReferenceRuntime, MutedSoundReachesTheDeviceAsZerosWhileTheRuntimeKeepsPlaying) {
    char audioOut[MAX_PATH] = {};
    if (GetEnvironmentVariableA("AUDIO_OUT", audioOut, MAX_PATH) == 0) GTEST_SKIP() << "no file-backed audio device";
    std::vector<uint8_t> pcm;
    // Every byte is made odd, so no sample byte is zero and the data cannot pass for silence.
    // Mixing in the process id varies the pattern between runs.
    for (uint32_t i = 0; pcm.size() < 17640; ++i) pcm.push_back(uint8_t(i * 131 + GetCurrentProcessId()) | 1);
    const TTemporaryFile movie("muted-sound.swf");
    ASSERT_TRUE(movie.Write(SoundMovie(pcm)));

    TFlashOCXCodeProviderBasedOnStream provider(bytes);
    // Sound is switched off before the runtime starts, so every buffer it writes goes through the
    // muting hook.
    SetSoundEnabled(false);
    {
        const TActiveRuntime runtime(provider);
        ASSERT_NE(runtime.Window(), nullptr);
        ComPtr<flashrt::IFlashRuntime> automation;
        ASSERT_EQ(runtime.Object()->QueryInterface(flashrt::kIidFlashRuntime, automation.PutVoid()), S_OK);
        const std::wstring wide(movie.Path().begin(), movie.Path().end());
        // put_Movie takes a BSTR, which is freed right after the call.
        const BSTR path = SysAllocString(wide.c_str());
        EXPECT_EQ(automation->put_Movie(path), S_OK);
        SysFreeString(path);
        // 1.5 s is far longer than the 0.1 s sound, so its buffers have been written by the time
        // the check runs.
        PumpMessagesFor(1500);
        VARIANT_BOOL playing = VARIANT_FALSE;
        EXPECT_EQ(automation->IsPlaying(&playing), S_OK);
        EXPECT_EQ(playing, VARIANT_TRUE);
    }
    // Switched back on here, outside the scope, once the runtime is gone.
    SetSoundEnabled(true);

    const std::vector<uint8_t> played = AudioWritten();
    // 512 bytes from the middle of the samples must not appear in what the device received.
    const std::vector<uint8_t> needle(pcm.begin() + 4000, pcm.begin() + 4512);
    EXPECT_EQ(std::search(played.begin(), played.end(), needle.begin(), needle.end()), played.end());
    // A run of zeros as long as the whole sound must appear instead.
    const std::vector<uint8_t> silence(pcm.size(), 0);
    EXPECT_NE(std::search(played.begin(), played.end(), silence.begin(), silence.end()), played.end());
}

#endif

// The same damage checks as for the fixture, but the surviving copies must make IOleObject
// instances.
TEST_F(ReferenceRuntime, DamagedCopiesFailCleanly) { ExpectDamagedModulesFailCleanly(bytes, IID_IOleObject); }

}  // namespace
