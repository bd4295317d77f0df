// A small in-process COM module for the module loader's tests. It imports the seven functions the
// host replaces, by name, and exposes one call for each so a test can drive them from inside a
// mapped image; its class factory makes plain IUnknown objects and nothing else.
#include <windows.h>
#include <mmsystem.h>
#include <unknwn.h>
#include <urlmon.h>

namespace {

// Set only when the process attaches. Until then it stays null, and the window-class and window
// calls below pass it as their instance, so the class and window belong to this mapped image.
HINSTANCE moduleHandle = nullptr;
// Counts TObject instances still alive, changed with interlocked operations in the constructor and
// destructor. FixtureLiveObjects reports it, so a test can see that the last Release freed an
// object.
LONG liveObjects = 0;

// The only class ID DllGetClassObject answers for; any other ID gets CLASS_E_CLASSNOTAVAILABLE.
const CLSID kRuntimeClassId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// A bare COM object that answers only IID_IUnknown. Its creator holds the first reference.
class TObject : public IUnknown {
public:
    TObject() { InterlockedIncrement(&liveObjects); }
    virtual ~TObject() { InterlockedDecrement(&liveObjects); }
    // For any other interface it sets *out to null and returns E_NOINTERFACE without adding a
    // reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    // Returns the count after the decrement, so the call that returns 0 has already deleted the
    // object. The caller must not touch it afterwards.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

private:
    // Starts at 1, which stands for the creator's reference that CreateInstance gives back.
    LONG references_ = 1;
};

// Lives as one static object. Its reference counts are fixed values, and Release never frees it.
class TFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Aggregation is refused with CLASS_E_NOAGGREGATION, and *out stays null.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        TObject* object = new TObject;
        // On success QueryInterface adds the caller's reference, and Release then drops the
        // creator's, leaving a count of 1 owned by the caller. On failure the count falls to 0,
        // the object is deleted, and liveObjects is back where it was.
        const HRESULT result = object->QueryInterface(iid, out);
        object->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

TFactory factory;

}  // namespace

extern "C" {

// At namespace scope, const has internal linkage in C++, so the extern is needed for the export to
// link.
__declspec(dllexport) extern const char kGreeting[] = "loader fixture";
// Its value is an absolute address, so it is right only after relocation.
__declspec(dllexport) extern const char* const kGreetingAddress = kGreeting;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) moduleHandle = instance;
    return TRUE;
}

// Clears *out first, so a failure leaves it null.
__declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(classId, kRuntimeClassId)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, out);
}

__declspec(dllexport) LONG FixtureLiveObjects() { return liveObjects; }
__declspec(dllexport) HINSTANCE FixtureModule() { return moduleHandle; }

// Registers a class whose procedure is DefWindowProcA, under this module's instance.
// RegisterClassExA returns 0 on failure, for example when the name is already registered for this
// instance.
__declspec(dllexport) ATOM FixtureRegisterClass(const char* name) {
    WNDCLASSEXA description = {};
    description.cbSize = sizeof description;
    description.lpfnWndProc = DefWindowProcA;
    description.hInstance = moduleHandle;
    description.lpszClassName = name;
    return RegisterClassExA(&description);
}

// A 16 by 16 popup with no owner, made from this module's instance. It returns null if the class
// is not registered here.
__declspec(dllexport) HWND FixtureCreateWindow(const char* className) {
    return CreateWindowExA(0, className, "fixture", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, moduleHandle, nullptr);
}

// Each of these exports passes its arguments straight to the imported function, so the call goes
// through this module's own imports.
__declspec(dllexport) HCURSOR FixtureLoadCursor(HINSTANCE module, const char* name) { return LoadCursorA(module, name); }
__declspec(dllexport) HMENU FixtureLoadMenu(HINSTANCE module, const char* name) { return LoadMenuA(module, name); }

__declspec(dllexport) MMRESULT FixtureWaveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
    return waveOutWrite(device, header, size);
}

__declspec(dllexport) HANDLE FixtureCreateFile(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

__declspec(dllexport) HRESULT FixtureCreateURLMoniker(const wchar_t* url, IMoniker** out) {
    return CreateURLMoniker(nullptr, url, out);
}

}  // extern "C"
