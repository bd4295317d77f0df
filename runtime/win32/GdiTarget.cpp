#include "runtime/win32/GdiTarget.h"

namespace flashrt {

void TGdiTarget::FillRect(const TRect& rect, uint32_t rgb) {
    HBRUSH brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    if (brush == nullptr) return;
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::FillRect(dc_, &area, brush);
    DeleteObject(brush);
}

}  // namespace flashrt
