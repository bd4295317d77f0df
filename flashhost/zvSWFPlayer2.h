// TzvSWFPlayer2: the Flash control the player window places. It decides whether the movie gets
// the left mouse button: with mouse interaction off, left presses and releases become the
// control's own mouse events and never reach the runtime (the window can use them to drag
// itself), and a right click shows the player's popup menu instead of the runtime's.
#pragma once

#include "flashhost/FlashPlayerControl.h"

class TzvSWFPlayer2 : public TFlashPlayerControl {
public:
    // When set the runtime receives every mouse message.
    bool MouseInteract() const { return mouseInteract_; }
    void SetMouseInteract(bool value) { mouseInteract_ = value; }
    // Stored for the player's settings; keyboard input always reaches the runtime.
    bool KeybInteract() const { return keybInteract_; }
    void SetKeybInteract(bool value) { keybInteract_ = value; }

    // This class's own mouse events; they hide the base control's.
    void SetOnMouseDown(ui::TMouseEvent handler) { onMouseDown_ = std::move(handler); }
    void SetOnMouseUp(ui::TMouseEvent handler) { onMouseUp_ = std::move(handler); }
    void SetOnMouseMove(ui::TMouseMoveEvent handler) { onMouseMove_ = std::move(handler); }
    // Stored only: the click after a press and release is the base control's click notification.
    void SetOnClick(ui::TNotifyEvent handler) { onClick_ = std::move(handler); }

    void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void MouseMove(ui::TShiftState shift, int x, int y) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A press taken over; a release or the pointer leaving disarms it.
    void Arm();
    void ShowPopupMenuAt(int x, int y);

    ui::TMouseEvent onMouseUp_;
    ui::TMouseEvent onMouseDown_;
    ui::TMouseMoveEvent onMouseMove_;
    ui::TNotifyEvent onClick_;
    bool clickArmed_ = false;
    bool keybInteract_ = false;
    bool mouseInteract_ = false;
};
