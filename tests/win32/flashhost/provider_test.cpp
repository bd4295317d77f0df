// Runtime code providers over module bytes and over the registered runtime, and what damaged
// modules leave them with.
#include <gtest/gtest.h>

#include <ole2.h>

#include <algorithm>
#include <optional>
#include <string>

#include "flashhost/ComPtr.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "tests/flashhost/ImageFixtures.h"
#include "tests/win32/flashhost/FixtureModule.h"
#include "tests/win32/flashhost/TestContainer.h"

namespace {

const uint32_t kFixtureVersion = pe::PackVersion(8u << 16, (42u << 16) | 7);

// Asks the provider for an object; the fixture's factory makes objects that answer only IUnknown.
void ExpectWorkingInstances(TFlashOCXCodeProvider& provider, REFIID iid = IID_IUnknown) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(provider.CreateRuntimeInstance(iid, object.PutVoid()), S_OK);
    EXPECT_TRUE(object);
    EXPECT_EQ(provider.CreateRuntimeInstance(iid, nullptr), E_POINTER);
}

// The factory's own failure comes back, and the out pointer stays nil.
void ExpectFactoryRefusal(TFlashOCXCodeProvider& provider) {
    void* unsupported = reinterpret_cast<void*>(1);
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IOleObject, &unsupported), E_NOINTERFACE);
    EXPECT_EQ(unsupported, nullptr);
}

void ExpectNoInstances(TFlashOCXCodeProvider& provider) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IUnknown, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
}

class Providers : public ::testing::Test {
protected:
    void SetUp() override {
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
}

TEST_F(Providers, InstallRuntimeFromStreamReplacesTheCurrentProvider) {
    {
        std::vector<uint8_t> copy = bytes;
        InstallRuntimeFromStream(copy);
    }  // the provider keeps its own copy
    EXPECT_EQ(CodeProvider().RuntimeVersion(), kFixtureVersion);
    ExpectWorkingInstances(CodeProvider());

    InstallRuntimeFromStream({});
    EXPECT_EQ(CodeProvider().RuntimeVersion(), 0u);
    ExpectNoInstances(CodeProvider());
}

TEST_F(Providers, InstalledProviderFollowsTheRegistration) {
    const std::string fixture = fixtures::LoaderFixtureWindowsPath();
    {
        fixtures::TRuntimeRegistration registration(fixture);
        EXPECT_EQ(InstalledRuntimeVersion(), kFixtureVersion);
        TFlashOCXCodeProviderBasedOnSystemInstalledOCX provider;
        EXPECT_EQ(provider.RuntimeVersion(), kFixtureVersion);
        ExpectWorkingInstances(provider);
    }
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
        ExpectNoInstances(provider);
    }
}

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
    const TFlashOCXLoader loader(bytes);
    for (const char* name : {"CreateURLMoniker", "CreateFileA", "RegisterClassExA", "CreateWindowExA", "LoadCursorA",
                             "LoadMenuA", "waveOutWrite"}) {
        ASSERT_NE(TFlashOCXLoader::HookFor(name), nullptr) << name;
        EXPECT_EQ(loader.BoundAddress(name), TFlashOCXLoader::HookFor(name)) << name;
    }
}

TEST_F(ReferenceRuntime, RegisteredAndStreamProvidersMakeOleObjects) {
    TFlashOCXCodeProviderBasedOnStream fromBytes(bytes);
    EXPECT_EQ(fromBytes.RuntimeVersion() >> 24, 8u);
    ExpectWorkingInstances(fromBytes, IID_IOleObject);

    fixtures::TRuntimeRegistration registration(path);
    EXPECT_EQ(InstalledRuntimeVersion(), fromBytes.RuntimeVersion());
    TFlashOCXCodeProviderBasedOnSystemInstalledOCX installed;
    EXPECT_EQ(installed.RuntimeVersion(), fromBytes.RuntimeVersion());
    ExpectWorkingInstances(installed, IID_IOleObject);
}

// Resource ids of the reference runtime's cursor and context menu.
constexpr uint16_t kRuntimeCursor = 101;
constexpr uint16_t kRuntimeMenu = 201;

TEST_F(ReferenceRuntime, ActivatedObjectUsesThePrivateClassAndTheImagesResources) {
    TFlashOCXCodeProviderBasedOnStream provider(bytes);
    const HWND parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    fixtures::TTestContainer container(parent);
    {
        ComPtr<IOleObject> object;
        ASSERT_EQ(provider.CreateRuntimeInstance(IID_IOleObject, object.PutVoid()), S_OK);
        ASSERT_EQ(object->SetClientSite(&container), S_OK);
        RECT area = {0, 0, 320, 240};
        ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &container, 0, parent, &area), S_OK);
        const HWND window = FindWindowExA(parent, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        EXPECT_EQ(className, TFlashOCXLoader::PrivateClassName());

        // The class cursor the runtime loaded is its own, made from the mapped image.
        const auto classCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR));
        EXPECT_NE(classCursor, nullptr);
        EXPECT_NE(classCursor, LoadCursorA(nullptr, IDC_ARROW));
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
    }
    DestroyWindow(parent);

    // The runtime's own calls go through its import address table: the same hooks, its module handle.
    const TFlashOCXLoader& loader = *provider.Loader();
    const auto loadCursor = reinterpret_cast<HCURSOR(WINAPI*)(HINSTANCE, LPCSTR)>(loader.BoundAddress("LoadCursorA"));
    const auto loadMenu = reinterpret_cast<HMENU(WINAPI*)(HINSTANCE, LPCSTR)>(loader.BoundAddress("LoadMenuA"));
    const auto module = reinterpret_cast<HINSTANCE>(loader.Image());
    EXPECT_EQ(loadCursor(module, MAKEINTRESOURCEA(999)), LoadCursorA(nullptr, IDC_ARROW));
    const HCURSOR cursor = loadCursor(module, MAKEINTRESOURCEA(kRuntimeCursor));
    EXPECT_NE(cursor, LoadCursorA(nullptr, IDC_ARROW));
    DestroyCursor(cursor);
    const HMENU menu = loadMenu(module, MAKEINTRESOURCEA(kRuntimeMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(GetMenuItemCount(GetSubMenu(menu, 0)), 0);
    DestroyMenu(menu);
}

TEST_F(ReferenceRuntime, DamagedCopiesFailCleanly) { ExpectDamagedModulesFailCleanly(bytes, IID_IOleObject); }

}  // namespace
