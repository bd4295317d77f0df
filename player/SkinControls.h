// The skinned controls of the control panel, on the program's window base: a panel
// that paints the skin's background, and children that draw themselves over their
// part of it (buttons with normal, hover and pressed pictures, horizontal sliders,
// labels). Every child composes its picture in memory and puts it on
// the screen in one copy, so nothing flickers.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/win32/ui/Window.h"
#include "player/core/SkinPicture.h"

namespace player {

// Puts a picture on a device context; the optional overlay draws on it first (text).
void PresentPicture(HDC dc, const player::TPicture& picture, int x, int y,
                    const std::function<void(HDC)>& overlay = {});

// The panel under the skinned controls; paints the skin background of its width.
class TSkinPanel : public ui::TWindow {
public:
    TSkinPanel();
    // The background behind a child's bounds (panel client coordinates).
    TPicture BackgroundAt(const RECT& bounds) const;

protected:
    ui::TWindowClass WindowClass() const override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Paint(HDC dc, const RECT& area) override;

private:
    TPicture background_;
};

// A child of a TSkinPanel that draws itself over the panel's background.
class TSkinControl : public ui::TWindow {
public:
    explicit TSkinControl(TSkinPanel& panel) : panel_(panel) {}
    // Makes the handle on the panel with a control identifier.
    void Create(int id);

protected:
    ui::TWindowClass WindowClass() const override;
    void Paint(HDC dc, const RECT& area) override;
    // Draws the control over the background already in `canvas`.
    virtual void Compose(TPicture& canvas) const = 0;
    // Drawn after Compose with GDI (text).
    virtual void DrawOverlay(HDC) const {}

private:
    TSkinPanel& panel_;
};

// A control that follows the pointer: hover while over it, pressed while the left
// button that went down on it is held.
class TTrackingControl : public TSkinControl {
public:
    using TSkinControl::TSkinControl;

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    TButtonState State() const;
    bool Pressed() const { return pressed_; }

private:
    bool hover_ = false;
    bool pressed_ = false;
};

// A push button: clicks (press and release over it) raise OnClick.
class TSkinButton : public TTrackingControl {
public:
    using TPictures = std::function<TPicture(TButtonState)>;
    TSkinButton(TSkinPanel& panel, TPictures pictures);

protected:
    void Compose(TPicture& canvas) const override;

private:
    TPictures pictures_;
};

// A horizontal slider from Min to Max. Every change of Position raises OnChange,
// whether the user dragged the thumb or the program set it. It answers the
// trackbar's TBM_GETPOS, TBM_GETRANGEMIN and TBM_GETRANGEMAX.
class TSkinSlider : public TTrackingControl {
public:
    using TChange = std::function<void()>;
    explicit TSkinSlider(TSkinPanel& panel);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int min, int max);  // a maximum below the minimum is taken as the minimum
    void SetMax(int max) { SetRange(min_, max); }
    void SetPosition(int position);   // kept inside the range

    const TChange& OnChange() const { return onChange_; }
    void SetOnChange(TChange handler) { onChange_ = std::move(handler); }

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Compose(TPicture& canvas) const override;

private:
    int PositionAt(int x) const;

    int min_ = 0, max_ = 10, position_ = 0;
    TChange onChange_;
};

// A line of text over the skin; the text is the window's text.
class TSkinLabel : public TSkinControl {
public:
    TSkinLabel(TSkinPanel& panel, COLORREF colour, UINT format = DT_LEFT);

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Compose(TPicture&) const override {}
    void DrawOverlay(HDC dc) const override;

private:
    COLORREF colour_;
    UINT format_;
};

// A window timer of a window object: while enabled, its handler runs on every tick.
// The owner hands its WM_TIMER messages to Tick.
class TTimer {
public:
    TTimer(UINT id, UINT interval, std::function<void()> handler)
        : id_(id), interval_(interval), handler_(std::move(handler)) {}
    ~TTimer() { SetEnabled(false); }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    void Attach(HWND owner) { owner_ = owner; }
    void SetEnabled(bool enabled);
    // True when the message was this timer's.
    bool Tick(WPARAM timerId);

private:
    UINT id_, interval_;
    std::function<void()> handler_;
    HWND owner_ = nullptr;
    bool enabled_ = false;
};

}  // namespace player
