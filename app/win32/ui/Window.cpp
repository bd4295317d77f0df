/*
 * Wraps Win32 windows in TWindow objects. A window is either created by CreateHandle, which passes
 * the object through CreateWindowEx so StaticWindowProc can attach it at WM_NCCREATE, or adopted
 * by AdoptHandle, which subclasses an existing handle. In both cases a window property leads from
 * the handle back to the object. Every message goes through RouteMessage, which tracks bounds,
 * calls the overridable WindowProc and detaches at WM_NCDESTROY. Paint, mouse and key messages
 * become virtual calls and optional event callbacks, and exceptions never leave the window
 * procedure.
 */
#include "app/win32/ui/Window.h"

#include <windowsx.h>

#include <exception>
#include <set>
#include <utility>
#include <system_error>

namespace ui {
namespace {

// The window property that leads from a handle to its object; a property rather than the user
// data slot, so that adopted windows keep whatever their own module stored there.
constexpr char kObjectProperty[] = "ui.TWindow";

// The executable's own module; classes are registered and windows created under it.
HINSTANCE ProgramInstance() { return GetModuleHandleA(nullptr); }

void RegisterWindowClass(const TWindowClass& description, WNDPROC procedure) {
    // Names already registered by this code are skipped. A class registered elsewhere under the
    // same name is accepted as it stands.
    static std::set<std::string> registered;
    if (registered.count(description.Name) != 0) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = description.Style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ProgramInstance();
    windowClass.hCursor = LoadCursorA(nullptr, description.Cursor);
    windowClass.hbrBackground = description.Background;
    windowClass.lpszClassName = description.Name;
    if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::system_error(int(GetLastError()), std::system_category(), "RegisterClassEx");
    registered.insert(description.Name);
}

// Double clicks and button-ups map the same way as downs. Any other message, including the
// left-button ones, gives mbLeft.
TMouseButton ButtonOf(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return TMouseButton::mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
    }
}

TExceptionReporter& Reporter() {
    static TExceptionReporter reporter;
    return reporter;
}

// Must run inside a catch handler, because it rethrows the exception in flight to read its text.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// Catches its own failures, so a failing reporter cannot throw out of it.
void HandleException() noexcept {
    try {
        const std::string text = CurrentExceptionText();
        if (Reporter())
            Reporter()(text);
        else
            OutputDebugStringA(("Unhandled exception: " + text + "\n").c_str());
    } catch (...) {
    }
}

TExceptionReporter SetExceptionReporter(TExceptionReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

// Button, Shift and Ctrl states come from the message's key flags. Alt is not among them, so it is
// read from the keyboard state, where a negative value means the key is held.
TShiftState MouseShiftState(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

TShiftState KeyboardShiftState() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

TWindow::TWindow() : color_(GetSysColor(COLOR_BTNFACE)), fontColor_(GetSysColor(COLOR_WINDOWTEXT)) {}

TWindow::~TWindow() {
    // Only this class's part is left here: an adopted window gets its procedure back, an own
    // window is destroyed.
    try {
        // The call is qualified so this class's version runs even though derived parts are already
        // gone. Errors are dropped because an exception leaving a destructor would end the
        // program.
        TWindow::DestroyHandle();
    } catch (...) {
    }
}

TWindow* TWindow::FromHandle(HWND window) {
    return window ? static_cast<TWindow*>(GetPropA(window, kObjectProperty)) : nullptr;
}

void TWindow::CreateHandle() {
    if (handle_) return;
    const TWindowClass description = WindowClass();
    RegisterWindowClass(description, &TWindow::StaticWindowProc);
    // WS_CHILD follows from having a parent and WS_VISIBLE from the visible flag, so neither needs
    // to be in style_.
    const DWORD style = style_ | (parent_ ? WS_CHILD : 0) | (visible_ ? WS_VISIBLE : 0);
    // handle_ is not taken from the return value: StaticWindowProc attaches this object at
    // WM_NCCREATE, during this call.
    const HWND window = CreateWindowExA(exStyle_, description.Name, text_.c_str(), style, bounds_.left, bounds_.top,
                                        Width(), Height(), parent_, nullptr, ProgramInstance(), this);
    if (window == nullptr) throw std::system_error(int(GetLastError()), std::system_category(), "CreateWindowEx");
    if (font_) SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void TWindow::DestroyHandle() {
    if (!handle_) return;
    if (adopted_)
        ReleaseAdoptedHandle();
    else
        DestroyWindow(handle_);  // WM_NCDESTROY detaches
}

void TWindow::SetParentHandle(HWND parent) {
    parent_ = parent;
    if (handle_) ::SetParent(handle_, parent);
}

// The parent's handle is made first, so a child always gets a real parent handle even if the
// parent was not yet created.
void TWindow::SetParent(TWindow& parent) {
    parent.CreateHandle();
    SetParentHandle(parent.Handle());
}

void TWindow::SetText(const std::string& text) {
    text_ = text;
    if (handle_) SetWindowTextA(handle_, text_.c_str());
}

void TWindow::SetBounds(int left, int top, int width, int height) {
    // Stored as a rectangle: left 10, top 20, width 100 and height 50 give right 110 and bottom
    // 70.
    bounds_ = RECT{left, top, left + width, top + height};
    if (handle_) SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TWindow::ClientRect() const {
    // Before the handle exists, the client area is taken as the full size of the bounds.
    RECT client{0, 0, Width(), Height()};
    if (handle_) GetClientRect(handle_, &client);
    return client;
}

void TWindow::SetVisible(bool visible) {
    visible_ = visible;
    if (handle_) ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
}

void TWindow::Invalidate() {
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWindow::SetColor(COLORREF color) {
    color_ = color;
    Invalidate();
    NotifyChildren(kParentColorChanged);
}

void TWindow::SetFont(HFONT font) {
    font_ = font;
    if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    NotifyChildren(kParentFontChanged);
}

void TWindow::NotifyChildren(UINT message) {
    if (!handle_) return;
    // Only direct children are sent the message.
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, message, 0, 0);
}

void TWindow::SetFontColor(COLORREF color) {
    fontColor_ = color;
    Invalidate();
}

LRESULT TWindow::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
    return handle_ ? SendMessageA(handle_, message, wParam, lParam) : 0;
}

void TWindow::Click() {
    if (onClick_) onClick_(*this);
}

void TWindow::DblClick() {
    if (onDblClick_) onDblClick_(*this);
}

void TWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(*this, button, shift, x, y);
}

void TWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseUp_) onMouseUp_(*this, button, shift, x, y);
}

void TWindow::MouseMove(TShiftState shift, int x, int y) {
    if (onMouseMove_) onMouseMove_(*this, shift, x, y);
}

void TWindow::KeyDown(WORD& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(*this, key, shift);
}

void TWindow::KeyUp(WORD& key, TShiftState shift) {
    if (onKeyUp_) onKeyUp_(*this, key, shift);
}

void TWindow::KeyPress(wchar_t& key) {
    if (onKeyPress_) onKeyPress_(*this, key);
}

LRESULT TWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleMessage(message, wParam, lParam, result)) return result;
    return DefaultHandler(message, wParam, lParam);
}

bool TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(handle_, &paint)) Paint(dc, paint.rcPaint);
        // EndPaint is called even when BeginPaint gave no device context, so every BeginPaint is
        // paired.
        EndPaint(handle_, &paint);
        result = 0;
        return true;
    }
    case WM_ERASEBKGND: result = 1; return true;  // Paint covers every pixel
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam), ClientRect());
        result = 0;
        return true;
    case WM_CONTEXTMENU: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // -1, -1 marks a menu key press rather than a click, so the menu opens at the window's
        // client corner.
        if (point.x == -1 && point.y == -1) {  // from the keyboard: the window's corner
            point = POINT{0, 0};
            ClientToScreen(handle_, &point);
        }
        // With no popup menu, the message goes to the default handler, which passes it to the
        // parent for a child window.
        if (!ShowPopupMenu(point)) return false;
        result = 0;
        return true;
    }
    default: break;
    }
    return HandleMouseMessage(message, wParam, lParam, result) || HandleKeyMessage(message, wParam, lParam, result);
}

bool TWindow::HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const TShiftState shift = MouseShiftState(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        MouseDown(ButtonOf(message), shift, x, y);
        // Downs are reported before the default handler runs; ups and moves are reported after it.
        result = DefaultHandler(message, wParam, lParam);
        return true;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (message == WM_LBUTTONDBLCLK) DblClick();
        // DblClick fires for the left button only, followed by a down with ssDouble for any
        // button.
        MouseDown(ButtonOf(message), shift | ssDouble, x, y);
        result = DefaultHandler(message, wParam, lParam);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        result = DefaultHandler(message, wParam, lParam);
        const RECT client = ClientRect();
        // Click fires only for a left-button up inside the client area, so releasing after
        // dragging outside the window gives no click.
        if (message == WM_LBUTTONUP && PtInRect(&client, POINT{x, y})) Click();
        MouseUp(ButtonOf(message), shift, x, y);
        return true;
    }
    case WM_MOUSEMOVE:
        result = DefaultHandler(message, wParam, lParam);
        MouseMove(shift, x, y);
        return true;
    default: return false;
    }
}

bool TWindow::HandleKeyMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        WORD key = static_cast<WORD>(wParam);
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
            KeyDown(key, KeyboardShiftState());
        else
            KeyUp(key, KeyboardShiftState());
        // A handler that sets the key to 0 swallows it. Otherwise the key, possibly changed, goes
        // on to the default handler.
        result = key == 0 ? 0 : DefaultHandler(message, key, lParam);
        return true;
    }
    case WM_CHAR: {
        wchar_t character = static_cast<wchar_t>(wParam);
        KeyPress(character);
        result = character == 0 ? 0 : DefaultHandler(message, character, lParam);
        return true;
    }
    default: return false;
    }
}

LRESULT TWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    // An adopted window goes back to its own procedure; a window created here falls through to
    // DefWindowProc.
    return previousProc_ ? CallWindowProcA(previousProc_, handle_, message, wParam, lParam)
                         : DefWindowProcA(handle_, message, wParam, lParam);
}

// Called when WindowProc throws, so the message still gets its default handling.
LRESULT TWindow::WindowProcFailed(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultHandler(message, wParam, lParam);
}

void TWindow::Paint(HDC dc, const RECT& area) {
    // A fresh brush is made for each paint and deleted at once, so colour changes need no cached
    // brush.
    const HBRUSH brush = CreateSolidBrush(color_);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

bool TWindow::ShowPopupMenu(POINT screenPoint) {
    if (popupMenu_ == nullptr || handle_ == nullptr) return false;
    // The root window owns the menu, so its commands go to the top-level window.
    const HWND owner = GetAncestor(handle_, GA_ROOT);
    TrackPopupMenu(popupMenu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, owner ? owner : handle_,
                   nullptr);
    return true;
}

void TWindow::AdoptHandle(HWND window) {
    // Does nothing for an object that already holds a handle or for a null window.
    if (handle_ || window == nullptr) return;
    Attach(window);
    // previousProc_ receives the procedure that was in place, which DefaultHandler then calls.
    adopted_ = true;
    previousProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindow::StaticWindowProc)));
}

void TWindow::ReleaseAdoptedHandle() {
    if (!adopted_ || !handle_) return;
    // The old procedure is put back only while ours is still installed. If something subclassed
    // the window after us, restoring would cut that procedure out.
    if (GetWindowLongPtrA(handle_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TWindow::StaticWindowProc))
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    Detach();
}

void TWindow::Attach(HWND window) {
    handle_ = window;
    SetPropA(window, kObjectProperty, this);
}

void TWindow::Detach() {
    if (handle_) RemovePropA(handle_, kObjectProperty);
    handle_ = nullptr;
    adopted_ = false;
    previousProc_ = nullptr;
}

LRESULT CALLBACK TWindow::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        TWindow* object = FromHandle(window);
        // Before WM_NCCREATE there is no property yet, so the object comes from the CreateWindowEx
        // parameter. Messages that arrive before that go to DefWindowProc.
        if (object == nullptr && message == WM_NCCREATE) {
            object = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            if (object) object->Attach(window);
        }
        if (object == nullptr) return DefWindowProcA(window, message, wParam, lParam);
        return object->RouteMessage(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT TWindow::RouteMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Keeps bounds_ in step with moves and resizes made by anyone, not only by SetBounds. A
        // move shifts the rectangle and keeps its size.
        if (!(position->flags & SWP_NOMOVE)) OffsetRect(&bounds_, position->x - bounds_.left, position->y - bounds_.top);
        if (!(position->flags & SWP_NOSIZE)) {
            bounds_.right = bounds_.left + position->cx;
            bounds_.bottom = bounds_.top + position->cy;
        }
    }
    LRESULT result = 0;
    try {
        result = WindowProc(message, wParam, lParam);
    } catch (...) {
        try {
            result = WindowProcFailed(message, wParam, lParam);
        } catch (...) {
            result = 0;
        }
    }
    // Detaching after the last message means the property and handle_ never point at a destroyed
    // window. This is how DestroyHandle's DestroyWindow clears handle_.
    if (message == WM_NCDESTROY && handle_) Detach();
    return result;
}

}  // namespace ui
