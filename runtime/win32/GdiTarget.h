// The renderer's target on a GDI device context.
#pragma once

#include <windows.h>

#include "runtime/Renderer.h"

namespace flashrt {

class TGdiTarget final : public TRenderTarget {
public:
    explicit TGdiTarget(HDC dc) : dc_(dc) {}
    void FillRect(const TRect& rect, uint32_t rgb) override;
    void DrawPixels(const TRect& rect, const uint32_t* pixels) override;

private:
    HDC dc_;
};

}  // namespace flashrt
