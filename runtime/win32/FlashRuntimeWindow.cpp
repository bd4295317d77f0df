// The runtime's own child window: painting, the frame timer, mouse and keyboard
// events for the container, the context menu and the window commands.
#include <windows.h>
#include <commdlg.h>
#include <windowsx.h>

#include "runtime/win32/FlashRuntime.h"
#include "runtime/win32/Module.h"
#include "runtime/win32/RuntimeResources.h"

namespace flashrt {
namespace {

constexpr char kWindowClass[] = "FlashRuntimeWindow";
// Timer id: WM_TIMER with any other id is ignored, and SetTimer and KillTimer use it to replace or
// stop this one timer.
constexpr UINT_PTR kFrameTimer = 1;
// Byte offset into the window's extra bytes; RegisterWindowClass reserves exactly one LONG_PTR, so
// this must stay 0.
constexpr int kRuntimeSlot = 0;  // window extra bytes holding the runtime object

// A host's ShowAll and Print arrive as WM_COMMAND and the menu's picks go to HandleCommand
// directly, so both must use the same numbers.
static_assert(FLASHRT_CMD_SHOW_ALL == kCommandShowAll && FLASHRT_CMD_PRINT == kCommandPrint,
              "the context menu sends the host's window commands");

// Standard control events.
enum : DISPID {
    kDispidClick = -600,
    kDispidDblClick = -601,
    kDispidKeyDown = -602,
    kDispidKeyPress = -603,
    kDispidKeyUp = -604,
    kDispidMouseDown = -605,
    kDispidMouseMove = -606,
    kDispidMouseUp = -607,
};

// Zoom steps of the context menu, in the percent Zoom takes.
constexpr int kZoomInPercent = 50;
constexpr int kZoomOutPercent = 200;
constexpr long kQualityLow = 0;
constexpr long kQualityHigh = 1;

// Set once the class is usable so later windows skip RegisterClassExA;
// UnregisterRuntimeWindowClass clears it.
bool g_classRegistered = false;

bool RegisterWindowClass() {
    if (g_classRegistered) return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, which HandleInput turns into the
    // DblClick event.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &TFlashRuntime::WindowProcEntry;
    windowClass.cbWndExtra = sizeof(LONG_PTR);  // the runtime object; GWLP_USERDATA stays the host's
    windowClass.hInstance = ModuleHandle();
    windowClass.hCursor = LoadCursorA(ModuleHandle(), MAKEINTRESOURCEA(FLASHRT_CURSOR_HAND));
    windowClass.lpszClassName = kWindowClass;
    // A class already registered under this name counts as success, so a repeated registration
    // does not fail.
    g_classRegistered = RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return g_classRegistered;
}

// Shift is 1, control 2 and alt 4; GetKeyState is negative while a key is down, so control with
// alt gives 6.
short ShiftBits() {
    return static_cast<short>(((GetKeyState(VK_SHIFT) < 0) ? 1 : 0) | ((GetKeyState(VK_CONTROL) < 0) ? 2 : 0) |
                              ((GetKeyState(VK_MENU) < 0) ? 4 : 0));
}

// Buttons held during a move, with the same bit values MessageButton uses: left with middle held
// gives 5.
short ButtonBits(WPARAM keys) {
    return static_cast<short>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) | ((keys & MK_MBUTTON) ? 4 : 0));
}

// The button a press or release message is about (its own bit is not in wParam on release).
short MessageButton(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return 4;
    default: return 1;
    }
}

// These VARIANTs own no data, so callers need no VariantClear.
VARIANT ShortArgument(short value) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I2;
    argument.iVal = value;
    return argument;
}

VARIANT LongArgument(long value) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

// The event handler may write through the pointer, so the short must live until FireEvent returns,
// as the callers' locals do.
VARIANT ShortReference(short* value) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I2 | VT_BYREF;
    argument.piVal = value;
    return argument;
}

}  // namespace

void UnregisterRuntimeWindowClass() {
    if (g_classRegistered) UnregisterClassA(kWindowClass, ModuleHandle());
    g_classRegistered = false;
}

bool TFlashRuntime::CreateRuntimeWindow(HWND parent, const RECT& position) {
    if (!RegisterWindowClass()) return false;
    // `this` goes in as the create parameter; WM_NCCREATE stores it in the slot before window_ is
    // assigned.
    window_ = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_CLIPSIBLINGS, position.left, position.top,
                              position.right - position.left, position.bottom - position.top, parent, nullptr,
                              ModuleHandle(), this);
    if (window_ == nullptr) return false;
    // Messages sent during CreateWindowExA reach DefWindowProcA because window_ was still null, so
    // the size and timer are set up here.
    UpdateClientSize();
    RestartTimer();
    return true;
}

void TFlashRuntime::DestroyRuntimeWindow() {
    // window_ is cleared first, so the messages DestroyWindow sends fail the window_ check in
    // WindowProcEntry, and a second call does nothing.
    if (HWND window = std::exchange(window_, nullptr)) {
        KillTimer(window, kFrameTimer);
        SetWindowLongPtrA(window, kRuntimeSlot, 0);
        DestroyWindow(window);
    }
}

void TFlashRuntime::RestartTimer() {
    // SetTimer on an existing id replaces it, so calling this again applies a changed
    // TimerIntervalMs.
    if (window_) SetTimer(window_, kFrameTimer, core_.TimerIntervalMs(), nullptr);
}

void TFlashRuntime::Invalidate() {
    // FALSE skips erasing the background; the container's advise sink also hears of the change, -1
    // meaning all of the content.
    if (window_) InvalidateRect(window_, nullptr, FALSE);
    if (viewAdvise_) viewAdvise_->OnViewChange(DVASPECT_CONTENT, -1);
}

void TFlashRuntime::UpdateClientSize() {
    RECT client{};
    // With no window the size becomes 0 by 0.
    if (window_) GetClientRect(window_, &client);
    core_.Geometry().SetClientSize(client.right, client.bottom);
}

LRESULT CALLBACK TFlashRuntime::WindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, kRuntimeSlot, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* runtime = reinterpret_cast<TFlashRuntime*>(GetWindowLongPtrA(window, kRuntimeSlot));
        // Messages during creation (window_ not yet set) or after DestroyRuntimeWindow (slot
        // cleared) take the default path.
        if (runtime == nullptr || runtime->window_ != window) return DefWindowProcA(window, message, wParam, lParam);
        // The extra reference keeps the object alive if an event sink drops the last outside
        // reference while the message is handled.
        runtime->AddRef();
        LRESULT result = 0;
        // Exceptions must not unwind into the system's message dispatch; a message that threw
        // returns 0.
        try {
            result = runtime->HandleMessage(message, wParam, lParam);
            runtime->DeliverNotifications();
        } catch (...) {
        }
        runtime->Release();
        return result;
    } catch (...) {
        return 0;
    }
}

LRESULT TFlashRuntime::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // EndPaint still runs when BeginPaint returns no DC, so the update region is validated
        // either way.
        HDC dc = BeginPaint(window_, &paint);
        if (dc) {
            RECT client{};
            GetClientRect(window_, &client);
            Paint(dc, client);
        }
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(window_, &client);
        // WM_PRINTCLIENT carries the target DC in wParam and leaves the window's own update region
        // alone.
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
    case WM_SIZE:
        UpdateClientSize();
        Invalidate();
        return 0;
    case WM_TIMER:
        if (wParam == kFrameTimer) core_.Tick(GetTickCount64());
        return 0;
    case WM_COMMAND: HandleCommand(LOWORD(wParam)); return 0;
    // Returning 0 keeps DefWindowProcA from passing it on to the parent window.
    case WM_CONTEXTMENU: return 0;  // the right button press shows the menu
    default: break;
    }
    // Input the runtime turns into events is not handed to DefWindowProcA.
    if (HandleInput(message, wParam, lParam)) return 0;
    return DefWindowProcA(window_, message, wParam, lParam);
}

bool TFlashRuntime::HandleInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Focus brings key messages here; capture keeps moves and the release coming while the
        // button is held outside the window.
        SetFocus(window_);
        SetCapture(window_);
        FireMouseEvent(kDispidMouseDown, MessageButton(message), lParam);
        // The menu opens on the press: a host that keeps right clicks for its own menu hands
        // the runtime only the press when it wants the runtime's menu instead.
        if (message == WM_RBUTTONDOWN && core_.Properties().Menu) {
            // Capture is dropped so the popup menu's tracking gets the mouse; ShowContextMenu
            // returns only after the menu closes.
            ReleaseCapture();
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window_, &point);
            ShowContextMenu(point);
        }
        return true;
    case WM_MOUSEMOVE: FireMouseEvent(kDispidMouseMove, ButtonBits(wParam), lParam); return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        ReleaseCapture();
        FireMouseEvent(kDispidMouseUp, MessageButton(message), lParam);
        // Click follows MouseUp only for the left button, as DblClick below only exists for it.
        if (message == WM_LBUTTONUP) FireEvent(kDispidClick, nullptr, 0);
        return true;
    case WM_LBUTTONDBLCLK: FireEvent(kDispidDblClick, nullptr, 0); return true;
    case WM_KEYDOWN: FireKeyEvent(kDispidKeyDown, wParam); return true;
    case WM_KEYUP: FireKeyEvent(kDispidKeyUp, wParam); return true;
    case WM_CHAR: {
        // KeyPress takes the character by reference, so a handler can change the local copy.
        short character = static_cast<short>(wParam);
        VARIANT argument = ShortReference(&character);
        FireEvent(kDispidKeyPress, &argument, 1);
        return true;
    }
    default: return false;
    }
}

void TFlashRuntime::FireMouseEvent(DISPID id, WPARAM buttons, LPARAM position) {
    // Declared order: button, shift, x, y; DISPPARAMS holds them last first.
    VARIANT arguments[4] = {LongArgument(GET_Y_LPARAM(position)), LongArgument(GET_X_LPARAM(position)),
                            ShortArgument(ShiftBits()), ShortArgument(static_cast<short>(buttons))};
    // A left press at x 10, y 20 with shift held fills the array as y 20, x 10, shift 1, button 1.
    FireEvent(id, arguments, 4);
}

void TFlashRuntime::FireKeyEvent(DISPID id, WPARAM key) {
    // Declared order: key code (by reference), shift.
    short keyCode = static_cast<short>(key);
    // Shift comes first in the array because DISPPARAMS holds the declared arguments in reverse
    // order.
    VARIANT arguments[2] = {ShortArgument(ShiftBits()), ShortReference(&keyCode)};
    FireEvent(id, arguments, 2);
}

void TFlashRuntime::HandleCommand(WORD command) {
    switch (command) {
    // Play and Loop toggle, matching the check marks ShowContextMenu sets from the same state.
    case FLASHRT_CMD_PLAY: core_.SetPlaying(!core_.IsPlaying()); break;
    case FLASHRT_CMD_REWIND: core_.Rewind(); break;
    case FLASHRT_CMD_FORWARD: core_.Forward(); break;
    case FLASHRT_CMD_BACK: core_.Back(); break;
    case FLASHRT_CMD_LOOP: core_.SetLoop(!core_.Loop()); break;
    // Zoom, ShowAll and quality change only how the movie is drawn, so a repaint is all that
    // follows.
    case FLASHRT_CMD_ZOOM_IN: core_.Geometry().Zoom(kZoomInPercent); Invalidate(); break;
    case FLASHRT_CMD_ZOOM_OUT: core_.Geometry().Zoom(kZoomOutPercent); Invalidate(); break;
    case FLASHRT_CMD_SHOW_ALL: core_.Geometry().ShowAll(); Invalidate(); break;
    case FLASHRT_CMD_QUALITY_LOW: core_.Properties().Quality = kQualityLow; Invalidate(); break;
    case FLASHRT_CMD_QUALITY_HIGH: core_.Properties().Quality = kQualityHigh; Invalidate(); break;
    case FLASHRT_CMD_PRINT: Print(); break;
    default: break;
    }
}

void TFlashRuntime::ShowContextMenu(POINT screenPoint) {
    // The menu is loaded fresh each time and destroyed at the end, so the check marks never carry
    // over.
    HMENU menu = LoadMenuA(ModuleHandle(), MAKEINTRESOURCEA(FLASHRT_MENU_CONTEXT));
    if (menu == nullptr) return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        CheckMenuItem(popup, FLASHRT_CMD_PLAY, MF_BYCOMMAND | (core_.IsPlaying() ? MF_CHECKED : MF_UNCHECKED));
        CheckMenuItem(popup, FLASHRT_CMD_LOOP, MF_BYCOMMAND | (core_.Loop() ? MF_CHECKED : MF_UNCHECKED));
        // TPM_RETURNCMD makes TrackPopupMenu return the picked id, or 0 when dismissed, instead of
        // posting WM_COMMAND; TPM_RIGHTBUTTON lets the right button pick.
        const UINT command = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x,
                                                              screenPoint.y, 0, window_, nullptr));
        if (command != 0) HandleCommand(static_cast<WORD>(command));
    }
    // Destroying the loaded menu also destroys its submenu.
    DestroyMenu(menu);
}

void TFlashRuntime::Print() {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    // PD_RETURNDC asks for a printer DC; page ranges and selection are hidden, and no warning
    // appears without a default printer.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOWARNING;
    if (!PrintDlgA(&dialog) || dialog.hDC == nullptr) return;  // cancelled or no printer: nothing to say
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = "Flash movie";
    if (StartDocA(dialog.hDC, &document) > 0) {
        if (StartPage(dialog.hDC) > 0) {
            // The movie is painted over the whole printable area in device pixels, HORZRES by
            // VERTRES.
            Paint(dialog.hDC, RECT{0, 0, GetDeviceCaps(dialog.hDC, HORZRES), GetDeviceCaps(dialog.hDC, VERTRES)});
            EndPage(dialog.hDC);
        }
        EndDoc(dialog.hDC);
    }
    // The DC and the two global blocks PrintDlgA filled in belong to the caller.
    DeleteDC(dialog.hDC);
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
}

}  // namespace flashrt
