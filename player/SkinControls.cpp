/*
 * Implements the skinned controls. The panel keeps one background picture, rebuilt whenever its
 * width changes. Each child paints by cropping that picture to its own bounds, composing its face
 * over the crop in memory, optionally drawing GDI text on it, and copying the result to the screen
 * with one BitBlt. TTrackingControl turns mouse messages into hover and pressed flags that buttons
 * and sliders read through State. The slider maps the pointer's x to a position in its range and
 * notifies on each change. TTimer pairs SetTimer and KillTimer with an enabled flag.
 */
#include "player/SkinControls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace player {

namespace {

// Parts of `bounds` that fall outside `source` are left as TPicture's constructor made them. For
// example, bounds 90..110 on a 100-wide source copy source columns 90..99 into x 0..9.
TPicture Crop(const TPicture& source, const RECT& bounds) {
    TPicture part(bounds.right - bounds.left, bounds.bottom - bounds.top);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            const int sx = bounds.left + x, sy = bounds.top + y;
            if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height) part.At(x, y) = source.At(sx, sy);
        }
    return part;
}

}  // namespace

// Builds a top-down 32-bit DIB section the size of the picture and fills it with one memcpy, which
// requires `pixels` to hold exactly width × height 32-bit values. The overlay then draws into the
// memory DC, and a single BitBlt shows the result. The old bitmap is selected back before the DC
// is deleted so the DIB can be freed. An empty picture draws nothing.
void PresentPicture(HDC dc, const TPicture& picture, int x, int y, const std::function<void(HDC)>& overlay) {
    if (picture.width == 0 || picture.height == 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down, like TPicture
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return;
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    if (overlay) {
        // With a transparent background mode, overlay text leaves the pixels between glyphs as
        // composed.
        SetBkMode(memory, TRANSPARENT);
        overlay(memory);
    }
    BitBlt(dc, x, y, picture.width, picture.height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// --- TSkinPanel ----------------------------------------------------------------------

TSkinPanel::TSkinPanel() { SetStyle(Style() | WS_CLIPCHILDREN); }

ui::TWindowClass TSkinPanel::WindowClass() const {
    ui::TWindowClass description;
    description.Name = "TDIBImageAnimContainer";
    return description;
}

TPicture TSkinPanel::BackgroundAt(const RECT& bounds) const { return Crop(background_, bounds); }

bool TSkinPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_SIZE) {
        // The low word of lParam is the new client width. Every child crops from this background,
        // so the panel and all its children are invalidated.
        background_ = PanelBackground(LOWORD(lParam));
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        result = 0;
        return true;
    }
    return ui::TWindow::HandleMessage(message, wParam, lParam, result);
}

// `area` is in client coordinates, so the crop starts at the invalid rectangle and is drawn back
// at the same place.
void TSkinPanel::Paint(HDC dc, const RECT& area) { PresentPicture(dc, BackgroundAt(area), area.left, area.top); }

// --- TSkinControl --------------------------------------------------------------------

void TSkinControl::Create(int id) {
    SetParent(panel_);
    CreateHandle();
    // The identifier is written after CreateHandle because GWLP_ID needs an existing handle.
    SetWindowLongPtrA(Handle(), GWLP_ID, id);
}

ui::TWindowClass TSkinControl::WindowClass() const {
    ui::TWindowClass description;
    description.Name = "TDIBControl";
    description.Style = 0;  // no double clicks: a quick second click is a second click
    return description;
}

void TSkinControl::Paint(HDC dc, const RECT&) {
    // Ignores the invalid area and redraws the whole control. Its bounds on the panel select the
    // background crop, Compose draws over it, DrawOverlay adds text, and the result goes to the
    // client origin.
    TPicture canvas = panel_.BackgroundAt(Bounds());
    Compose(canvas);
    PresentPicture(dc, canvas, 0, 0, [this](HDC memory) { DrawOverlay(memory); });
}

// --- TTrackingControl -----------------------------------------------------------------

TButtonState TTrackingControl::State() const {
    // Pressed wins over hover.
    if (pressed_) return TButtonState::Pressed;
    return hover_ ? TButtonState::Hover : TButtonState::Normal;
}

bool TTrackingControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_MOUSEMOVE:
        // Leave tracking is requested once per entry, and the resulting WM_MOUSELEAVE clears hover
        // so the next move re-arms it.
        if (!hover_) {
            hover_ = true;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
            TrackMouseEvent(&track);
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        hover_ = false;
        Invalidate();
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        pressed_ = true;
        // Capture keeps mouse messages arriving while the button is held outside the control, so a
        // release anywhere ends the press.
        SetCapture(Handle());
        Invalidate();
        break;
    case WM_LBUTTONUP:
        if (!pressed_) {  // the press began elsewhere: no click
            result = 0;
            return true;
        }
        pressed_ = false;
        Invalidate();
        break;
    case WM_CAPTURECHANGED:
        // Losing capture by any other route cancels the press without a click.
        if (pressed_) {
            pressed_ = false;
            Invalidate();
        }
        break;
    default: break;
    }
    const bool handled = ui::TWindow::HandleMessage(message, wParam, lParam, result);
    // Capture is released only after the base handler has seen the release. By then pressed_ is
    // already false, so the WM_CAPTURECHANGED this sends does not invalidate again.
    if (message == WM_LBUTTONUP && GetCapture() == Handle()) ReleaseCapture();
    return handled;
}

// --- TSkinButton ----------------------------------------------------------------------

TSkinButton::TSkinButton(TSkinPanel& panel, TPictures pictures) : TTrackingControl(panel), pictures_(std::move(pictures)) {}

void TSkinButton::Compose(TPicture& canvas) const {
    if (!pictures_) return;
    const TPicture picture = pictures_(State());
    // Centres the state picture. Integer halving puts an odd leftover pixel at the right or
    // bottom: a canvas 25 wide and a picture 20 wide gives x 2.
    DrawOver(canvas, picture, (canvas.width - picture.width) / 2, (canvas.height - picture.height) / 2);
}

// --- TSkinSlider ----------------------------------------------------------------------

TSkinSlider::TSkinSlider(TSkinPanel& panel) : TTrackingControl(panel) {}

// A maximum below the minimum collapses to it, so SetRange(5, 3) gives 5..5. A position outside
// the new range is moved by SetPosition, which notifies. Otherwise only a repaint is needed for
// the new scale.
void TSkinSlider::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    const int kept = std::clamp(position_, min_, max_);
    if (kept != position_)
        SetPosition(kept);
    else
        Invalidate();
}

// Notifies only on a real change after clamping. The handler runs after position_ is updated, so
// it reads the new Position.
void TSkinSlider::SetPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    Invalidate();
    if (onChange_) onChange_();
}

int TSkinSlider::PositionAt(int x) const {
    // x + 0.5 samples the pixel's centre. The fraction scales the span, which is computed in
    // double so max minus min cannot overflow int, and is rounded to nearest. With range 0..10, a
    // fraction of 0.46 gives 5.
    const double fraction = SliderFractionAt(Width(), x + 0.5f);
    return min_ + static_cast<int>(std::lround(fraction * (double(max_) - min_)));
}

bool TSkinSlider::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The trackbar's queries, so that the slider reads like one from outside.
    switch (message) {
    case TBM_GETPOS: result = position_; return true;
    case TBM_GETRANGEMIN: result = min_; return true;
    case TBM_GETRANGEMAX: result = max_; return true;
    default: break;
    }
    // Runs before the base handler. On WM_LBUTTONDOWN the thumb jumps to the pointer without
    // needing Pressed, which the base sets only afterwards. Later moves follow while the button
    // stays pressed.
    if (message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && Pressed())) SetPosition(PositionAt(GET_X_LPARAM(lParam)));
    return TTrackingControl::HandleMessage(message, wParam, lParam, result);
}

void TSkinSlider::Compose(TPicture& canvas) const {
    const double span = double(max_) - min_;
    // An empty range draws the thumb at the start instead of dividing by zero. Range 0..10 at
    // position 3 gives 0.3. The picture is centred vertically using the skin's fixed slider
    // height.
    const float fraction = span > 0 ? static_cast<float>((double(position_) - min_) / span) : 0.0f;
    DrawOver(canvas, SliderPicture(canvas.width, fraction, State()), 0, (canvas.height - skin::kSliderHeight) / 2);
}

// --- TSkinLabel -----------------------------------------------------------------------

TSkinLabel::TSkinLabel(TSkinPanel& panel, COLORREF colour, UINT format)
    : TSkinControl(panel), colour_(colour), format_(format) {}

bool TSkinLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_SETTEXT) return TSkinControl::HandleMessage(message, wParam, lParam, result);
    // The default handler stores the text that Text() later reads. The label draws text only
    // during Paint, so it invalidates afterwards.
    result = DefaultHandler(message, wParam, lParam);  // the text is drawn in the client area
    Invalidate();
    return true;
}

void TSkinLabel::DrawOverlay(HDC dc) const {
    const HFONT font = Font() ? Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, colour_);
    RECT area = ClientRect();
    // Word-wrapped labels may span lines. Otherwise the text is one vertically centred line, since
    // DT_VCENTER applies only with DT_SINGLELINE. DT_NOPREFIX keeps '&' literal, and
    // DT_END_ELLIPSIS shortens text that overflows.
    const UINT lines = (format_ & DT_WORDBREAK) ? 0 : DT_SINGLELINE | DT_VCENTER;
    DrawTextA(dc, Text().c_str(), static_cast<int>(Text().size()), &area,
              format_ | lines | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

// --- TTimer ---------------------------------------------------------------------------

void TTimer::SetEnabled(bool enabled) {
    // Repeated calls with the same state return early, so the destructor's SetEnabled(false) kills
    // the timer only if it was on. Before Attach, only the flag changes.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!owner_) return;
    if (enabled)
        SetTimer(owner_, id_, interval_, nullptr);
    else
        KillTimer(owner_, id_);
}

bool TTimer::Tick(WPARAM timerId) {
    // A tick with this timer's id is consumed even while disabled, and the handler then does not
    // run.
    if (timerId != id_) return false;
    if (enabled_ && handler_) handler_();
    return true;
}

}  // namespace player
