// The runtime's module loader: maps the runtime image and binds seven of its system imports to
// the host's hooks, which serve movies from memory, keep the runtime's window classes private to
// this host, take cursors and menus from the mapped image and mute sound.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "flashhost/CriticalSection.h"
#include "flashhost/DLLLoader.h"

// Window class names the runtime asked for, mapped to the names registered for it.
class TMapString2String {
public:
    void Add(std::string key, std::string value);
    // The value of the first pair whose key equals `key` ignoring case.
    std::optional<std::string> Find(const char* key) const;

private:
    struct TStringPair {
        std::string key;
        std::string value;
    };
    std::vector<TStringPair> pairs_;
};

// The global sound switch. The runtime's audio thread reads it through the waveOutWrite hook
// while the user-interface thread sets it, so both go through one lock.
class TSoundSwitch {
public:
    void SetEnabled(bool enabled);
    bool Enabled();
    // Queues a buffer, silenced first while sound is off; the lock is held across the system call.
    MMRESULT Write(HWAVEOUT device, WAVEHDR* header, UINT headerSize);

private:
    TCriticalSection lock_;
    bool enabled_ = true;
};

class TFlashOCXLoader : public TDLLLoader {
public:
    explicit TFlashOCXLoader(std::span<const uint8_t> moduleBytes);

    // The hook an import by this name is bound to; nil for names the host does not replace.
    static void* HookFor(std::string_view importName);
    // The window class name this host registers the runtime's classes under.
    static std::string PrivateClassName();

protected:
    void* ResolveImport(const pe::TImportRequest& request) override;
};
