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

TEST_F(ReferenceRuntime, DamagedCopiesFailCleanly) { ExpectDamagedModulesFailCleanly(bytes, IID_IOleObject); }

}  // namespace
