/*
 * Routes mouse messages for the Flash control. With mouse interaction off, left presses and
 * releases raise this control's own events instead of reaching the base window procedure. A press
 * stays armed until the release or until the pointer leaves. An armed left release fires Click,
 * and an armed right release shows the popup menu.
 */
#include "flashhost/zvSWFPlayer2.h"

#include <windowsx.h>

void TzvSWFPlayer2::MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    if (onMouseDown_) onMouseDown_(*this, button, shift, x, y);
}

void TzvSWFPlayer2::MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    if (onMouseUp_) onMouseUp_(*this, button, shift, x, y);
    // Runs after the handler; WindowProc disarms only after this returns, so clickArmed_ here
    // still reflects the press.
    if (clickArmed_) Click();
}

void TzvSWFPlayer2::MouseMove(ui::TShiftState shift, int x, int y) {
    if (onMouseMove_) onMouseMove_(*this, shift, x, y);
}

void TzvSWFPlayer2::Arm() {
    clickArmed_ = true;
    // The pointer leaving the control disarms the press (WM_MOUSELEAVE below).
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
}

void TzvSWFPlayer2::ShowPopupMenuAt(int x, int y) {
    POINT point{x, y};
    ClientToScreen(Handle(), &point);
    ShowPopupMenu(point);
}

LRESULT TzvSWFPlayer2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    const auto base = [&] { return TFlashPlayerControl::WindowProc(message, wParam, lParam); };
    switch (message) {
    case WM_MOUSEMOVE: {
        const LRESULT result = base();
        // Movement always reaches the base first; the own event is raised only when the runtime
        // does not take the mouse.
        if (!mouseInteract_) MouseMove(0, x, y);
        return result;
    }
    case WM_LBUTTONDOWN:
        if (mouseInteract_) return base();
        MouseDown(ui::TMouseButton::mbLeft, 0, x, y);
        Arm();
        return 0;
    case WM_LBUTTONUP:
        if (mouseInteract_) return base();
        MouseUp(ui::TMouseButton::mbLeft, 0, x, y);
        clickArmed_ = false;
        return 0;
    case WM_LBUTTONDBLCLK:
    // Double clicks of either button are swallowed in every mode.
    case WM_RBUTTONDBLCLK: return 0;
    case WM_RBUTTONDOWN:
        // When StandartMenu() is true, the base control handles the right press itself.
        if (StandartMenu()) return base();
        Arm();
        return 0;
    case WM_RBUTTONUP:
        if (PopupMenu() && clickArmed_) {
            clickArmed_ = false;
            ShowPopupMenuAt(x, y);
        }
        return 0;
    case WM_MOUSELEAVE:
        clickArmed_ = false;
        return base();
    default: return base();
    }
}
