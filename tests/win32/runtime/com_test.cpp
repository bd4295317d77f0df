// The runtime DLL driven the way a container drives it: loaded by the system,
// created through its class factory or COM, activated in place in a test window,
// called by vtable slot, fed movies from files and from a moniker.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flashhost/ComPtr.h"
#include "tests/runtime/MovieBuilder.h"
#include "tests/win32/RuntimeRegistration.h"
#include "tests/win32/runtime/TestMoniker.h"
#include "tests/win32/runtime/TestContainer.h"

namespace flashrt::testing {
namespace {

using TGetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using TServerCall = HRESULT(STDAPICALLTYPE*)();

// The default value of this HKEY_CLASSES_ROOT key holds the in-process server path. The
// registration test expects it after DllRegisterServer and expects it gone after
// DllUnregisterServer.
constexpr const char kServerKey[] = "CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}\\InprocServer32";

// The caller owns the result and must free it with SysFreeString, as PutMovie and the slot test
// do.
BSTR Bstr(const wchar_t* text) { return SysAllocString(text); }

// Takes ownership: the BSTR is freed here, so callers pass an out value once and never free it
// themselves. SysStringLen keeps any embedded nulls, and a null BSTR becomes an empty string.
std::wstring Take(BSTR value) {
    std::wstring text = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
    SysFreeString(value);
    return text;
}

// Writes the bytes to <temp>name-<pid>.swf, for example slots-1234.swf, so concurrent test
// processes do not share a file. The ofstream is a temporary, so it is flushed and closed before
// the path is returned.
std::string TempFile(const char* name, const std::vector<uint8_t>& bytes) {
    char directory[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    const std::string path = std::string(directory) + name + "-" + std::to_string(GetCurrentProcessId()) + ".swf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Collects the first argument of every ReadyStateChange event in arrival order; a complete load
// reads 0, 1, 2, 3, 4.
std::vector<std::wstring> ReadyStates(const TEventSink& sink) {
    std::vector<std::wstring> states;
    for (const TEvent& event : sink.Of(kDispidReadyStateChange)) states.push_back(event.Arguments.at(0));
    return states;
}

// Each test gets a freshly loaded runtime DLL, a parent window, a test site and an event sink.
// Create and Activate are left to the tests, so some can set switches or hooks first.
class TRuntimeTest : public ::testing::Test {
protected:
    // OLE comes up before anything that uses it, and an ASSERT failure here ends the test before
    // its body runs. The 400 by 320 parent clips its children, so its own painting leaves the
    // runtime's child window alone.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        module_ = LoadLibraryA(RuntimeDllPath().c_str());
        ASSERT_NE(module_, nullptr) << RuntimeDllPath();
        getClassObject_ = reinterpret_cast<TGetClassObject>(reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
        ASSERT_NE(getClassObject_, nullptr);
        parent_ = CreateWindowExA(0, "STATIC", "runtime test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 320,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        site_ = std::make_unique<TTestSite>(parent_);
    }

    // Close and a null client site come before the references are dropped, so the runtime can let
    // go of the site and the sink; the two checks then prove it kept none. The DLL is unloaded
    // only after every object it made is released, and OLE is shut down last.
    void TearDown() override {
        if (object_) {
            object_->Close(OLECLOSE_NOSAVE);
            object_->SetClientSite(nullptr);
        }
        runtime_.Reset();
        object_.Reset();
        EXPECT_EQ(site_->References(), 0) << "the runtime keeps no site reference after Close";
        EXPECT_EQ(sink_.References(), 0) << "nor an event sink reference";
        DestroyWindow(parent_);
        FreeLibrary(module_);
        OleUninitialize();
    }

    // A new runtime object through the module's own class factory, its event sink advised.
    void Create() {
        // The factory comes straight from the loaded module, not from the registry, so these tests
        // need no registration. The advise cookie is never used for Unadvise; TearDown expects
        // Close alone to drop the sink.
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(getClassObject_(kClsidFlashRuntime, IID_IClassFactory, factory.PutVoid()), S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOleObject, object_.PutVoid()), S_OK);
        runtime_ = object_.As<IFlashRuntime>(kIidFlashRuntime);
        ASSERT_TRUE(runtime_);
        auto container = object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(kIidFlashRuntimeEvents, point.Receive()), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IDispatch*>(&sink_), &cookie), S_OK);
        EXPECT_NE(cookie, 0u);
    }

    // The client site is set before DoVerb, the order OLEMISC_SETCLIENTSITEFIRST asks for. The
    // default verb activates in place without UI activation.
    void Activate(LONG verb = OLEIVERB_INPLACEACTIVATE) {
        ASSERT_EQ(object_->SetClientSite(site_.get()), S_OK);
        ASSERT_EQ(object_->DoVerb(verb, nullptr, site_.get(), 0, parent_, &site_->position), S_OK);
    }

    // Returns null whenever the object has no in-place window, for example after
    // InPlaceDeactivate, because window stays null if GetWindow fails.
    HWND RuntimeWindow() {
        HWND window = nullptr;
        object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&window);
        return window;
    }

    void PutMovie(const std::wstring& location) {
        BSTR path = Bstr(location.c_str());
        EXPECT_EQ(runtime_->put_Movie(path), S_OK);
        SysFreeString(path);
    }

    // The file is deleted as soon as put_Movie returns, so tests using this rely on the movie
    // being read during that call.
    void LoadFile(const char* name, const TMovieBuilder& movie) {
        const std::string path = TempFile(name, movie.Bytes());
        PutMovie(std::wstring(path.begin(), path.end()));
        DeleteFileA(path.c_str());
    }

    // Calls through the vtable slot table with the object as the explicit first argument, as a
    // container built against that layout would. -1 remains if the call writes nothing.
    long Frame() {
        long frame = -1;
        EXPECT_EQ(Slots(runtime_.Get()).CurrentFrame(runtime_.Get(), &frame), S_OK);
        return frame;
    }

    bool Playing() {
        VARIANT_BOOL playing = VARIANT_FALSE;
        EXPECT_EQ(Slots(runtime_.Get()).IsPlaying(runtime_.Get(), &playing), S_OK);
        return playing != VARIANT_FALSE;
    }

    // Members are destroyed in reverse order, so object_ and runtime_ go before sink_ and site_,
    // which the runtime may point at. TearDown also resets them explicitly.
    HMODULE module_ = nullptr;
    TGetClassObject getClassObject_ = nullptr;
    HWND parent_ = nullptr;
    std::unique_ptr<TTestSite> site_;
    TEventSink sink_;
    ComPtr<IOleObject> object_;
    ComPtr<IFlashRuntime> runtime_;
};

// An unknown class id and any aggregation attempt are refused before a real object is made. The
// factory is released before Create, and DllCanUnloadNow must answer S_FALSE while the object
// lives.
TEST_F(TRuntimeTest, ClassFactoryMakesAnObjectWithEveryEmbeddingInterface) {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(getClassObject_(IID_IUnknown, IID_IClassFactory, factory.PutVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getClassObject_(kClsidFlashRuntime, IID_IClassFactory, factory.PutVoid()), S_OK);
    ComPtr<IUnknown> aggregated;
    EXPECT_EQ(factory->CreateInstance(static_cast<IDispatch*>(&sink_), IID_IUnknown,
                                      aggregated.PutVoid()),
              CLASS_E_NOAGGREGATION);
    factory.Reset();

    Create();
    const IID* interfaces[] = {&IID_IOleObject,         &IID_IPersistStreamInit, &IID_IOleControl,
                               &IID_IOleInPlaceObject,  &IID_IOleInPlaceActiveObject, &IID_IConnectionPointContainer,
                               &IID_IViewObject,        &IID_IViewObject2,       &IID_IDispatch,
                               &kIidFlashRuntime};
    for (const IID* iid : interfaces) {
        ComPtr<IUnknown> answer;
        EXPECT_EQ(object_->QueryInterface(*iid, answer.PutVoid()), S_OK);
    }
    DWORD status = 0;
    EXPECT_EQ(object_->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_TRUE(status & OLEMISC_SETCLIENTSITEFIRST);
    ComPtr<IConnectionPoint> propertyPoint;
    EXPECT_EQ(object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                  ->FindConnectionPoint(IID_IPropertyNotifySink, propertyPoint.Receive()),
              S_OK);
    auto canUnloadNow = reinterpret_cast<TServerCall>(reinterpret_cast<void*>(GetProcAddress(module_, "DllCanUnloadNow")));
    ASSERT_NE(canUnloadNow, nullptr);
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "an object is alive";
}

TEST_F(TRuntimeTest, InPlaceActivationGivesOneChildWindowAndDeactivationRemovesIt) {
    Create();
    Activate();
    // The expected site calls follow the in-place sequence: the site is asked, then told, then
    // queried for the frame and window context.
    EXPECT_EQ(site_->calls, (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext"}));
    HWND window = RuntimeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), parent_);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 320);
    EXPECT_EQ(rect.bottom - rect.top, 240);

    site_->calls.clear();
    // UI activation on an object already active in place asks only for the window context,
    // announces UI activation and reuses the existing window.
    ASSERT_EQ(object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.get(), 0, parent_, &site_->position), S_OK);
    EXPECT_EQ(site_->calls, (std::vector<std::string>{"GetWindowContext", "OnUIActivate"}));
    EXPECT_EQ(RuntimeWindow(), window) << "activating again keeps the window";

    // HIMETRIC units are 0.01 mm, 2540 per inch: 200 * 2540 / 96 = 5291.7, rounded to 5292, and
    // 100 pixels gives 2645.8, rounded to 2646.
    SIZEL extent{5292, 2646};  // 200 x 100 pixels at 96 dpi
    site_->calls.clear();
    EXPECT_EQ(object_->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(site_->calls, (std::vector<std::string>{"OnPosRectChange"}));
    SIZEL back{};
    EXPECT_EQ(object_->GetExtent(DVASPECT_CONTENT, &back), S_OK);
    EXPECT_EQ(back.cx, 5292);

    site_->calls.clear();
    EXPECT_EQ(object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->InPlaceDeactivate(), S_OK);
    // Deactivation leaves UI activation before in-place activation and destroys the child window.
    EXPECT_EQ(site_->calls, (std::vector<std::string>{"OnUIDeactivate", "OnInPlaceDeactivate"}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(RuntimeWindow(), nullptr);
}

TEST_F(TRuntimeTest, DllRegisterServerMakesItCreatableThroughCom) {
    // Lives for the whole test body, so its destructor runs however the test ends.
    const fixtures::TRuntimeRegistration putBackAfterwards;
    const auto registerServer = reinterpret_cast<TServerCall>(reinterpret_cast<void*>(GetProcAddress(module_, "DllRegisterServer")));
    const auto unregisterServer = reinterpret_cast<TServerCall>(reinterpret_cast<void*>(GetProcAddress(module_, "DllUnregisterServer")));
    ASSERT_TRUE(registerServer && unregisterServer);
    ASSERT_EQ(registerServer(), S_OK);

    char registered[MAX_PATH] = {};
    // RegQueryValueA takes the buffer size in bytes and overwrites it with the length read, which
    // is why size is reset before the second query.
    LONG size = sizeof registered;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, kServerKey, registered, &size), ERROR_SUCCESS);
    char loaded[MAX_PATH] = {};
    GetModuleFileNameA(module_, loaded, MAX_PATH);
    // Compared case-insensitively, like Windows paths; the registered server must be the very DLL
    // this fixture loaded.
    EXPECT_EQ(lstrcmpiA(registered, loaded), 0);

    ComPtr<IOleObject> object;
    EXPECT_EQ(CoCreateInstance(kClsidFlashRuntime, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               object.PutVoid()),
              S_OK);
    ASSERT_TRUE(object);
    long version = 0;
    EXPECT_EQ(object.As<IFlashRuntime>(kIidFlashRuntime)->FlashVersion(&version), S_OK);
    // The major version sits in bits 16 to 23: 0x00080000 >> 16 gives 8.
    EXPECT_EQ((version >> 16) & 0xFF, 8);
    object.Reset();

    DWORD handle = 0;
    const DWORD infoSize = GetFileVersionInfoSizeA(registered, &handle);
    ASSERT_GT(infoSize, 0u);
    std::vector<char> info(infoSize);
    ASSERT_TRUE(GetFileVersionInfoA(registered, 0, infoSize, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // "\\" asks VerQueryValue for the fixed-size root block; the high word of its product version
    // is the major number.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 8);

    EXPECT_EQ(unregisterServer(), S_OK);
    size = sizeof registered;
    EXPECT_NE(RegQueryValueA(HKEY_CLASSES_ROOT, kServerKey, registered, &size), ERROR_SUCCESS);
}

TEST_F(TRuntimeTest, AutomationSlotsStoreEveryPropertyAndCallMethodsAtTheirNumbers) {
    Create();
    Activate();
    // Builds five frames, zero-based 0 to 4, with label one on frame 0 and label three on frame 2;
    // TotalFrames 5 and TCurrentFrame 2 below follow from that.
    LoadFile("slots", TMovieBuilder(12).Label("one").ShowFrame().ShowFrame().Label("three").ShowFrame().ShowFrames(2));
    IFlashRuntime* r = runtime_.Get();
    auto& slots = Slots(r);

    struct TLongProperty {
        HRESULT(STDMETHODCALLTYPE* put)(void*, long);
        HRESULT(STDMETHODCALLTYPE* get)(void*, long*);
        long value;
    };
    for (const TLongProperty& p : {TLongProperty{slots.put_Quality, slots.get_Quality, 0},
                                   TLongProperty{slots.put_ScaleMode, slots.get_ScaleMode, 2},
                                   TLongProperty{slots.put_AlignMode, slots.get_AlignMode, 5},
                                   TLongProperty{slots.put_BackgroundColor, slots.get_BackgroundColor, 0x102030},
                                   TLongProperty{slots.put_FrameNum, slots.get_FrameNum, 3}}) {
        // Each value is written and then read back through slots of the matching type. -99 is not
        // among the values, so a get that writes nothing fails the check.
        long back = -99;
        EXPECT_EQ(p.put(r, p.value), S_OK);
        EXPECT_EQ(p.get(r, &back), S_OK);
        EXPECT_EQ(back, p.value);
    }

    struct TBoolProperty {
        HRESULT(STDMETHODCALLTYPE* put)(void*, VARIANT_BOOL);
        HRESULT(STDMETHODCALLTYPE* get)(void*, VARIANT_BOOL*);
    };
    for (const TBoolProperty& p : {TBoolProperty{slots.put_Playing, slots.get_Playing}, TBoolProperty{slots.put_Loop, slots.get_Loop},
                                   TBoolProperty{slots.put_Menu, slots.get_Menu},
                                   TBoolProperty{slots.put_DeviceFont, slots.get_DeviceFont},
                                   TBoolProperty{slots.put_EmbedMovie, slots.get_EmbedMovie}}) {
        for (VARIANT_BOOL value : {VARIANT_TRUE, VARIANT_FALSE}) {
            // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so an unwritten out value is caught.
            VARIANT_BOOL back = 7;
            EXPECT_EQ(p.put(r, value), S_OK);
            EXPECT_EQ(p.get(r, &back), S_OK);
            EXPECT_EQ(back, value);
        }
    }

    struct TStringProperty {
        HRESULT(STDMETHODCALLTYPE* put)(void*, BSTR);
        HRESULT(STDMETHODCALLTYPE* get)(void*, BSTR*);
    };
    int n = 0;
    for (const TStringProperty& p :
         {TStringProperty{slots.put_WMode, slots.get_WMode}, TStringProperty{slots.put_SAlign, slots.get_SAlign},
          TStringProperty{slots.put_Base, slots.get_Base}, TStringProperty{slots.put_Scale, slots.get_Scale},
          TStringProperty{slots.put_BGColor, slots.get_BGColor}, TStringProperty{slots.put_Quality2, slots.get_Quality2},
          TStringProperty{slots.put_SWRemote, slots.get_SWRemote}, TStringProperty{slots.put_FlashVars, slots.get_FlashVars},
          TStringProperty{slots.put_AllowScriptAccess, slots.get_AllowScriptAccess},
          TStringProperty{slots.put_MovieData, slots.get_MovieData}}) {
        // A non-ASCII letter checks that the text survives as UTF-16. The counter makes every
        // value different, so two slots sharing storage would show up.
        const std::wstring value = L"value \u00e9 " + std::to_wstring(++n);
        BSTR in = Bstr(value.c_str());
        BSTR out = nullptr;
        EXPECT_EQ(p.put(r, in), S_OK);
        EXPECT_EQ(p.get(r, &out), S_OK);
        EXPECT_EQ(Take(out), value);
        SysFreeString(in);
    }

    long number = -1;
    VARIANT_BOOL flag = VARIANT_FALSE;
    BSTR text = nullptr;
    // After a synchronous file load the movie is complete: ready state 4, all 5 frames, 100
    // percent, and frame 4, the last one, loaded.
    EXPECT_EQ(slots.get_ReadyState(r, &number), S_OK);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(slots.get_TotalFrames(r, &number), S_OK);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(slots.PercentLoaded(r, &number), S_OK);
    EXPECT_EQ(number, 100);
    EXPECT_EQ(slots.FrameLoaded(r, 4, &flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(slots.FlashVersion(r, &number), S_OK);
    EXPECT_EQ(number, 0x00080000);

    EXPECT_EQ(slots.Play(r), S_OK);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(slots.Stop(r), S_OK);
    EXPECT_FALSE(Playing());
    // Frames are zero-based: GotoFrame 2, Forward to 3, Back to 2, Rewind to 0.
    EXPECT_EQ(slots.GotoFrame(r, 2), S_OK);
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(slots.Forward(r), S_OK);
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(slots.Back(r), S_OK);
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(slots.Rewind(r), S_OK);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(slots.Play(r), S_OK);
    EXPECT_EQ(slots.StopPlay(r), S_OK);
    EXPECT_FALSE(Playing());

    BSTR root = Bstr(L"/");
    BSTR label = Bstr(L"three");
    EXPECT_EQ(slots.TGotoLabel(r, root, label), S_OK);
    EXPECT_EQ(slots.TCurrentFrame(r, root, &number), S_OK);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(slots.TCurrentLabel(r, root, &text), S_OK);
    EXPECT_EQ(Take(text), L"three");
    EXPECT_EQ(slots.TGotoFrame(r, root, 1), S_OK);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(slots.TPlay(r, root), S_OK);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(slots.TStopPlay(r, root), S_OK);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(slots.TGetProperty(r, root, 5, &text), S_OK);
    EXPECT_EQ(Take(text), L"5");
    double real = 0;
    EXPECT_EQ(slots.TGetPropertyNum(r, root, 4, &real), S_OK);
    EXPECT_EQ(real, 2.0);
    // Writing 5.0 to property 4 lands on zero-based frame 4, so that property counts frames from
    // one. Property 5 reads the movie's five frames, as text and as a number.
    EXPECT_EQ(slots.TSetPropertyNum(r, root, 4, 5.0), S_OK);
    EXPECT_EQ(Frame(), 4);
    EXPECT_EQ(slots.TGetPropertyAsNumber(r, root, 5, &real), S_OK);
    EXPECT_EQ(real, 5.0);
    EXPECT_EQ(slots.TCallFrame(r, root, 0), S_OK);
    EXPECT_EQ(slots.TCallLabel(r, root, label), S_OK);
    // Neither call may move the movie, which is checked once after both.
    EXPECT_EQ(Frame(), 4) << "calling a frame runs its actions without going there";
    BSTR name = Bstr(L"greeting");
    BSTR value = Bstr(L"hello");
    EXPECT_EQ(slots.SetVariable(r, name, value), S_OK);
    EXPECT_EQ(slots.GetVariable(r, name, &text), S_OK);
    EXPECT_EQ(Take(text), L"hello");
    BSTR clip = Bstr(L"/clip");
    EXPECT_EQ(slots.TSetProperty(r, clip, 13, value), S_OK);
    EXPECT_EQ(slots.TGetProperty(r, clip, 13, &text), S_OK);
    EXPECT_EQ(Take(text), L"hello");
    // Zoom and pan are only checked for success; their effect on the picture is not read back.
    EXPECT_EQ(slots.SetZoomRect(r, 0, 0, 2000, 1500), S_OK);
    EXPECT_EQ(slots.Zoom(r, 50), S_OK);
    EXPECT_EQ(slots.Pan(r, 10, 10, 0), S_OK);
    for (BSTR s : {root, label, name, value, clip}) SysFreeString(s);

    EXPECT_EQ(slots.get_Movie(r, &text), S_OK);
    // The movie path still names the deleted temp file, so its slots- stem is found.
    EXPECT_NE(Take(text).find(L"slots-"), std::wstring::npos);
    BSTR empty = Bstr(L"");
    // Loading an empty location into layer 0 unloads the movie, leaving 0 frames.
    EXPECT_EQ(slots.LoadMovie(r, 0, empty), S_OK);
    SysFreeString(empty);
    EXPECT_EQ(slots.get_TotalFrames(r, &number), S_OK);
    EXPECT_EQ(number, 0) << "LoadMovie into layer 0 replaces the movie";
    // A null out pointer is answered with E_POINTER rather than written through.
    EXPECT_EQ(slots.get_Playing(r, nullptr), E_POINTER);
}

TEST_F(TRuntimeTest, TestSwitchesChangeTheReportedVersionLayoutAndFailChosenCalls) {
    SetEnvironmentVariableA("FLASHRT_VERSION", "5");
    SetEnvironmentVariableA("FLASHRT_FAIL_CALLS", "get_FrameNum,Play");
    // The switches are read by the time Create returns: they are cleared right afterwards and
    // still hold for this object.
    Create();
    SetEnvironmentVariableA("FLASHRT_VERSION", nullptr);
    SetEnvironmentVariableA("FLASHRT_FAIL_CALLS", nullptr);
    IFlashRuntime* r = runtime_.Get();
    auto& slots5 = Slots5(r);
    long number = 0;
    EXPECT_EQ(slots5.FlashVersion(r, &number), S_OK);
    // 0x50000 is 5 << 16, with the major number in bits 16 to 23.
    EXPECT_EQ(number, 0x50000);
    BSTR remote = Bstr(L"remote");
    BSTR stacking = Bstr(L"above");
    BSTR text = nullptr;
    EXPECT_EQ(slots5.put_SWRemote(r, remote), S_OK);  // slot 74
    EXPECT_EQ(slots5.get_SWRemote(r, &text), S_OK);   // slot 73
    EXPECT_EQ(Take(text), L"remote");
    EXPECT_EQ(slots5.put_Stacking(r, stacking), S_OK);  // slot 76
    EXPECT_EQ(slots5.get_Stacking(r, &text), S_OK);     // slot 75
    EXPECT_EQ(Take(text), L"above");
    SysFreeString(remote);
    SysFreeString(stacking);
    EXPECT_EQ(slots5.get_FrameNum(r, &number), E_FAIL);
    EXPECT_EQ(slots5.Play(r), E_FAIL);
    // Only the two named calls fail, so Stop, which is not listed, still succeeds.
    EXPECT_EQ(slots5.Stop(r), S_OK);
}

TEST_F(TRuntimeTest, PlaysAMovieFileAtItsFrameRateWithReadyStateAndProgressEvents) {
    Create();
    Activate();
    TMovieBuilder movie(20);
    // At 20 frames per second, 100 frames cannot run out during the pump of about one second.
    movie.ShowFrames(100);
    LoadFile("rate", movie);
    const DWORD start = GetTickCount();
    // These checks run straight after LoadFile, so both event kinds must have arrived during
    // put_Movie.
    EXPECT_EQ(ReadyStates(sink_), (std::vector<std::wstring>{L"0", L"1", L"2", L"3", L"4"}));
    const auto progress = sink_.Of(kDispidProgress);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().Arguments.at(0), L"100");

    Pump(1000);
    const double seconds = (GetTickCount() - start) / 1000.0;
    const long frame = Frame();
    // After s seconds, about 20 * s frames should have passed; the allowance of 6 + 4 * s covers
    // start-up and timer jitter, so at s = 1 any frame from 10 to 30 passes.
    EXPECT_NEAR(frame, seconds * 20, 6 + seconds * 4) << "after " << seconds << " s";

    ASSERT_EQ(Slots(runtime_.Get()).Stop(runtime_.Get()), S_OK);
    const long stopped = Frame();
    Pump(200);
    // A stopped movie must stay on the same frame throughout the 200 ms pump.
    EXPECT_EQ(Frame(), stopped);
}

TEST_F(TRuntimeTest, LoopsBackToTheFirstFrameOrStopsOnTheLast) {
    Create();
    Activate();
    // Five frames at 50 per second play through in about 0.1 s.
    LoadFile("loop", TMovieBuilder(50).ShowFrames(5));
    long highest = 0;
    bool wrapped = false;
    EXPECT_TRUE(PumpUntil([&] {
        const long frame = Frame();
        // A wrap counts only once frame 4 has been reached and a lower frame follows.
        wrapped = wrapped || (highest == 4 && frame < highest);
        highest = std::max(highest, frame);
        return wrapped;
    }, 3000));

    ASSERT_EQ(Slots(runtime_.Get()).put_Loop(runtime_.Get(), VARIANT_FALSE), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return !Playing(); }, 3000));
    // With Loop off, the movie plays to its last frame, 4, and stops there.
    EXPECT_EQ(Frame(), 4);
}

TEST_F(TRuntimeTest, FSCommandsArriveWithCommandThenArguments) {
    struct TCase {
        const char* Name;
        TActionsBuilder Actions;
        std::wstring Command, Args;
    };
    // The direct GetURL action and the pushed strings with GetURL2 must both turn a FSCommand:
    // target into the command and the second string into the arguments.
    const TCase cases[] = {
        {"GetURL", TActionsBuilder().GetURL("FSCommand:quit", "now"), L"quit", L"now"},
        {"pushed strings and GetURL2", TActionsBuilder().PushStrings({"FSCommand:showmenu", "false"}).GetURL2(),
         L"showmenu", L"false"},
    };
    Create();
    Activate();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Events and the callback are reset for each case. The callback captures frameAtEvent by
        // reference, so it is cleared before that variable goes out of scope.
        sink_.events.clear();
        long frameAtEvent = -1;
        sink_.onEvent = [&](const TEvent& event) {
            if (event.Id == kDispidFSCommand) frameAtEvent = Frame();
        };
        // The actions follow the first ShowFrame, so they belong to frame 1 and run when that
        // frame is entered.
        LoadFile("fscommand", TMovieBuilder(30).ShowFrame().DoAction(c.Actions).ShowFrame().ShowFrames(3));
        EXPECT_TRUE(PumpUntil([&] { return !sink_.Of(kDispidFSCommand).empty(); }, 3000));
        sink_.onEvent = nullptr;
        const auto commands = sink_.Of(kDispidFSCommand);
        // Read straight after the first command arrives, so exactly one is expected.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].Arguments, (std::vector<std::wstring>{c.Command, c.Args}));
        EXPECT_EQ(frameAtEvent, 1) << "raised when the second frame is entered";
    }
}

// The moniker the hooked CreateURLMoniker hands out, and the URLs it was asked for.
TTestMoniker* g_moniker = nullptr;
// URLs handed to CreateTestMoniker, in order; the test that installs the hook clears it.
std::vector<std::wstring> g_requestedUrls;

// Takes the place of urlmon's CreateURLMoniker in the runtime's import table. It records the URL,
// ignores the context moniker and returns g_moniker with a reference added for the caller, so
// g_moniker must be set before the runtime can call it.
HRESULT STDAPICALLTYPE CreateTestMoniker(IMoniker*, LPCWSTR url, IMoniker** moniker) {
    g_requestedUrls.emplace_back(url);
    *moniker = g_moniker;
    g_moniker->AddRef();
    return S_OK;
}

TEST_F(TRuntimeTest, APathNoFileAnswersIsBoundThroughTheMonikerInChunks) {
    // With 5-byte chunks the movie arrives in many OnDataAvailable calls, and each is expected to
    // raise at least one progress event.
    const std::vector<uint8_t> bytes = TMovieBuilder(25).Background(0, 128, 0).ShowFrames(7).Bytes(true);
    TTestMoniker moniker(bytes, 5);
    g_moniker = &moniker;
    g_requestedUrls.clear();
    // Declared after the moniker, so the patch is destroyed first when the test ends.
    TImportPatch patch(FindImportSlot(module_, "urlmon.dll", "CreateURLMoniker"), reinterpret_cast<void*>(&CreateTestMoniker));
    Create();
    Activate();
    // No file answers to this path, so the runtime asks for a URL moniker for exactly this text.
    const std::wstring path = L"Z:\\FromMemory\\not-on-disk\\1\\movie.swf";
    PutMovie(path);
    EXPECT_EQ(g_requestedUrls, std::vector<std::wstring>{path});
    EXPECT_GT(moniker.chunksDelivered, 2);
    EXPECT_EQ(ReadyStates(sink_), (std::vector<std::wstring>{L"0", L"1", L"2", L"3", L"4"}));
    EXPECT_GE(sink_.Of(kDispidProgress).size(), static_cast<size_t>(moniker.chunksDelivered));
    long frames = 0;
    EXPECT_EQ(Slots(runtime_.Get()).get_TotalFrames(runtime_.Get(), &frames), S_OK);
    EXPECT_EQ(frames, 7);
    EXPECT_TRUE(PumpUntil([&] { return Frame() >= 2; }, 3000)) << "and it plays";
    object_->Close(OLECLOSE_NOSAVE);
    // The moniker lives on the stack, so Close must drop every reference before the test returns.
    EXPECT_EQ(moniker.References(), 0);
    g_moniker = nullptr;
}

// A 64 x 48 32-bit memory DC; pixels read back as 0x00RRGGBB.
class TMemoryPicture {
public:
    // A negative height gives a top-down DIB, so row 0 is the top and pixel (x, y) sits at y * 64
    // + x. Every pixel starts as 0xABCDEF so that untouched areas can be told apart.
    TMemoryPicture() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < kWidth * kHeight; ++i) pixels_[i] = 0xABCDEF;
    }
    ~TMemoryPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    uint32_t Pixel(int x, int y) const {
        // GDI may batch drawing calls; flushing makes the DIB memory current before it is read.
        GdiFlush();
        // 32-bit DIB pixels are stored as blue, green, red, unused, so when read as a
        // little-endian uint32, the low 24 bits are 0xRRGGBB.
        return pixels_[y * kWidth + x] & 0xFFFFFF;
    }
    static constexpr int kWidth = 64, kHeight = 48;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* pixels_ = nullptr;
};

TEST_F(TRuntimeTest, PaintingIntoAMemoryDcGivesTheBackgroundColour) {
    Create();
    Activate();
    LoadFile("paint", TMovieBuilder().Background(0x20, 0x40, 0x60).ShowFrames(2));
    auto view = object_.As<IViewObject>(IID_IViewObject);
    ASSERT_TRUE(view);
    const RECTL bounds{0, 0, TMemoryPicture::kWidth, TMemoryPicture::kHeight};
    {
        TMemoryPicture picture;
        ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, picture.Dc(), &bounds, nullptr, nullptr, 0), S_OK);
        // Both corners, (0, 0) and (63, 47), must carry the background, so the movie fills the
        // whole 64 by 48 bounds.
        EXPECT_EQ(picture.Pixel(0, 0), 0x204060u) << "the movie's own background";
        EXPECT_EQ(picture.Pixel(63, 47), 0x204060u);
    }
    ASSERT_EQ(Slots(runtime_.Get()).put_BackgroundColor(runtime_.Get(), 0x336699), S_OK);
    {
        TMemoryPicture picture;
        ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, picture.Dc(), &bounds, nullptr, nullptr, 0), S_OK);
        EXPECT_EQ(picture.Pixel(30, 20), 0x336699u) << "BackgroundColor when set";
    }
    {
        TMemoryPicture picture;
        // WM_PRINTCLIENT draws into the given DC through the window's own paint path, which must
        // agree with IViewObject::Draw.
        SendMessageA(RuntimeWindow(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.Dc()), PRF_CLIENT);
        EXPECT_EQ(picture.Pixel(10, 10), 0x336699u) << "WM_PRINTCLIENT paints the same picture";
    }
    TMemoryPicture untouched;
    // The icon aspect is refused with DV_E_DVASPECT and must draw nothing, so the sentinel
    // survives.
    EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, untouched.Dc(), &bounds, nullptr, nullptr, 0),
              DV_E_DVASPECT);
    EXPECT_EQ(untouched.Pixel(0, 0), 0xABCDEFu);
}

// Cancels every dialog box of this process until told to stop, as a user would.
class TDialogCanceller {
public:
    // The thread starts at once with a pointer to this object, so the object cannot be copied, and
    // its destructor waits for the thread before the members go away.
    TDialogCanceller() : thread_(CreateThread(nullptr, 0, &TDialogCanceller::Run, this, 0, nullptr)) {}
    ~TDialogCanceller() {
        stop_ = true;
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    TDialogCanceller(const TDialogCanceller&) = delete;
    TDialogCanceller& operator=(const TDialogCanceller&) = delete;

private:
    // #32770 is the window class of standard dialog boxes. Every 50 ms, each top-level one is
    // checked, and those owned by this process get IDCANCEL posted, as pressing Cancel would.
    // stop_ is atomic because the destructor sets it from another thread.
    static DWORD WINAPI Run(void* self) {
        auto* canceller = static_cast<TDialogCanceller*>(self);
        while (!canceller->stop_) {
            for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", nullptr); box;
                 box = FindWindowExA(nullptr, box, "#32770", nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(box, &process);
                if (process == GetCurrentProcessId()) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(50);
        }
        return 0;
    }
    std::atomic<bool> stop_{false};
    HANDLE thread_;
};

TEST_F(TRuntimeTest, WindowCommandsShowAllAndACancelledPrintAreQuiet) {
    Create();
    Activate();
    LoadFile("commands", TMovieBuilder().ShowFrames(2));
    ASSERT_EQ(Slots(runtime_.Get()).Zoom(runtime_.Get(), 50), S_OK);
    SendMessageA(RuntimeWindow(), WM_COMMAND, kCommandShowAll, 0);
    // The count is taken after the Show All command, so only events raised by the cancelled print
    // could change it.
    const size_t eventsBefore = sink_.events.size();
    {
        TDialogCanceller canceller;
        // SendMessage waits until the runtime has handled the print command, which here means
        // until the canceller has closed its dialog.
        SendMessageA(RuntimeWindow(), WM_COMMAND, kCommandPrint, 0);  // returns once the dialog is cancelled
    }
    EXPECT_TRUE(IsWindow(RuntimeWindow()));
    EXPECT_EQ(sink_.events.size(), eventsBefore) << "a cancelled print says nothing";
}

// SendMessage delivers each message before it returns, so every event is recorded by the time the
// list is read. The expected ids are the standard stock event DISPIDs; a click is raised after the
// button comes up, and 65 and 97 are the codes of A and a.
TEST_F(TRuntimeTest, MouseAndKeyboardRaiseTheStandardEventsInDeclaredArgumentOrder) {
    Create();
    Activate();
    HWND window = RuntimeWindow();
    sink_.events.clear();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(13, 35));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(14, 36));
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(14, 36));
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    SendMessageA(window, WM_CHAR, 'a', 0);
    SendMessageA(window, WM_KEYUP, 'A', 0);
    std::vector<std::pair<DISPID, std::vector<std::wstring>>> seen;
    for (const TEvent& event : sink_.events) seen.emplace_back(event.Id, event.Arguments);
    const std::vector<std::pair<DISPID, std::vector<std::wstring>>> expected = {
        {-605, {L"1", L"0", L"12", L"34"}},  // mouse down: button, shift, x, y
        {-606, {L"1", L"0", L"13", L"35"}},
        {-607, {L"1", L"0", L"14", L"36"}},
        {-600, {}},                           // click
        {-601, {}},                           // double click
        {-602, {L"65", L"0"}},                // key down: key code, shift
        {-603, {L"97"}},                      // key press: character
        {-604, {L"65", L"0"}},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(TRuntimeTest, EventSoundsReachTheAudioDevice) {
    char audioOut[MAX_PATH] = {};
    // Runs only where AUDIO_OUT names a file the audio device writes to; otherwise the test is
    // skipped, not failed.
    if (GetEnvironmentVariableA("AUDIO_OUT", audioOut, MAX_PATH) == 0) GTEST_SKIP() << "no file-backed audio device";
    // 0.1 s of 44.1 kHz 16-bit stereo with a pattern no other test plays.
    constexpr uint32_t kSamples = 4410;
    std::vector<uint8_t> pcm;
    for (uint32_t i = 0; i < kSamples; ++i) {
        for (uint32_t channel = 0; channel < 2; ++channel) {
            // Each 16-bit sample mixes its index, its channel and the process id, so the bytes are
            // unlikely to appear in the output of other runs. Each is stored low byte first; 4410
            // frames of two channels make 17640 bytes.
            const auto value = static_cast<uint16_t>(i * 7919u + channel * 104729u + GetCurrentProcessId());
            pcm.push_back(static_cast<uint8_t>(value));
            pcm.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    Create();
    Activate();
    LoadFile("sound", TMovieBuilder().DefineSound(9, 3, 3, true, true, kSamples, pcm).StartSound(9).ShowFrame());
    const std::string path = WindowsPath(audioOut);
    // 512 bytes from the middle of the sound, so a match does not depend on the start or the end
    // being written.
    const std::vector<uint8_t> needle(pcm.begin() + 4000, pcm.begin() + 4512);
    const auto played = [&] {
        std::ifstream file(path, std::ios::binary);
        // The whole file is read again on each poll, since the device may still be appending to
        // it.
        const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return std::search(written.begin(), written.end(), needle.begin(), needle.end()) != written.end();
    };
    EXPECT_TRUE(PumpUntil(played, 5000)) << "the PCM of the sound appears in " << path;
}

}  // namespace
}  // namespace flashrt::testing
