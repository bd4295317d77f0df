// TWindow: the program's windowed control. It owns (or, for a window another module made, adopts
// and subclasses) one HWND, routes its messages through virtual handlers behind a boundary that
// catches everything, and keeps its bounds, visibility, colour, font and popup menu also while it
// has no handle. Mouse and keyboard messages become the notifications MouseDown, MouseUp,
// MouseMove, Click, DblClick, KeyDown, KeyUp and KeyPress, which raise the matching handlers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state bits: keys held, mouse buttons held, and a double click.
using TShiftState = uint16_t;
enum : TShiftState {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};

class TWindow;

// Messages between the layer's windows. A window whose font or colour changes tells its child
// windows; a parent hands a child's notification message back to the child reflected, as
// kReflectedBase + message (0xBC00-0xBFFF).
enum : UINT {
    kParentFontChanged = 0xB000,
    kParentColorChanged = 0xB001,
    kReflectedBase = 0xBC00,
    kReflectedLast = 0xBFFF,
};

using TNotifyEvent = std::function<void(TWindow& sender)>;
using TMouseEvent = std::function<void(TWindow& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TWindow& sender, TShiftState shift, int x, int y)>;
// The handler may change the key (0 consumes it).
using TKeyEvent = std::function<void(TWindow& sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TWindow& sender, wchar_t& key)>;

// Reports the exception being handled (call inside a catch block) through the installed reporter;
// the default writes it to the debugger output. Event handlers' exceptions end here, so that none
// unwinds into a window procedure or a COM caller.
void HandleException() noexcept;
using TExceptionReporter = std::function<void(const std::string& message)>;
// Replaces the reporter (nil restores the default); returns the previous one.
TExceptionReporter SetExceptionReporter(TExceptionReporter reporter);

// Shift state of a mouse message's key flags (MK_*), plus Alt from the keyboard.
TShiftState MouseShiftState(WPARAM keys);
// Shift state of the keyboard as it is now.
TShiftState KeyboardShiftState();

// How a window class of the program is registered.
struct TWindowClass {
    const char* Name = "TWindow";
    UINT Style = CS_DBLCLKS;
    LPCSTR Cursor = IDC_ARROW;  // a system cursor
    HBRUSH Background = nullptr;  // none: Paint covers every pixel
};

class TWindow {
public:
    TWindow();
    // Gives up the handle. A derived class whose handlers must see the handle's last messages
    // (WM_DESTROY) calls DestroyHandle in its own destructor, while it is still itself.
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The window object a handle belongs to, or nil.
    static TWindow* FromHandle(HWND window);

    // The handle is made on request; the object's bounds, style and visibility apply to it.
    virtual void CreateHandle();
    // Destroys (or, for an adopted window, releases) the handle; the object stays.
    virtual void DestroyHandle();
    HWND Handle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }

    // The parent window: a handle, or another window object (its handle is made when needed).
    virtual void SetParentHandle(HWND parent);
    void SetParent(TWindow& parent);
    HWND ParentHandle() const { return parent_; }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);

    // Bounds in the parent's client coordinates.
    const RECT& Bounds() const { return bounds_; }
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.right - bounds_.left; }
    int Height() const { return bounds_.bottom - bounds_.top; }
    virtual void SetBounds(int left, int top, int width, int height);
    RECT ClientRect() const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void Invalidate();

    // Style bits of the handle; WS_CHILD is added when there is a parent.
    DWORD Style() const { return style_; }
    void SetStyle(DWORD style) { style_ = style; }
    DWORD ExStyle() const { return exStyle_; }
    void SetExStyle(DWORD exStyle) { exStyle_ = exStyle; }

    COLORREF Color() const { return color_; }
    void SetColor(COLORREF color);
    // The font is not owned; nil means the system's GUI font.
    HFONT Font() const { return font_; }
    void SetFont(HFONT font);
    COLORREF FontColor() const { return fontColor_; }
    void SetFontColor(COLORREF color);

    // Shown for WM_CONTEXTMENU when assigned; its commands go to the top-level window. Not owned.
    HMENU PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(HMENU menu) { popupMenu_ = menu; }

    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }
    void SetOnMouseDown(TMouseEvent handler) { onMouseDown_ = std::move(handler); }
    void SetOnMouseUp(TMouseEvent handler) { onMouseUp_ = std::move(handler); }
    void SetOnMouseMove(TMouseMoveEvent handler) { onMouseMove_ = std::move(handler); }
    void SetOnKeyDown(TKeyEvent handler) { onKeyDown_ = std::move(handler); }
    void SetOnKeyUp(TKeyEvent handler) { onKeyUp_ = std::move(handler); }
    void SetOnKeyPress(TKeyPressEvent handler) { onKeyPress_ = std::move(handler); }

    // Sends a message to the handle (0 without one).
    LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Notifications; each raises its handler. Overridable to filter or add behaviour.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(wchar_t& key);

protected:
    // The class the handle is made of; registered on first use.
    virtual TWindowClass WindowClass() const { return {}; }

    // Every message of the handle enters here (inside the catch-all boundary). The default
    // offers it to HandleMessage and gives what that leaves to DefaultHandler.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Handles a message completely (including any default handling it wants) and returns true,
    // or returns false to leave it to DefaultHandler. The base handles painting and the mouse
    // and keyboard messages that raise the notifications.
    virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window procedure the handle had before this object: the system's default for own
    // windows, the original procedure for an adopted one.
    virtual LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    // Answer for a message whose handling threw; the default is the system's default handling.
    virtual LRESULT WindowProcFailed(UINT message, WPARAM wParam, LPARAM lParam);

    // Fills the client area with Color().
    virtual void Paint(HDC dc, const RECT& area);

    // Makes a window another module created this object's handle and routes its messages
    // through WindowProc; DefaultHandler then reaches the window's own procedure.
    void AdoptHandle(HWND window);
    // Gives an adopted window its own procedure back and forgets it (the window stays).
    void ReleaseAdoptedHandle();
    bool HandleAdopted() const { return adopted_; }

    // Shows PopupMenu() at a point in screen coordinates; false when none is assigned.
    bool ShowPopupMenu(POINT screenPoint);

private:
    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT RouteMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);
    void Detach();
    bool HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool HandleKeyMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void NotifyChildren(UINT message);

    HWND handle_ = nullptr;
    HWND parent_ = nullptr;
    bool adopted_ = false;
    WNDPROC previousProc_ = nullptr;
    std::string name_;
    std::string text_;
    RECT bounds_{0, 0, 0, 0};
    bool visible_ = true;
    DWORD style_ = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD exStyle_ = 0;
    COLORREF color_;
    HFONT font_ = nullptr;
    COLORREF fontColor_;
    HMENU popupMenu_ = nullptr;

    TNotifyEvent onClick_;
    TNotifyEvent onDblClick_;
    TMouseEvent onMouseDown_;
    TMouseEvent onMouseUp_;
    TMouseMoveEvent onMouseMove_;
    TKeyEvent onKeyDown_;
    TKeyEvent onKeyUp_;
    TKeyPressEvent onKeyPress_;
};

}  // namespace ui
