// Runtime code providers over module bytes and over the registered runtime, and what damaged
// modules leave them with.
#include <gtest/gtest.h>

#include <ole2.h>

#include <optional>
#include <string>

#include "flashhost/ComPtr.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "tests/flashhost/ImageFixtures.h"
#include "tests/win32/flashhost/FixtureModule.h"

namespace {

constexpr char kServerKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";
const uint32_t kFixtureVersion = pe::PackVersion(8u << 16, (42u << 16) | 7);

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

// Registers a runtime module path for one test and puts back what was there before.
class TRuntimeRegistration {
public:
    explicit TRuntimeRegistration(const std::optional<std::string>& path) : previous_(RegisteredServer()) {
        SetRegisteredServer(path);
    }
    ~TRuntimeRegistration() { SetRegisteredServer(previous_); }

private:
    std::optional<std::string> previous_;
};

// Asks the provider for an object and checks the answer against what the fixture's factory does.
void ExpectWorkingInstances(TFlashOCXCodeProvider& provider) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IUnknown, object.PutVoid()), S_OK);
    EXPECT_TRUE(object);
    // The fixture's objects answer only IUnknown: the factory's own failure comes back, out stays nil.
    void* unsupported = reinterpret_cast<void*>(1);
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IOleObject, &unsupported), E_NOINTERFACE);
    EXPECT_EQ(unsupported, nullptr);
    EXPECT_EQ(provider.CreateRuntimeInstance(IID_IUnknown, nullptr), E_POINTER);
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
        TRuntimeRegistration registration(fixture);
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
        TRuntimeRegistration registration(c.path);
        EXPECT_EQ(InstalledRuntimeVersion(), 0u);
        TFlashOCXCodeProviderBasedOnSystemInstalledOCX provider;
        EXPECT_EQ(provider.Loader(), nullptr);
        EXPECT_EQ(provider.RuntimeVersion(), 0u);
        ExpectNoInstances(provider);
    }
}

TEST_F(Providers, DamagedModulesLeaveTheProviderWithoutWhatTheyBroke) {
    for (const fixtures::TDamage& damage : fixtures::DamagedImages()) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> damaged = bytes;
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
                ExpectWorkingInstances(provider);
                break;
        }
    }
}

}  // namespace
