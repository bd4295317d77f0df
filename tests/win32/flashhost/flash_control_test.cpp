// The Flash control over the reference runtime, mapped by the host's own loader: in-place
// activation in a real window, forwarding by runtime version, events, mouse routing, the OLE site
// and what happens without any runtime.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/MessageBoxes.h"
#include "app/win32/ui/Window.h"
#include "flashhost/ComPtr.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "flashhost/FlashPlayerControl.h"
#include "flashhost/FlashRuntimeInterface.h"
#include "tests/flashhost/ImageFixtures.h"
#include "tests/runtime/MovieBuilder.h"
#include "tests/win32/flashhost/FixtureModule.h"
#include "tests/win32/flashhost/HostedControl.h"

namespace {

using flashrt::testing::TActionsBuilder;
using flashrt::testing::TMovieBuilder;
using ui::TMouseButton;

// The parent test sets this variable only while it starts the child process, and the child test
// skips itself unless it is present, so an ordinary run of the suite never runs the child's checks
// in its own process.
constexpr char kChildVariable[] = "FLASH_CONTROL_TEST_CHILD";

// Sets an environment variable for the lifetime of the object (the runtime reads its test
// switches when an object is created).
class TScopedVariable {
public:
    // The variable is set before any control is built, which is why callers create it ahead of the
    // TPlacedControl whose runtime object should see it.
    TScopedVariable(const char* name, const std::string& value) : name_(name) { SetEnvironmentVariableA(name, value.c_str()); }
    // A null value deletes the variable, so after this object ends the name is unset, not set to
    // an earlier value.
    ~TScopedVariable() { SetEnvironmentVariableA(name_, nullptr); }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller passes a string
    // literal or a constant array.
    const char* name_;
};

// The reference runtime as the current code provider, installed from its bytes.
class TRuntimeFromStream {
public:
    // An empty read installs nothing, so a missing file leaves whatever provider was already
    // current.
    TRuntimeFromStream() {
        const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(fixtures::ReferenceRuntimePath());
        if (!bytes.empty()) InstallRuntimeFromStream(bytes);
    }
    // Installing an empty stream leaves no runtime; the no-runtime tests below call the same thing
    // and then expect HasRuntime to be false.
    ~TRuntimeFromStream() { InstallRuntimeFromStream({}); }
};

// A top-level window the control is placed in.
class THostWindow {
public:
    // WS_CLIPCHILDREN keeps the static window's own painting out of the runtime's child window, so
    // the pixel checks read what the runtime drew.
    THostWindow()
        : handle_(CreateWindowExA(0, "STATIC", "control host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 480,
                                  360, nullptr, nullptr, nullptr, nullptr)) {}
    ~THostWindow() { DestroyWindow(handle_); }
    HWND Handle() const { return handle_; }

private:
    HWND handle_;
};

// A control in place in its own host window.
struct TPlacedControl {
    // Members are built in declaration order, so the host window exists before the control is
    // parented to it, and it is destroyed only after the control.
    THostWindow host;
    TFlashPlayerControl control;
    // The name is what the site later reports as DISPID_AMBIENT_DISPLAYNAME, and the bounds are
    // read as left, top, width, height: the runtime window is expected at (10, 20) with size 320
    // by 240.
    TPlacedControl() {
        control.SetName("plr");
        control.SetParentHandle(host.Handle());
        control.SetBounds(10, 20, 320, 240);
        control.CreateHandle();
    }
};

// Takes ownership of the BSTR: the text is copied with SysStringLen, so embedded nulls survive,
// then freed; a null BSTR gives an empty string.
std::wstring Take(BSTR value) {
    std::wstring text = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
    SysFreeString(value);
    return text;
}

// The runtime object's automation interface, called directly to see what the control did.
class TRuntimeProbe {
public:
    // A failed QueryInterface leaves v8_ null under COM rules; v5_ is the same pointer and holds
    // no reference of its own, so only v8_ is released.
    explicit TRuntimeProbe(IOleObject* object) {
        object->QueryInterface(flashrt::kIidFlashRuntime, reinterpret_cast<void**>(&v8_));
        v5_ = reinterpret_cast<flashrt::IFlashRuntime5*>(v8_);  // the same object; the caller knows its layout
    }
    ~TRuntimeProbe() {
        if (v8_) v8_->Release();
    }
    // Lets a test call any runtime method directly, as in runtime->get_Loop.
    flashrt::IFlashRuntime* operator->() const { return v8_; }
    flashrt::IFlashRuntime5* Version5() const { return v5_; }

    // One helper serves every string getter through a member-function pointer, such as
    // runtime.Get(&R::get_WMode); the HRESULT is ignored, and a getter that leaves the BSTR null
    // reads as an empty string.
    std::wstring Get(HRESULT (STDMETHODCALLTYPE flashrt::IFlashRuntime::*getter)(BSTR*)) const {
        BSTR value = nullptr;
        (v8_->*getter)(&value);
        return Take(value);
    }
    // The caller owns an in-parameter BSTR, so it is allocated for the call and freed right after.
    void Put(HRESULT (STDMETHODCALLTYPE flashrt::IFlashRuntime::*setter)(BSTR), const wchar_t* text) const {
        const BSTR value = SysAllocString(text);
        (v8_->*setter)(value);
        SysFreeString(value);
    }
    // Same as Get, but through the version 5 layout; the tests use it only when the control
    // reports major version 5.
    std::wstring Get5(HRESULT (STDMETHODCALLTYPE flashrt::IFlashRuntime5::*getter)(BSTR*)) const {
        BSTR value = nullptr;
        (v5_->*getter)(&value);
        return Take(value);
    }

private:
    flashrt::IFlashRuntime* v8_ = nullptr;
    flashrt::IFlashRuntime5* v5_ = nullptr;
};

// --- version rules ------------------------------------------------------------------------------

struct TVersionCase {
    // Each row pairs a version the runtime is told to report with what the control must then make
    // of it; the flags say which properties written on one side must appear on the other.
    int reported;     // what the runtime says
    int major;        // what the control makes of it
    bool forwarded;   // properties reach the runtime at all (3-8)
    bool swRemote;    // 4, 5, 7, 8
    bool stacking;    // 5
    bool flashVars;   // 7, 8 (also AllowScriptAccess)
    bool movieData;   // 7
};

// Version 9 is reported as major 8 while FlashVersion still carries 9 (9 << 16 = 589824); version
// 2 is not forwarded at all, and version 6 is forwarded without any of the version-specific slots.
const TVersionCase kVersionCases[] = {
    {2, 2, false, false, false, false, false},
    {5, 5, true, true, true, false, false},
    {6, 6, true, false, false, false, false},
    {7, 7, true, true, false, true, true},
    {9, 8, true, true, false, true, false},
};

// Both switches must be set before the control is placed, because the runtime reads them when its
// object is created; get_Quality, Play and TGetPropertyAsNumber are made to fail so the control's
// handling of failed calls can be seen.
void CheckVersionRules(const TVersionCase& c) {
    // The helper runs in a loop, so every failure is labelled with the version it came from.
    SCOPED_TRACE("runtime reporting version " + std::to_string(c.reported));
    const TScopedVariable version("FLASHRT_VERSION", std::to_string(c.reported));
    const TScopedVariable failing("FLASHRT_FAIL_CALLS", "get_Quality,Play,TGetPropertyAsNumber");
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;
    // An ASSERT here returns only from this helper, so the next version case still runs.
    ASSERT_TRUE(control.HasRuntime());
    ASSERT_TRUE(control.HandleAllocated());

    // Activated in place: the runtime's own window, found by its class and size, is the control's.
    const HWND window = FindWindowExA(placed.host.Handle(), nullptr, TFlashOCXLoader::PrivateClassName().c_str(), nullptr);
    // The control takes the runtime's in-place window as its own handle, so the child found by the
    // runtime's class name must be that handle.
    EXPECT_EQ(window, control.Handle());
    RECT bounds{};
    GetWindowRect(window, &bounds);
    // The rectangle is treated as two POINTs and moved from screen to host client coordinates, so
    // it can be compared with the bounds the control was given.
    MapWindowPoints(nullptr, placed.host.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right - bounds.left, 320);
    EXPECT_EQ(bounds.bottom - bounds.top, 240);

    EXPECT_EQ(control.RuntimeMajorVersion(), c.major);
    // The reported version sits in the high 16 bits: version 7 gives 7 << 16 = 458752.
    EXPECT_EQ(control.FlashVersion(), long(c.reported) << 16);
    const TRuntimeProbe runtime(control.RuntimeObject());
    using R = flashrt::IFlashRuntime;

    // Common properties, both ways.
    const std::wstring runtimeWMode = runtime.Get(&R::get_WMode);
    control.SetWMode(L"Opaque");
    EXPECT_EQ(runtime.Get(&R::get_WMode), c.forwarded ? L"Opaque" : runtimeWMode);
    runtime.Put(&R::put_WMode, L"Transparent");
    // When forwarded, the control reads back the runtime's value; otherwise it answers from its
    // cache, which still holds "Opaque".
    EXPECT_EQ(control.WMode(), c.forwarded ? L"Transparent" : L"Opaque");
    VARIANT_BOOL runtimeLoop = VARIANT_FALSE;
    runtime->get_Loop(&runtimeLoop);
    // Loop is set to the opposite of the runtime's current value, so the runtime's value flips
    // exactly when the property is forwarded.
    control.SetLoop(runtimeLoop == VARIANT_FALSE);
    VARIANT_BOOL loop = VARIANT_FALSE;
    runtime->get_Loop(&loop);
    EXPECT_EQ(loop != runtimeLoop, c.forwarded);

    // A read the runtime fails keeps the cached value.
    control.SetQuality(3);
    // get_Quality is made to fail, so the control must answer its cached 3 even though the runtime
    // now holds 1.
    runtime->put_Quality(1);
    EXPECT_EQ(control.Quality(), 3);

    // The slots that move between versions.
    control.SetSWRemote(L"remote");
    control.SetStacking(L"stack");
    control.SetFlashVars(L"a=1");
    control.SetAllowScriptAccess(L"always");
    control.SetMovieData(L"data");
    if (c.major == 5) {
        EXPECT_EQ(runtime.Get5(&flashrt::IFlashRuntime5::get_SWRemote), L"remote");
        EXPECT_EQ(runtime.Get5(&flashrt::IFlashRuntime5::get_Stacking), L"stack");
    } else {
        EXPECT_EQ(runtime.Get(&R::get_SWRemote), c.swRemote ? L"remote" : L"");
        EXPECT_EQ(runtime.Get(&R::get_FlashVars), c.flashVars ? L"a=1" : L"");
        EXPECT_EQ(runtime.Get(&R::get_AllowScriptAccess), c.flashVars ? L"always" : L"");
        EXPECT_EQ(runtime.Get(&R::get_MovieData), c.movieData ? L"data" : L"");
        runtime.Put(&R::put_FlashVars, L"b=2");
        runtime.Put(&R::put_MovieData, L"other");
        // Writing on the runtime side reaches the control only where the slot exists; otherwise
        // the control keeps "a=1" and "data".
        EXPECT_EQ(control.FlashVars(), c.flashVars ? L"b=2" : L"a=1");
        EXPECT_EQ(control.MovieData(), c.movieData ? L"other" : L"data");
    }
    // Whatever the version, the control answers Stacking from its own cache.
    EXPECT_EQ(control.Stacking(), L"stack");

    // Methods reach their slots whatever the version; a failing one throws with its HRESULT.
    control.SetVariable(L"answer", L"42");
    BSTR name = SysAllocString(L"answer");
    BSTR value = nullptr;
    runtime->GetVariable(name, &value);
    SysFreeString(name);
    EXPECT_EQ(Take(value), L"42");
    EXPECT_EQ(control.GetVariable(L"answer"), L"42");
    // Play is in the failing list, so the runtime returns E_FAIL and the control must throw
    // EAutomationError carrying that HRESULT; ADD_FAILURE is reached only if nothing was thrown.
    try {
        control.Play();
        ADD_FAILURE() << "Play failed in the runtime but not in the control";
    } catch (const EAutomationError& error) {
        EXPECT_EQ(error.Result(), E_FAIL);
    }
    // Only a version 7 runtime is asked for TGetPropertyAsNumber.
    if (c.major == 7)
        EXPECT_THROW(control.TGetPropertyAsNumber(L"/", 0), EAutomationError);
    else
        EXPECT_EQ(control.TGetPropertyAsNumber(L"/", 0), 0.0);
}

// Every test in this fixture needs the reference runtime and skips without it; OLE is set up for
// each test and taken down in TearDown.
class FlashControl : public ::testing::Test {
protected:
    void SetUp() override {
        if (fixtures::ReferenceRuntimePath().empty()) GTEST_SKIP() << "the reference runtime is not part of this build";
        OleInitialize(nullptr);
    }
    void TearDown() override { OleUninitialize(); }
};

// One stream install serves all five cases, and each case places a fresh control, so the version
// switch is read anew each time.
TEST_F(FlashControl, RuntimeInstalledFromAStreamIsForwardedToByVersion) {
    const TRuntimeFromStream installed;
    for (const TVersionCase& c : kVersionCases) CheckVersionRules(c);
}

// The registered runtime is picked up when the process starts, as in the projector: the checks
// run in a child process started after the registration.
TEST_F(FlashControl, RegisteredRuntimeIsForwardedToByVersion) {
    // The registration must exist before the child starts, because the child expects the runtime
    // to be mapped when the process starts.
    const fixtures::TRuntimeRegistration registration(fixtures::ReferenceRuntimePath());
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // The filter runs only the child suite; CreateProcessA may write into the command line, hence
    // the mutable buffer from data().
    std::string commandLine = std::string("\"") + program + "\" --gtest_filter=FlashControlChild.*";
    // A null environment argument makes the child inherit this process's environment, so the
    // variable set here is what lets the child test run.
    const TScopedVariable child(kChildVariable, "1");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process));
    // The wait is capped at 120000 ms (two minutes); a child still running then reports
    // STILL_ACTIVE, and a failed GetExitCodeProcess leaves the initial 1, so either way the check
    // below fails.
    WaitForSingleObject(process.hProcess, 120000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u) << "the child's checks failed; see its output above";
}

TEST(FlashControlChild, RegisteredRuntimeVersionRules) {
    // With a buffer size of 0, GetEnvironmentVariableA returns 0 only when the variable is
    // missing, which is when this test skips.
    if (GetEnvironmentVariableA(kChildVariable, nullptr, 0) == 0) GTEST_SKIP() << "runs only as the child of another test";
    OleInitialize(nullptr);
    // A non-zero RuntimeVersion shows the registered runtime was mapped at start, before any test
    // installed one.
    ASSERT_NE(CodeProvider().RuntimeVersion(), 0u) << "the registered runtime was not mapped at start";
    for (const TVersionCase& c : kVersionCases) CheckVersionRules(c);
    OleUninitialize();
}

// --- without a runtime ------------------------------------------------------------------------

TEST(FlashControlWithoutRuntime, PaintsTheWindowColourAndAnswersCachedValues) {
    // Clears any provider left by earlier tests, so this control is built with no runtime and
    // reports major version -1.
    InstallRuntimeFromStream({});
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;
    EXPECT_FALSE(control.HasRuntime());
    EXPECT_EQ(control.RuntimeMajorVersion(), -1);
    ASSERT_TRUE(control.HandleAllocated());

    // With no runtime, the control's own window paints the centre pixel (160, 120) of its 320 by
    // 240 area in the system window colour.
    UpdateWindow(control.Handle());
    const HDC screen = GetDC(control.Handle());
    EXPECT_EQ(GetPixel(screen, 160, 120), GetSysColor(COLOR_WINDOW));
    ReleaseDC(control.Handle(), screen);

    // Every setter lands in the cache and reads back unchanged; ReadyState stays 0.
    control.SetFrameNum(12);
    control.SetPlaying(true);
    control.SetMovie(L"movie.swf");
    control.SetSWRemote(L"remote");
    control.SetMovieData(L"data");
    EXPECT_EQ(control.FrameNum(), 12);
    EXPECT_TRUE(control.Playing());
    EXPECT_EQ(control.Movie(), L"movie.swf");
    EXPECT_EQ(control.SWRemote(), L"remote");
    EXPECT_EQ(control.MovieData(), L"data");
    EXPECT_EQ(control.ReadyState(), 0);

    // Without a runtime, Play does nothing and does not throw, and reads return zero or empty
    // defaults.
    EXPECT_NO_THROW(control.Play());
    EXPECT_EQ(control.CurrentFrame(), 0);
    EXPECT_EQ(control.GetVariable(L"x"), L"");
    EXPECT_EQ(control.TGetPropertyAsNumber(L"/", 0), 0.0);
}

// --- events -----------------------------------------------------------------------------------

std::string TempMovie(const char* name, const std::vector<uint8_t>& bytes) {
    // The process id in the name keeps parallel runs from sharing a file; the temporary stream is
    // closed at the end of its statement, so the file is complete when the path is returned.
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name + std::to_string(GetCurrentProcessId()) + ".swf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Checks that runtime events reach the control's handlers, with their arguments, as a movie loads
// and plays.
TEST_F(FlashControl, RuntimeEventsReachTheHandlersWithTheirArguments) {
    const TRuntimeFromStream installed;
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;
    std::vector<long> readyStates, progress;
    std::vector<std::pair<std::wstring, std::wstring>> commands;
    // Each handler must get the control itself as its sender.
    control.SetOnReadyStateChange([&](TFlashPlayerControl& sender, long state) {
        EXPECT_EQ(&sender, &control);
        readyStates.push_back(state);
    });
    control.SetOnProgress([&](TFlashPlayerControl&, long percent) { progress.push_back(percent); });
    control.SetOnFSCommand([&](TFlashPlayerControl&, const std::wstring& command, const std::wstring& args) {
        commands.emplace_back(command, args);
    });

    // The background is green, and the action in the second frame issues a GetURL to
    // "FSCommand:quit" with "now", which the control must deliver as the command "quit" with the
    // arguments "now".
    const std::string path = TempMovie(
        "control-events",
        TMovieBuilder(30)
            .Background(0, 128, 0)
            .ShowFrame()
            .DoAction(TActionsBuilder().GetURL("FSCommand:quit", "now"))
            .ShowFrame()
            .ShowFrames(3)
            .Bytes());
    control.SetMovie(std::wstring(path.begin(), path.end()));
    // Messages are pumped until the first command arrives or 3000 ms pass, and only then is the
    // file deleted.
    fixtures::PumpUntil([&] { return !commands.empty(); }, 3000);
    DeleteFileA(path.c_str());

    // Ready states must arrive as the full sequence 0 to 4, in order, and progress must end at
    // 100.
    EXPECT_EQ(readyStates, (std::vector<long>{0, 1, 2, 3, 4}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(commands, (std::vector<std::pair<std::wstring, std::wstring>>{{L"quit", L"now"}}));

    // The movie shows in the control's window, painted by the runtime.
    UpdateWindow(control.Handle());
    // The centre of the control's window must show the movie's green background as painted by the
    // runtime.
    const HDC dc = GetDC(control.Handle());
    EXPECT_EQ(GetPixel(dc, 160, 120), RGB(0, 128, 0));
    // And into a DC it is handed, as for a snapshot.
    const HDC memory = CreateCompatibleDC(dc);
    // The bitmap is made compatible with the window DC, not the memory DC, so it is in colour and
    // can hold RGB(0, 128, 0).
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 320, 240);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    // PRF_CLIENT asks the control to draw its client area into the memory DC, the way a snapshot
    // would be taken.
    SendMessageA(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    EXPECT_EQ(GetPixel(memory, 160, 120), RGB(0, 128, 0));
    // The original bitmap goes back into the DC before deletion, since a bitmap still selected
    // into a DC cannot be deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(control.Handle(), dc);
}

// The defaulted == compares all four fields, so whole vectors of calls can be compared in one
// check.
struct TMouseCall {
    TMouseButton button;
    ui::TShiftState shift;
    int x, y;
    // EXPECT_EQ on vectors of TMouseCall needs this comparison.
    bool operator==(const TMouseCall&) const = default;
};

TEST_F(FlashControl, AClickAndKeysSentToTheRuntimeWindowRaiseTheNotifications) {
    const TRuntimeFromStream installed;
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;
    std::vector<TMouseCall> downs, ups;
    int clicks = 0;
    std::vector<std::pair<WORD, ui::TShiftState>> keysDown;
    std::vector<wchar_t> keysPressed;
    control.SetOnMouseDown([&](ui::TWindow&, TMouseButton b, ui::TShiftState s, int x, int y) { downs.push_back({b, s, x, y}); });
    control.SetOnMouseUp([&](ui::TWindow&, TMouseButton b, ui::TShiftState s, int x, int y) { ups.push_back({b, s, x, y}); });
    control.SetOnClick([&](ui::TWindow&) { ++clicks; });
    control.SetOnKeyDown([&](ui::TWindow&, WORD& key, ui::TShiftState shift) { keysDown.emplace_back(key, shift); });
    control.SetOnKeyPress([&](ui::TWindow&, wchar_t& key) { keysPressed.push_back(key); });

    // MAKELPARAM puts x = 12 in the low word and y = 34 in the high word; MK_LBUTTON is what gives
    // the press a shift state of ssLeft.
    SendMessageA(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
    SendMessageA(control.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(12, 34));
    SendMessageA(control.Handle(), WM_KEYDOWN, 'A', 0);
    SendMessageA(control.Handle(), WM_CHAR, 'a', 0);

    // Each press is seen twice: by the control's own handler and as the runtime's event.
    const TMouseCall leftDown{TMouseButton::mbLeft, ui::ssLeft, 12, 34};
    EXPECT_EQ(downs, (std::vector<TMouseCall>{leftDown, leftDown}));
    ASSERT_EQ(ups.size(), 2u);
    // Only the second release is compared; its shift state is empty because the release was sent
    // with a wParam of 0.
    EXPECT_EQ(ups[1], (TMouseCall{TMouseButton::mbLeft, 0, 12, 34}));
    EXPECT_EQ(clicks, 2);
    // Keys come only from the runtime's events.
    EXPECT_EQ(keysDown, (std::vector<std::pair<WORD, ui::TShiftState>>{{WORD('A'), 0}}));
    EXPECT_EQ(keysPressed, (std::vector<wchar_t>{L'a'}));
}

// These helpers build VT_I2 and VT_I4 VARIANTs by value; they own no memory, so they need no
// VariantClear.
VARIANT Short(short value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT Long(long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// No runtime is installed, so the sink is fed by hand; button bits 1, 2 and 4 mean left, right and
// middle, and shift bits 1, 2 and 4 mean Shift, Ctrl and Alt.
TEST(FlashControlEventSink, DecodesButtonsShiftAndPositionFromReversedArguments) {
    InstallRuntimeFromStream({});
    TFlashPlayerControl control;
    std::vector<TMouseCall> calls;
    control.SetOnMouseDown([&](ui::TWindow&, TMouseButton b, ui::TShiftState s, int x, int y) { calls.push_back({b, s, x, y}); });
    const struct {
        short buttons, shift;
        TMouseCall expected;
    } cases[] = {
        {1, 0, {TMouseButton::mbLeft, ui::ssLeft, 5, 6}},
        {2, 1, {TMouseButton::mbRight, ui::ssRight | ui::ssShift, 5, 6}},
        {4, 2, {TMouseButton::mbMiddle, ui::ssMiddle | ui::ssCtrl, 5, 6}},
        {6, 4, {TMouseButton::mbRight, ui::ssRight | ui::ssMiddle | ui::ssAlt, 5, 6}},
        {7, 8 | 7, {TMouseButton::mbLeft, ui::ssLeft | ui::ssRight | ui::ssMiddle | ui::ssShift | ui::ssCtrl | ui::ssAlt, 5, 6}},
        {8, 0, {TMouseButton::mbLeft, 0, 5, 6}},
    };
    // Buttons 6 (right and middle) must report mbRight and 7 must report mbLeft, so left is chosen
    // before right, and right before middle; bit 8 in either field adds nothing, and buttons 8
    // alone give mbLeft with an empty shift.
    for (const auto& c : cases) {
        // Declared order button, shift, x, y; DISPPARAMS holds them last first.
        VARIANT arguments[4] = {Long(6), Long(5), Short(c.shift), Short(c.buttons)};
        // The fields are rgvarg, the named-argument ids, the argument count and the named-argument
        // count.
        DISPPARAMS parameters{arguments, nullptr, 4, 0};
        EXPECT_EQ(control.EventSink()->Invoke(DISPID_MOUSEDOWN, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                                              nullptr),
                  S_OK);
    }
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(calls[i], cases[i].expected) << "case " << i;

    // Too few arguments: nothing. A key changed by the handler goes back by reference.
    DISPPARAMS three{nullptr, nullptr, 0, 0};
    // This call carries no arguments at all; it must still return S_OK without reaching the
    // handler.
    EXPECT_EQ(control.EventSink()->Invoke(DISPID_MOUSEDOWN, IID_NULL, 0, DISPATCH_METHOD, &three, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(calls.size(), std::size(cases));
    // The handler clears the key, and this change must reach the caller through the by-reference
    // argument.
    control.SetOnKeyDown([](ui::TWindow&, WORD& key, ui::TShiftState) { key = 0; });
    short key = 'Q';
    // The key is the first declared argument, so it sits last (rgvarg[1]) and points at the local
    // key; rgvarg[0] is the shift.
    VARIANT keyArguments[2] = {Short(0), Short(0)};
    keyArguments[1].vt = VT_I2 | VT_BYREF;
    keyArguments[1].piVal = &key;
    DISPPARAMS keyParameters{keyArguments, nullptr, 2, 0};
    control.EventSink()->Invoke(DISPID_KEYDOWN, IID_NULL, 0, DISPATCH_METHOD, &keyParameters, nullptr, nullptr, nullptr);
    // The key reads 0 only if the sink wrote the handler's change back through piVal.
    EXPECT_EQ(key, 0);
}

// A connection point may ask a sink for IUnknown to check its identity; the sink must answer.
TEST(FlashControlEventSink, AnswersIUnknownAndTheEventInterfaceWithItself) {
    // The sink exists without any runtime or window, so its COM identity can be checked by itself.
    InstallRuntimeFromStream({});
    TFlashPlayerControl control;
    IDispatch* sink = control.EventSink();
    for (const IID& iid : {IID_IUnknown, IID_IDispatch, flashrt::kIidFlashRuntimeEvents}) {
        ComPtr<IUnknown> answer;
        // Each of the three IIDs must give back the same pointer as the sink itself.
        EXPECT_EQ(sink->QueryInterface(iid, answer.PutVoid()), S_OK);
        EXPECT_EQ(answer.Get(), static_cast<IUnknown*>(sink));
    }
    ComPtr<IUnknown> other;
    // Any other interface must fail with E_NOINTERFACE and leave the out pointer null.
    EXPECT_EQ(sink->QueryInterface(IID_IOleObject, other.PutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(other);
}

// A handler exception must not pass back into COM or the window procedure; it goes to the reporter
// or to a message box.
TEST(FlashControlEventSink, HandlerExceptionsStopAtTheBoundary) {
    InstallRuntimeFromStream({});
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;
    std::vector<std::string> reported;
    // The reporter collects each message so the test can see what was caught at the sink.
    ui::SetExceptionReporter([&](const std::string& message) { reported.push_back(message); });
    control.SetOnFSCommand([](TFlashPlayerControl&, const std::wstring&, const std::wstring&) {
        throw std::runtime_error("handler failed");
    });
    BSTR command = SysAllocString(L"quit"), args = SysAllocString(L"");
    VARIANT arguments[2];
    VariantInit(&arguments[0]);
    VariantInit(&arguments[1]);
    // Arguments are stored last first, so rgvarg[0] is the args and rgvarg[1] is the command.
    arguments[0].vt = arguments[1].vt = VT_BSTR;
    arguments[0].bstrVal = args;
    arguments[1].bstrVal = command;
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    // Invoke must still return S_OK after the handler threw, while the reporter receives its
    // what() text.
    EXPECT_EQ(control.EventSink()->Invoke(flashrt::kDispidFSCommand, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr,
                                          nullptr, nullptr),
              S_OK);
    SysFreeString(command);
    SysFreeString(args);
    // The reporter is reset before checking, so a failed check leaves no reporter pointing at this
    // test's local vector.
    ui::SetExceptionReporter(nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});

    // In the window procedure: the design's message box, and the message counts as handled.
    static std::vector<std::string> boxes;
    // The handler lambda captures nothing, so it reaches the list through a static; the list is
    // cleared because a static keeps its contents from a previous run.
    boxes.clear();
    const auto previous = app::SetMessageBoxHandler([](HWND, const char* text, const char*, UINT) {
        boxes.emplace_back(text);
        return IDOK;
    });
    control.SetOnMouseDown([](ui::TWindow&, TMouseButton, ui::TShiftState, int, int) { throw std::runtime_error("down"); });
    // A SendMessage result of 0 shows the message was treated as handled after the box, whose text
    // must be "oops".
    EXPECT_EQ(SendMessageA(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0), 0);
    app::SetMessageBoxHandler(previous);
    EXPECT_EQ(boxes, std::vector<std::string>{"oops"});
}

// --- mouse routing ----------------------------------------------------------------------------

TEST_F(FlashControl, IgnoreMouseAndStandartMenuDecideWhichPressesTheRuntimeSees) {
    // Each case builds a fresh control; the runtime sees a left press unless the mouse is ignored,
    // sees a left release even then, and sees a right press only with the standard menu.
    const TRuntimeFromStream installed;
    const struct {
        const char* name;
        bool ignoreMouse, standartMenu;
        UINT message;
        bool runtimeSees;
        int mouseDowns;  // the control's own, plus the runtime's event when it saw the press
    } cases[] = {
        {"left press", false, false, WM_LBUTTONDOWN, true, 2},
        {"left press, mouse ignored", true, false, WM_LBUTTONDOWN, false, 1},
        {"left release, mouse ignored", true, false, WM_LBUTTONUP, true, 0},
        {"right press", false, false, WM_RBUTTONDOWN, false, 1},
        {"right press, standard menu", false, true, WM_RBUTTONDOWN, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is created before the control, so it records what reaches the runtime's window
        // from the moment it exists.
        const fixtures::TRuntimeWindowLog log;
        TPlacedControl placed;
        TFlashPlayerControl& control = placed.control;
        control.SetIgnoreMouse(c.ignoreMouse);
        control.SetStandartMenu(c.standartMenu);
        // A runtime menu would start a modal loop and keep SendMessage from returning.
        control.SetMenu(false);  // no modal runtime menu here
        int downs = 0, clicks = 0;
        control.SetOnMouseDown([&](ui::TWindow&, TMouseButton, ui::TShiftState, int, int) { ++downs; });
        control.SetOnClick([&](ui::TWindow&) { ++clicks; });
        SendMessageA(control.Handle(), c.message, 0, MAKELPARAM(30, 30));
        EXPECT_EQ(log.Saw(c.message), c.runtimeSees);
        EXPECT_EQ(downs, c.mouseDowns);
        // The release produces at least one click even though the press was never sent.
        if (c.message == WM_LBUTTONUP) EXPECT_GE(clicks, 1);
    }
}

// Closes the menu a right press opened, noting that one was open.
bool g_menuWasOpen = false;
// Runs inside the menu's modal loop; it closes the visible menu window if there is one, notes that
// it was open, and kills its own timer so it fires only once.
void CALLBACK CloseOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        g_menuWasOpen = true;
        EndMenu();
    }
    KillTimer(nullptr, timer);
}

// A right press opens a modal menu, and SendMessage does not return until the menu closes; the 200
// ms thread timer fires inside that menu loop and closes it.
TEST_F(FlashControl, ARightPressOpensTheRuntimesMenuOrTheControlsPopupMenu) {
    const TRuntimeFromStream installed;
    // One popup serves both passes and is destroyed after the loop.
    const HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "Player command");
    for (const bool ownPopup : {false, true}) {
        SCOPED_TRACE(ownPopup ? "popup menu assigned" : "runtime's menu");
        const fixtures::TRuntimeWindowLog log;
        TPlacedControl placed;
        TFlashPlayerControl& control = placed.control;
        control.SetStandartMenu(true);
        control.SetMenu(true);
        if (ownPopup) control.SetPopupMenu(popup);
        int downs = 0;
        control.SetOnMouseDown([&](ui::TWindow&, TMouseButton, ui::TShiftState, int, int) { ++downs; });
        g_menuWasOpen = false;
        SetTimer(nullptr, 0, 200, &CloseOpenMenu);
        SendMessageA(control.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
        EXPECT_TRUE(g_menuWasOpen);
        // The control's popup menu takes the press whole: neither the runtime nor the handler sees it.
        EXPECT_EQ(log.Saw(WM_RBUTTONDOWN), !ownPopup);
        // With the runtime's menu, the press counts twice, once from the control and once from the
        // runtime's event.
        EXPECT_EQ(downs, ownPopup ? 0 : 2);
    }
    DestroyMenu(popup);
}

// --- the site -----------------------------------------------------------------------------------

TEST_F(FlashControl, ActivationWithoutAParentWindowFailsWithTheHostsMessage) {
    // Without a parent window, CreateHandle must throw EOleControlError with the host's own
    // message and leave no handle behind.
    const TRuntimeFromStream installed;
    TFlashPlayerControl control;
    ASSERT_TRUE(control.HasRuntime());
    try {
        control.CreateHandle();
        ADD_FAILURE() << "a runtime without a window to live in was activated";
    } catch (const EOleControlError& error) {
        EXPECT_STREQ(error.what(), "OLE control activation failed");
    }
    EXPECT_FALSE(control.HandleAllocated());
}

// Returns the client site the control handed to the runtime object, which is the object under test
// in the site checks.
ComPtr<IOleClientSite> SiteOf(TFlashPlayerControl& control) {
    ComPtr<IOleClientSite> site;
    control.RuntimeObject()->GetClientSite(site.Receive());
    return site;
}

// Checks the control's site as the runtime sees it: ambient properties, the in-place window
// context, border requests and coordinate conversion.
TEST_F(FlashControl, SiteAnswersAmbientPropertiesWindowContextAndBorderRequests) {
    const TRuntimeFromStream installed;
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;
    const ComPtr<IOleClientSite> site = SiteOf(control);
    ASSERT_TRUE(site);

    const auto ambient = site.As<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(ambient);
    const struct {
        DISPID id;
        VARTYPE type;
        // VARIANT_TRUE is -1, so a VT_BOOL answer is compared as the long value of its boolVal.
        long value;  // VT_BOOL as 0 / -1
    } answers[] = {
        {DISPID_AMBIENT_BACKCOLOR, VT_I4, long(control.Color())},
        {DISPID_AMBIENT_FORECOLOR, VT_I4, long(control.FontColor())},
        {DISPID_AMBIENT_LOCALEID, VT_I4, long(GetUserDefaultLCID())},
        {DISPID_AMBIENT_MESSAGEREFLECT, VT_BOOL, VARIANT_TRUE},
        {DISPID_AMBIENT_USERMODE, VT_BOOL, VARIANT_TRUE},
        {DISPID_AMBIENT_UIDEAD, VT_BOOL, VARIANT_FALSE},
        {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, VARIANT_FALSE},
        {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, VARIANT_FALSE},
        {DISPID_AMBIENT_SUPPORTSMNEMONICS, VT_BOOL, VARIANT_TRUE},
        {DISPID_AMBIENT_AUTOCLIP, VT_BOOL, VARIANT_TRUE},
    };
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.id);
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(ambient->Invoke(a.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
        EXPECT_EQ(result.vt, a.type);
        EXPECT_EQ(a.type == VT_BOOL ? long(result.boolVal) : result.lVal, a.value);
    }
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_DISPLAYNAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    // The display name is the name TPlacedControl gave the control.
    EXPECT_EQ(std::wstring(result.bstrVal), L"plr");
    // The result holds a BSTR and then an IDispatch, so it is cleared after each use before being
    // reused.
    VariantClear(&result);
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_FONT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    ComPtr<IFont> font;
    EXPECT_EQ(result.pdispVal->QueryInterface(IID_IFont, font.PutVoid()), S_OK);
    VariantClear(&result);
    // An unknown DISPID, or a known one invoked as a method rather than a property get, must fail
    // with DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(ambient->Invoke(-999, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);

    // The window context: the control as frame, no document, its bounds, the whole clip range.
    const auto inPlace = site.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
    ASSERT_TRUE(inPlace);
    HWND window = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&window), S_OK);
    // The site's window is the host, not the control's own handle.
    EXPECT_EQ(window, placed.host.Handle());
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    // The first member, the structure's size, is set so the site knows which layout to fill.
    OLEINPLACEFRAMEINFO frameInfo{sizeof frameInfo};
    ASSERT_EQ(inPlace->GetWindowContext(frame.Receive(), document.Receive(), &position, &clip, &frameInfo), S_OK);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(document);
    EXPECT_TRUE(EqualRect(&position, &control.Bounds()));
    const RECT everything{0, 0, 32767, 32767};
    // The clip range covers 0 to 32767 on both axes, so the site never clips the runtime.
    EXPECT_TRUE(EqualRect(&clip, &everything));
    EXPECT_EQ(frameInfo.hwndFrame, placed.host.Handle());
    EXPECT_EQ(frame->GetWindow(&window), S_OK);
    EXPECT_EQ(window, placed.host.Handle());

    RECT border{};
    BORDERWIDTHS widths{1, 1, 1, 1};
    EXPECT_EQ(frame->GetBorder(&border), HRESULT(0x800401A1));
    EXPECT_EQ(frame->RequestBorderSpace(&widths), HRESULT(0x800401A1));
    EXPECT_EQ(frame->SetBorderSpace(&widths), E_NOTIMPL);
    // S_FALSE means the frame did not handle the accelerator.
    EXPECT_EQ(frame->TranslateAccelerator(nullptr, 0), S_FALSE);

    // HIMETRIC both ways: one inch is 2540.
    const auto controlSite = site.As<IOleControlSite>(IID_IOleControlSite);
    // At 96 dpi, 2540 HIMETRIC is 96 pixels and 5080 is 192; going back, 48 pixels give 1270 and
    // 96 give 2540, so the exact float comparisons hold.
    ASSERT_TRUE(controlSite);
    const HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    POINTL himetric{2540, 5080};
    POINTF pixels{};
    EXPECT_EQ(controlSite->TransformCoords(&himetric, &pixels, XFORMCOORDS_HIMETRICTOCONTAINER), S_OK);
    EXPECT_EQ(pixels.x, float(dpiX));
    EXPECT_EQ(pixels.y, float(2 * dpiY));
    pixels = POINTF{float(dpiX) / 2, float(dpiY)};
    EXPECT_EQ(controlSite->TransformCoords(&himetric, &pixels, XFORMCOORDS_CONTAINERTOHIMETRIC), S_OK);
    EXPECT_EQ(himetric.x, 1270);
    EXPECT_EQ(himetric.y, 2540);
}

TEST_F(FlashControl, ReflectedMessagesAndResizingReachTheRuntimeTheHostsWay) {
    const TRuntimeFromStream installed;
    fixtures::TRuntimeWindowLog log;
    TPlacedControl placed;
    TFlashPlayerControl& control = placed.control;

    // A message at an offset of 0xBC00 must reach the runtime at the same offset from 0x2000:
    // 0xBC05 arrives as 0x2005, and never as 0xBC05.
    SendMessageA(control.Handle(), 0xBC05, 0, 0);
    EXPECT_TRUE(log.Saw(0x2005));
    EXPECT_FALSE(log.Saw(0xBC05));
    // A reflected key the runtime's accelerators do not take goes on the same way.
    SendMessageA(control.Handle(), 0xBC00 + WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(log.Saw(0x2000 + WM_KEYDOWN));

    // A new size is offered to the runtime in HIMETRIC; WM_SIZE itself stays with the control,
    // which activates the runtime again at its new bounds.
    log.Clear();
    // At 96 dpi, the new extent is MulDiv(200, 2540, 96) = 5292 by MulDiv(150, 2540, 96) = 3969
    // HIMETRIC, with MulDiv rounding 5291.67 and 3968.75 to the nearest whole value.
    control.SetBounds(10, 20, 200, 150);
    RECT client{};
    GetClientRect(control.Handle(), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    SIZEL extent{};
    ASSERT_EQ(control.RuntimeObject()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(extent.cx, MulDiv(200, 2540, GetDeviceCaps(screen, LOGPIXELSX)));
    EXPECT_EQ(extent.cy, MulDiv(150, 2540, GetDeviceCaps(screen, LOGPIXELSY)));
    ReleaseDC(nullptr, screen);
    // The runtime's window must not be sent WM_SIZE.
    EXPECT_FALSE(log.Saw(WM_SIZE));

    // The handle can be given up (the runtime closes its window) and made again.
    const HWND first = control.Handle();
    // Destroying the handle closes the runtime's window as well, and CreateHandle must then place
    // a new runtime window under the host.
    control.DestroyHandle();
    EXPECT_FALSE(control.HandleAllocated());
    EXPECT_FALSE(IsWindow(first));
    control.CreateHandle();
    EXPECT_EQ(FindWindowExA(placed.host.Handle(), nullptr, TFlashOCXLoader::PrivateClassName().c_str(), nullptr),
              control.Handle());
}

// OLEMENUGROUPWIDTHS keeps the container's groups at even indices 0, 2 and 4, so the form's two
// items (File and Help) go into group 0 and groups 2 and 4 stay empty.
TEST_F(FlashControl, SharedMenusTakeTheFormsMenuAsGroupZeroAndGiveItBackIntact) {
    const TRuntimeFromStream installed;
    TPlacedControl placed;
    const HMENU formMenu = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1, "Open");
    AppendMenuA(formMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    AppendMenuA(formMenu, MF_STRING, 2, "Help");
    SetMenu(placed.host.Handle(), formMenu);

    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{sizeof frameInfo};
    SiteOf(placed.control).As<IOleInPlaceSite>(IID_IOleInPlaceSite)->GetWindowContext(frame.Receive(), document.Receive(),
                                                                                      &position, &clip, &frameInfo);
    ASSERT_TRUE(frame);
    const HMENU shared = CreateMenu();
    // The 9s show that InsertMenus overwrites each container width it reports.
    OLEMENUGROUPWIDTHS widths{{9, 9, 9, 9, 9, 9}};
    ASSERT_EQ(frame->InsertMenus(shared, &widths), S_OK);
    EXPECT_EQ(widths.width[0], 2);
    EXPECT_EQ(widths.width[2], 0);
    EXPECT_EQ(widths.width[4], 0);
    EXPECT_EQ(GetMenuItemCount(shared), 2);

    const HOLEMENU descriptor = OleCreateMenuDescriptor(shared, &widths);
    // The shared menu replaces the form's menu on the host, and SetMenu with nulls puts the form's
    // menu back.
    EXPECT_EQ(frame->SetMenu(shared, descriptor, placed.control.Handle()), S_OK);
    EXPECT_EQ(GetMenu(placed.host.Handle()), shared);
    EXPECT_EQ(frame->SetMenu(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(GetMenu(placed.host.Handle()), formMenu);
    OleDestroyMenuDescriptor(descriptor);

    // RemoveMenus must empty the shared menu without destroying the form's File submenu, which
    // keeps its single item.
    EXPECT_EQ(frame->RemoveMenus(shared), S_OK);
    EXPECT_EQ(GetMenuItemCount(shared), 0);
    EXPECT_TRUE(IsMenu(file)) << "the form's submenu survives the shared menu";
    EXPECT_EQ(GetMenuItemCount(file), 1);
    // The shared menu is destroyed only after the removal, since destroying a menu also destroys
    // the submenus it still holds.
    DestroyMenu(shared);
}

}  // namespace
