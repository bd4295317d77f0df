/*
 * Shows a topmost, borderless popup centred on the screen whose client area is kClientWidth by
 * kClientHeight, and paints an RGB picture centred in it. SetPicture turns the picture into a DIB
 * section that the object owns and frees. WindowProc finds the object through a window property
 * set at WM_NCCREATE from the `this` given to CreateWindowExA. Show displays the window without
 * taking focus, then puts it back at the top of the z-order.
 */
#include "player/swf_plr_splash.h"

#include <stdexcept>

namespace player {

namespace {

// The object pointer is stored under this property; the destructor removes it before the window is
// destroyed.
constexpr char kPropertyName[] = "TfrmSplash.this";

void RegisterSplashClass(HINSTANCE instance, WNDPROC windowProc) {
    WNDCLASSA windowClass{};
    // The class is registered once per process; later windows reuse it with the first window
    // procedure.
    if (GetClassInfoA(instance, TfrmSplash::kClassName, &windowClass)) return;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = TfrmSplash::kClassName;
    if (!RegisterClassA(&windowClass)) throw std::runtime_error("Cannot register the splash window class");
}

// A bottom-up 24-bit DIB section holding the picture's pixels in BGR order.
HBITMAP MakeBitmap(const app::TRgbImage& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
    info.bmiHeader.biHeight = static_cast<LONG>(picture.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) throw std::runtime_error("Cannot create the splash picture");
    // DIB rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
    const size_t stride = (size_t{picture.width} * 3 + 3) & ~size_t{3};
    auto* rows = static_cast<uint8_t*>(bits);
    for (uint32_t y = 0; y < picture.height; ++y) {
        const uint8_t* source = picture.pixels.data() + size_t{y} * picture.width * 3;
        // The DIB is bottom-up, so source row 0 lands in the last bitmap row.
        uint8_t* target = rows + (picture.height - 1 - y) * stride;
        for (uint32_t x = 0; x < picture.width; ++x) {
            // Red and blue are swapped because the DIB stores each pixel as BGR.
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return bitmap;
}

}  // namespace

TfrmSplash::TfrmSplash(HWND owner) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterSplashClass(instance, WindowProc);
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    // Grows the rectangle from client size to outer window size, so the painted area is exactly
    // kClientWidth by kClientHeight.
    AdjustWindowRectEx(&frame, WS_POPUP, FALSE, WS_EX_TOPMOST);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    handle_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, "", WS_POPUP, left, top, width, height, owner, nullptr,
                              instance, this);
    if (!handle_) throw std::runtime_error("Cannot create the splash window");
}

TfrmSplash::~TfrmSplash() {
    // With the property gone, messages sent while the window is destroyed find no object and go
    // straight to DefWindowProcA.
    RemovePropA(handle_, kPropertyName);
    DestroyWindow(handle_);
    if (picture_) DeleteObject(picture_);
}

void TfrmSplash::SetPicture(const app::TRgbImage& picture) {
    // The new bitmap is made before the old one is freed, so a throw from MakeBitmap leaves the
    // old picture in place.
    HBITMAP bitmap = MakeBitmap(picture);
    if (picture_) DeleteObject(picture_);
    picture_ = bitmap;
    pictureWidth_ = static_cast<int>(picture.width);
    pictureHeight_ = static_cast<int>(picture.height);
}

void TfrmSplash::Show() {
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
    FormShow();
}

void TfrmSplash::Repaint() {
    InvalidateRect(handle_, nullptr, TRUE);
    UpdateWindow(handle_);
}

void TfrmSplash::FormShow() { SetWindowPos(handle_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

void TfrmSplash::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle_, &paint);
    if (picture_) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, picture_);
        // A picture larger than the client area gets negative offsets and is cropped evenly on
        // both sides.
        BitBlt(dc, (kClientWidth - pictureWidth_) / 2, (kClientHeight - pictureHeight_) / 2, pictureWidth_,
               pictureHeight_, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(handle_, &paint);
}

LRESULT CALLBACK TfrmSplash::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        // Messages that arrive before WM_NCCREATE find no property and get default handling.
        if (message == WM_NCCREATE)
            SetPropA(window, kPropertyName, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        auto* self = static_cast<TfrmSplash*>(GetPropA(window, kPropertyName));
        if (self && message == WM_PAINT) {
            self->Paint();
            return 0;
        }
    } catch (...) {
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace player
