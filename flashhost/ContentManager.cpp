#include "flashhost/ContentManager.h"

HRESULT TContentManager::ResolveURL(IMoniker* context, LPCWSTR url, IMoniker** moniker) {
    return CreateURLMoniker(context, url, moniker);
}

HANDLE TContentManager::ResolveFile(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                                    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    return CreateFileA(fileName, access, shareMode, security, creationDisposition, flagsAndAttributes, templateFile);
}
