// The content manager answers the runtime's requests for URL monikers and file opens, so that
// movies held only in memory can be served under invented paths. Until in-memory content exists,
// every request goes to the system with the arguments passed in.
#pragma once

#include <windows.h>
#include <urlmon.h>

class TContentManager {
public:
    // Replaces CreateURLMoniker for the runtime.
    HRESULT ResolveURL(IMoniker* context, LPCWSTR url, IMoniker** moniker);
    // Replaces CreateFileA for the runtime.
    HANDLE ResolveFile(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                       DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
};
