// The module's entry points: DllMain, the class factory and self-registration.
#include <windows.h>
#include <olectl.h>

#include <new>
#include <string>

#include "runtime/win32/FlashRuntime.h"
#include "runtime/win32/Module.h"

namespace flashrt {
namespace {

constexpr char kClassKey[] = "CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
constexpr char kServerKey[] = "CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32";
constexpr char kClassName[] = "Flash runtime (reference)";
constexpr char kThreadingModel[] = "Apartment";

// Hands out TFlashRuntime objects. DllGetClassObject creates a new factory for each request.
class TClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // Interlocked so references may be taken and dropped from any thread.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // Aggregation is refused, so a non-null outer never gets an object.
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        try {
            return TFlashRuntime::Create(iid, object);
        } catch (...) {
            // Create reports its own failures as HRESULTs; anything thrown becomes E_UNEXPECTED.
            return E_UNEXPECTED;
        }
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        // Forwards to LockModule, which lets a host keep the module loaded without holding an
        // object.
        LockModule(lock != FALSE);
        return S_OK;
    }

    // Paired with ObjectDestroyed in the destructor.
    TClassFactory() { ObjectCreated(); }

private:
    // Private so that the object is deleted only through Release.
    ~TClassFactory() { ObjectDestroyed(); }
    // The creator's reference, which DllGetClassObject drops after QueryInterface.
    LONG references_ = 1;
};

bool SetStringValue(HKEY root, const char* key, const char* name, const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS) return false;
    // The size counts the terminating null, which REG_SZ data includes. A null name writes the
    // key's default value.
    const LONG result = RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

// The module's own path. Registration runs only in a module the system loaded
// (regsvr32 or a program's LoadLibrary); a host that maps the module itself never
// registers it, so asking the system loader is right here and nowhere else.
std::string ModulePath() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(ModuleHandle(), path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short. The empty result then makes
    // DllRegisterServer fail.
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

}  // namespace
}  // namespace flashrt

using namespace flashrt;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Stored first, because ModulePath reads it back through ModuleHandle.
        SetModuleHandle(module);
    } else if (reason == DLL_PROCESS_DETACH) {
        UnregisterRuntimeWindowClass();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (clsid != kClsidFlashRuntime) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) TClassFactory();
    if (factory == nullptr) return E_OUTOFMEMORY;
    // QueryInterface adds the caller's reference and Release drops the creator's, so a failed
    // query deletes the factory at once.
    const HRESULT result = factory->QueryInterface(iid, object);
    factory->Release();
    return result;
}

// S_FALSE keeps the module loaded while ModuleInUse reports true.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return ModuleInUse() ? S_FALSE : S_OK; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    try {
        const std::string path = ModulePath();
        if (path.empty()) return SELFREG_E_CLASS;
        // Evaluated in order, stopping at the first failure: the class name, then the server path,
        // then the threading model.
        const bool ok = SetStringValue(HKEY_CLASSES_ROOT, kClassKey, nullptr, kClassName) &&
                        SetStringValue(HKEY_CLASSES_ROOT, kServerKey, nullptr, path) &&
                        SetStringValue(HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel", kThreadingModel);
        return ok ? S_OK : SELFREG_E_CLASS;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    // The subkey goes first because RegDeleteKeyA does not delete a key that still has subkeys.
    // Its own result is not checked.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kServerKey);
    const LONG result = RegDeleteKeyA(HKEY_CLASSES_ROOT, kClassKey);
    // A key that is already missing counts as success, so unregistering twice still returns S_OK.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
