// The zoom navigator of the control panel (`image`): a live thumbnail of the whole movie, a
// shading with a clear hole marking the part of the movie shown (the selection), dragging the
// selection, and gliding it toward a press beside it on a worker thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/win32/ui/Window.h"
#include "player/core/NavigatorGeometry.h"
#include "player/core/SkinPicture.h"

namespace player {

// Sent by the glide thread to the navigator's window for each step: the selection's new
// centre in wParam (x) and lParam (y).
constexpr UINT kGlideStepMessage = WM_APP + 0x316;

// Moves the navigator's selection centre from `start` to `target` in shrinking steps every
// 20 ms. Each step is handed synchronously to the main thread (a message sent to `owner`), so
// the thread itself touches nothing but its own fields.
class TMoveSelectionThread {
public:
    static constexpr DWORD kStepMilliseconds = 20;

    // Starts at once.
    TMoveSelectionThread(TPoint start, HWND owner, TPoint target);
    // Terminates and waits for the thread.
    ~TMoveSelectionThread();
    TMoveSelectionThread(const TMoveSelectionThread&) = delete;
    TMoveSelectionThread& operator=(const TMoveSelectionThread&) = delete;

    // Asks the thread to stop after the step under way; returns at once.
    void Terminate();
    // Waits for the thread to end, running the steps it hands to this thread meanwhile (the
    // caller must be the thread that owns `owner`).
    void WaitFor();
    bool Finished() const { return finished_; }

private:
    static DWORD WINAPI ThreadProc(void* self);
    void Execute();

    TGlide glide_;
    HWND owner_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    HANDLE wakeEvent_ = nullptr;
    HANDLE thread_ = nullptr;
};

// Draws a window into a device context the way the window paints its client area (the
// runtime answers WM_PRINTCLIENT with a picture of its current frame).
void PaintWindowInto(HWND window, HDC dc);

class TZoomNavigator : public ui::TWindow {
public:
    static constexpr COLORREF kBackground = RGB(0x91, 0x83, 0x6F);

    TZoomNavigator();
    ~TZoomNavigator() override;

    // The capture bitmap follows the Flash control's size.
    void ResizeCapture(int width, int height);
    // Paints the control into the capture with `paintControl`, shows the capture as the
    // thumbnail and resizes the selection for zoom slider position `sliderPosition`, keeping
    // its centre. With an empty capture or thumbnail (a minimised window) nothing changes and
    // the answer is false.
    bool Refresh(const std::function<void(HDC)>& paintControl, int sliderPosition);
    // The part of `full` (twips) the selection stands for; nothing before the first refresh
    // that had a picture.
    std::optional<TIntRect> ZoomRect(const TIntRect& full) const { return geometry_.ZoomRect(full); }
    // Puts the selection's top-left at (x, y), clamped into the thumbnail, and redraws.
    void PlaceSelection(int x, int y);

    // Stops the glide and waits for it; steps handed over afterwards do nothing. Called when
    // the player window closes.
    void Close();
    bool Gliding() const { return glide_ && !glide_->Finished(); }

    const TNavigatorGeometry& Geometry() const { return geometry_; }
    // Raised after each glide step has moved the selection.
    void SetOnGlideStep(std::function<void()> handler) { onGlideStep_ = std::move(handler); }

    void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
    void MouseMove(ui::TShiftState shift, int x, int y) override;
    void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;

protected:
    ui::TWindowClass WindowClass() const override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Paint(HDC dc, const RECT& area) override;

private:
    void StartGlide(TPoint target);
    void StopGlide();
    void GlideStep(int x, int y);
    void RedrawThumbnail();

    TNavigatorGeometry geometry_;
    HDC captureDC_ = nullptr;
    HBITMAP captureBitmap_ = nullptr;
    HGDIOBJ captureOldBitmap_ = nullptr;
    int captureWidth_ = 0;
    int captureHeight_ = 0;
    TPicture thumbnail_;  // the image box's picture without the layers
    bool dragging_ = false;
    bool moving_ = false;
    TPoint grab_;
    bool closed_ = false;
    std::unique_ptr<TMoveSelectionThread> glide_;
    std::function<void()> onGlideStep_;
};

}  // namespace player
