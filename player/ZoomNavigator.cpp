/*
 * Keeps a memory DC holding a top-down 32-bit capture of the Flash control. Refresh fills the
 * capture through the caller's paint callback, and RedrawThumbnail scales it into an opaque
 * picture the size of the client area. Paint then draws the navigator layers on a copy of that
 * picture. A press on the selection drags it directly, while a press elsewhere in the thumbnail
 * starts a TMoveSelectionThread whose steps reach GlideStep as sent messages, so the geometry is
 * only changed on the window's thread.
 */
#include "player/ZoomNavigator.h"

#include <cstring>
#include <stdexcept>

#include "player/core/NavigatorPicture.h"

namespace player {

namespace {

// A negative biHeight makes row 0 the top row, which is the order TPicture and SetDIBitsToDevice
// use here; 32 bpp BI_RGB gives one uint32_t per pixel.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// An opaque 0xAARRGGBB picture from the pixels of a 32-bit top-down DIB.
TPicture OpaquePicture(const void* bits, int width, int height) {
    // Assumes `bits` holds width*height pixels; the alpha byte is then forced to 0xFF because GDI
    // drawing into a BI_RGB section leaves no usable alpha.
    TPicture picture(width, height);
    std::memcpy(picture.pixels.data(), bits, picture.pixels.size() * sizeof(uint32_t));
    for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
    return picture;
}

}  // namespace

// --- TMoveSelectionThread --------------------------------------------------------------------

TMoveSelectionThread::TMoveSelectionThread(TPoint start, HWND owner, TPoint target)
    : glide_(start, target), owner_(owner) {
    // A manual-reset event, initially unset, is created before the thread so Execute can wait on
    // it from its first step. Once Terminate sets it, it stays set and every later wait returns at
    // once.
    wakeEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!wakeEvent_) throw std::runtime_error("Cannot create the glide's event");
    thread_ = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    // The destructor does not run when the constructor throws, so the event is closed here by
    // hand.
    if (!thread_) {
        CloseHandle(wakeEvent_);
        throw std::runtime_error("Cannot start the glide");
    }
}

// Terminate first, so a thread sleeping between steps wakes at once instead of after up to
// kStepMilliseconds.
TMoveSelectionThread::~TMoveSelectionThread() {
    Terminate();
    WaitFor();
    CloseHandle(thread_);
    CloseHandle(wakeEvent_);
}

void TMoveSelectionThread::Terminate() {
    terminated_ = true;
    SetEvent(wakeEvent_);
}

void TMoveSelectionThread::WaitFor() {
    // The thread may be waiting for this thread to run its step: keep running sent messages.
    for (;;) {
        // WAIT_OBJECT_0 means the thread ended; WAIT_OBJECT_0 + 1 means a message sent by another
        // thread is pending. Any other result, including failure, also ends the wait.
        const DWORD woken = MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1) return;
        MSG message;
        // Peeking with PM_QS_SENDMESSAGE runs the pending sent messages. Without it, the worker
        // would stay blocked in SendMessageA while this thread waits for it, and neither would
        // return.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

DWORD WINAPI TMoveSelectionThread::ThreadProc(void* self) {
    // Exceptions are swallowed so they never leave the thread procedure; finished_ is set either
    // way, which is what Gliding() reads.
    try {
        static_cast<TMoveSelectionThread*>(self)->Execute();
    } catch (...) {
    }
    static_cast<TMoveSelectionThread*>(self)->finished_ = true;
    return 0;
}

void TMoveSelectionThread::Execute() {
    while (!terminated_) {
        const TPoint centre = glide_.Step();
        // SendMessageA blocks until the owner's thread has handled the step, so steps are applied
        // one at a time and in order. The x coordinate goes in wParam and is read back through
        // INT_PTR to keep its sign.
        SendMessageA(owner_, kGlideStepMessage, static_cast<WPARAM>(centre.X), static_cast<LPARAM>(centre.Y));
        if (glide_.Arrived()) return;
        // Waits kStepMilliseconds between steps, or returns early when Terminate sets the event;
        // the loop condition then ends the thread.
        WaitForSingleObject(wakeEvent_, kStepMilliseconds);
    }
}

// --- TZoomNavigator --------------------------------------------------------------------------

void PaintWindowInto(HWND window, HDC dc) {
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
}

TZoomNavigator::TZoomNavigator() {
    SetName("image");
    SetColor(kBackground);
    // Until ResizeCapture selects a positive-sized bitmap, captureBitmap_ stays null and Refresh
    // answers false.
    captureDC_ = CreateCompatibleDC(nullptr);
    if (!captureDC_) throw std::runtime_error("Cannot create the navigator's capture");
}

TZoomNavigator::~TZoomNavigator() {
    // Close stops the glide before the DC goes away. The original bitmap is put back first,
    // because a bitmap still selected into a DC cannot be deleted.
    Close();
    if (captureOldBitmap_) SelectObject(captureDC_, captureOldBitmap_);
    if (captureBitmap_) DeleteObject(captureBitmap_);
    DeleteDC(captureDC_);
}

ui::TWindowClass TZoomNavigator::WindowClass() const {
    ui::TWindowClass description;
    description.Name = "TImage32";
    return description;
}

void TZoomNavigator::ResizeCapture(int width, int height) {
    // Zero or negative sizes select the DC's original bitmap back and leave the capture empty. For
    // example, 550x400 then 0x0 deletes the 550x400 section and sets both sizes to 0.
    if (width == captureWidth_ && height == captureHeight_) return;
    HBITMAP bitmap = nullptr;
    if (width > 0 && height > 0) {
        const BITMAPINFO info = TopDownInfo(width, height);
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) throw std::runtime_error("Cannot size the navigator's capture");
    }
    HGDIOBJ previous = SelectObject(captureDC_, bitmap ? bitmap : captureOldBitmap_);
    // Only the first selection returns the DC's original bitmap; later ones return our own
    // previous section, which is deleted just below.
    if (!captureOldBitmap_) captureOldBitmap_ = previous;
    if (captureBitmap_) DeleteObject(captureBitmap_);
    captureBitmap_ = bitmap;
    captureWidth_ = bitmap ? width : 0;
    captureHeight_ = bitmap ? height : 0;
}

bool TZoomNavigator::Refresh(const std::function<void(HDC)>& paintControl, int sliderPosition) {
    if (!captureBitmap_) return false;
    paintControl(captureDC_);
    // Completes batched GDI drawing into the capture before it is scaled.
    GdiFlush();
    const RECT box = ClientRect();
    // When the client area or the capture is empty, the geometry refuses and the old thumbnail and
    // selection stay.
    if (!geometry_.Refresh(box.right, box.bottom, captureWidth_, captureHeight_, sliderPosition)) return false;
    RedrawThumbnail();
    Invalidate();
    return true;
}

// The capture scaled into the thumbnail rectangle over the background colour.
void TZoomNavigator::RedrawThumbnail() {
    const RECT box = ClientRect();
    const BITMAPINFO info = TopDownInfo(box.right, box.bottom);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH background = CreateSolidBrush(Color());
    FillRect(dc, &box, background);
    DeleteObject(background);
    const TThumbnailRect& t = geometry_.Thumbnail();
    // HALFTONE stretching needs the brush origin set after the mode is chosen.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, t.L, t.T, t.W, t.H, captureDC_, 0, 0, captureWidth_, captureHeight_, SRCCOPY);
    // The bits are read directly by memcpy, so pending GDI output must be flushed first. If the
    // section could not be made, thumbnail_ keeps its previous picture.
    GdiFlush();
    thumbnail_ = OpaquePicture(bits, box.right, box.bottom);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

void TZoomNavigator::Paint(HDC dc, const RECT&) {
    const RECT box = ClientRect();
    // Right after a resize, or before any refresh, the stored picture does not match the client
    // area, so only the background is filled.
    if (thumbnail_.width != box.right || thumbnail_.height != box.bottom) {
        HBRUSH background = CreateSolidBrush(Color());
        FillRect(dc, &box, background);
        DeleteObject(background);
        return;
    }
    // The layers are drawn on a copy so thumbnail_ stays free of them for the next paint.
    TPicture picture = thumbnail_;
    DrawNavigatorLayers(picture, geometry_.Thumbnail(), geometry_.Selection());
    const BITMAPINFO info = TopDownInfo(picture.width, picture.height);
    SetDIBitsToDevice(dc, 0, 0, picture.width, picture.height, 0, 0, 0, picture.height, picture.pixels.data(), &info,
                      DIB_RGB_COLORS);
}

void TZoomNavigator::PlaceSelection(int x, int y) {
    geometry_.Place(x, y);
    Invalidate();
}

void TZoomNavigator::Close() {
    // closed_ is set before waiting for the thread, so steps delivered during that wait and any
    // later StartGlide do nothing.
    closed_ = true;
    StopGlide();
}

void TZoomNavigator::StartGlide(TPoint target) {
    // Only one glide exists at a time; the old one is stopped and waited for before the new one
    // starts from the current selection centre.
    StopGlide();
    if (closed_ || !HandleAllocated()) return;
    glide_ = std::make_unique<TMoveSelectionThread>(geometry_.SelectionCentre(), Handle(), target);
}

void TZoomNavigator::StopGlide() {
    // Destroying the thread object terminates the thread and waits for it.
    glide_.reset();
}

void TZoomNavigator::GlideStep(int x, int y) {
    if (closed_) return;
    geometry_.PlaceCentre(x, y);
    Invalidate();
    if (onGlideStep_) onGlideStep_();
}

bool TZoomNavigator::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == kGlideStepMessage) {
        // lParam is truncated to int for y, mirroring how the thread packed it.
        GlideStep(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        result = 0;
        return true;
    }
    if (message == WM_PRINTCLIENT) {
        // Answering WM_PRINTCLIENT lets PaintWindowInto capture this window as well.
        Paint(reinterpret_cast<HDC>(wParam), ClientRect());
        result = 0;
        return true;
    }
    return ui::TWindow::HandleMessage(message, wParam, lParam, result);
}

void TZoomNavigator::MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    ui::TWindow::MouseDown(button, shift, x, y);
    if (button != ui::TMouseButton::mbLeft) return;
    if (geometry_.HitsSelection(x, y)) {
        StopGlide();
        moving_ = false;
        dragging_ = true;
        const TIntRect selection = geometry_.Selection();
        // Example: selection top-left (30,20), press at (45,28) gives grab (15,8); a move to
        // (60,40) then places the top-left at (45,32), clamped into the thumbnail.
        grab_ = {x - selection.Left, y - selection.Top};
    } else if (geometry_.InsideThumbnail(x, y)) {
        StartGlide({x, y});
        moving_ = true;
    } else {
        return;
    }
    // Capture keeps moves and the release arriving when the pointer leaves the window. Presses
    // outside the thumbnail returned above without it.
    SetCapture(Handle());
}

void TZoomNavigator::MouseMove(ui::TShiftState shift, int x, int y) {
    ui::TWindow::MouseMove(shift, x, y);
    if (dragging_)
        PlaceSelection(x - grab_.X, y - grab_.Y);
    else if (moving_)
        StartGlide({x, y});
}

void TZoomNavigator::MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
    ui::TWindow::MouseUp(button, shift, x, y);
    if (button != ui::TMouseButton::mbLeft) return;
    const bool captured = dragging_ || moving_;
    dragging_ = false;
    moving_ = false;
    // Capture is released only when this navigator took it on the press.
    if (captured && GetCapture() == Handle()) ReleaseCapture();
}

}  // namespace player
