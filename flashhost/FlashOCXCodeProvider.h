// Runtime code providers: where the Flash runtime's code comes from (the copy registered on the
// system or a copy embedded in the projector) and how runtime objects are made from it. One
// provider is current for the whole process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>

#include "flashhost/ContentManager.h"
#include "flashhost/FlashOCXLoader.h"

class TFlashOCXCodeProvider {
public:
    virtual ~TFlashOCXCodeProvider() = default;
    // Makes a runtime object and asks it for `iid`. The result is the object's own answer: S_OK
    // only when `out` holds the object; on failure `out` is nil.
    virtual HRESULT CreateRuntimeInstance(REFIID iid, void** out);
    // Packed version (major << 24 | minor << 16 | release << 8 | build); 0 without a runtime.
    virtual uint32_t RuntimeVersion() const { return 0; }
};

class TFlashOCXCodeProviderBasedOnStream : public TFlashOCXCodeProvider {
public:
    // Maps the runtime module in `moduleBytes` (copied). A module that cannot be mapped leaves the
    // provider without a loader, so runtime objects cannot be made.
    explicit TFlashOCXCodeProviderBasedOnStream(std::span<const uint8_t> moduleBytes);
    ~TFlashOCXCodeProviderBasedOnStream() override;

    HRESULT CreateRuntimeInstance(REFIID iid, void** out) override;
    uint32_t RuntimeVersion() const override { return version_; }
    const TFlashOCXLoader* Loader() const { return loader_.get(); }

protected:
    TFlashOCXCodeProviderBasedOnStream() = default;
    void Load(std::span<const uint8_t> moduleBytes);

private:
    using TGetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

    std::unique_ptr<TFlashOCXLoader> loader_;
    TGetClassObject getClassObject_ = nullptr;
    uint32_t version_ = 0;
};

// Over the runtime registered on the system for the runtime's class identifier.
class TFlashOCXCodeProviderBasedOnSystemInstalledOCX : public TFlashOCXCodeProviderBasedOnStream {
public:
    TFlashOCXCodeProviderBasedOnSystemInstalledOCX();
};

// The current provider.
TFlashOCXCodeProvider& CodeProvider();
// Replaces the current provider by one over a copy of `moduleBytes`; call before any control exists.
void InstallRuntimeFromStream(std::span<const uint8_t> moduleBytes);
// Packed product version of the runtime registered on the system; 0 when none is registered or
// its version cannot be read.
uint32_t InstalledRuntimeVersion();

// Process-wide objects the hooks use.
TMapString2String& WindowClassMap();
TContentManager& ContentManager();
TSoundSwitch& SoundSwitch();
void SetSoundEnabled(bool enabled);
bool GetSoundEnabled();
