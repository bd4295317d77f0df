#include "runtime/win32/GdiTarget.h"

namespace flashrt {

void TGdiTarget::FillRect(const TRect& rect, uint32_t rgb) {
    HBRUSH brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    if (brush == nullptr) return;
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::FillRect(dc_, &area, brush);
    DeleteObject(brush);
}

void TGdiTarget::DrawPixels(const TRect& rect, const uint32_t* pixels) {
    // 0xFFRRGGBB in memory is the byte order of a 32-bit DIB; a negative height
    // makes it top row first.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect.Width();
    info.bmiHeader.biHeight = -rect.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc_, rect.Left, rect.Top, DWORD(rect.Width()), DWORD(rect.Height()), 0, 0, 0,
                      UINT(rect.Height()), pixels, &info, DIB_RGB_COLORS);
}

}  // namespace flashrt
