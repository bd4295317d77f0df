/*
 * Builds and runs the modal about box without a dialog resource. An in-memory template gives only
 * the frame, caption and font. On WM_INITDIALOG, FormCreate makes the controls in pixels with
 * their own GDI fonts and a framed icon bitmap. ShowModal passes the object as the init parameter,
 * and DialogProc keeps it in DWLP_USER and routes each later message to HandleMessage. The fonts
 * and the bitmap belong to the object and are deleted in its destructor, after the dialog has
 * closed.
 */
#include "player/swf_plr_about.h"

#include <shellapi.h>

#include <vector>

#include "player/core/AboutTexts.h"

namespace player {

namespace {

constexpr int kIconSize = 48;
constexpr COLORREF kIconFrame = RGB(0xC0, 0xC0, 0xC0);
constexpr char kFontName[] = "Verdana";
constexpr int kFontPoints = 8;

// An empty modal dialog template with the caption and font; the controls are made in pixels
// when the box is created.
std::vector<WORD> DialogTemplate() {
    // The vector starts as a zeroed DLGTEMPLATE, so the control count and the position stay 0; the
    // variable-length fields are appended after it as WORDs.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    header->style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header->dwExtendedStyle = WS_EX_TOPMOST;
    // cx and cy are dialog units; PlaceCentred later sets the real size in pixels.
    header->cx = 200;
    header->cy = 40;
    // Each variable string field of the template is UTF-16 with its own terminator.
    const auto append = [&words](const wchar_t* text) {
        for (; *text; ++text) words.push_back(static_cast<WORD>(*text));
        words.push_back(0);
    };
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    append(L"About...");
    // DS_SETFONT makes the point size and face name follow the title; they set the dialog units,
    // while the controls get the fonts made in FormCreate.
    words.push_back(kFontPoints);
    append(L"Verdana");
    return words;
}

HFONT MakeFont(HWND window, int weight) {
    HDC dc = GetDC(window);
    // A negative height asks for the character height; 8 points at 96 dpi gives -MulDiv(8, 96, 72)
    // = -11 pixels.
    const int height = -MulDiv(kFontPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(window, dc);
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontName);
}

}  // namespace

TfrmAbout::TfrmAbout(const app::TPlayerSettings& settings, std::string exePath)
    : settings_(settings), exePath_(std::move(exePath)) {}

TfrmAbout::~TfrmAbout() {
    // STM_SETIMAGE does not hand the bitmap's ownership to the static control, so the bitmap is
    // deleted here, when the dialog is already gone.
    if (font_) DeleteObject(font_);
    if (boldFont_) DeleteObject(boldFont_);
    if (iconPicture_) DeleteObject(iconPicture_);
}

INT_PTR TfrmAbout::ShowModal(HWND owner) {
    owner_ = owner;
    const std::vector<WORD> words = DialogTemplate();
    // DialogBoxIndirectParamA runs its own message loop and returns only after EndDialog, and
    // words stays alive for the whole call.
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()),
                                   owner, DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK TfrmAbout::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            // Before WM_INITDIALOG the user slot is still zero, so messages that come earlier get
            // FALSE and default handling.
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            reinterpret_cast<TfrmAbout*>(lParam)->dialog_ = dialog;
        }
        auto* self = reinterpret_cast<TfrmAbout*>(GetWindowLongPtrA(dialog, DWLP_USER));
        return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
    } catch (...) {
        if (message == WM_INITDIALOG) EndDialog(dialog, IDCANCEL);
        return FALSE;
    }
}

INT_PTR TfrmAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FormCreate();
        return TRUE;
    case WM_COMMAND:
        // The close box and Escape arrive as IDCANCEL, and Enter and the default button arrive as
        // IDOK; either ends the box with that code.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog_, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    // Labels and the icon paint on the button-face system brush, which the system owns, so nothing
    // here deletes it.
    case WM_CTLCOLORSTATIC: return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    default: return FALSE;
    }
}

void TfrmAbout::FormCreate() {
    font_ = MakeFont(dialog_, FW_NORMAL);
    boldFont_ = MakeFont(dialog_, FW_BOLD);
    // The frame gets its pixel size before any control is placed.
    PlaceCentred();
    iconPicture_ = MakeIconPicture();
    HWND icon = AddControl("STATIC", "", SS_BITMAP, kIconId, 8, 8, kIconSize, kIconSize, nullptr);
    SendMessageA(icon, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(iconPicture_));
    // 352 - 64 - 8 = 280 pixels: from the text column at 64 to 8 pixels short of the button's left
    // edge at 352.
    const int labelWidth = 352 - 64 - 8;
    // The bold title line ends above the button's top at 32, so it can run to 8 pixels short of
    // the right edge: 429 - 72 = 357 pixels.
    AddControl("STATIC", AboutApplicationLine(settings_).c_str(), SS_NOPREFIX | SS_ENDELLIPSIS, kApplicationId, 64,
               10, kClientWidth - 64 - 8, 14, boldFont_);
    AddControl("STATIC", AboutCompanyLine(settings_.companyLine1, settings_.companyLine2).c_str(),
               SS_NOPREFIX | SS_ENDELLIPSIS, kCompanyInfoId, 64, 26, labelWidth, 14, font_);
    AddControl("STATIC", AboutVersionLine(settings_.version).c_str(), SS_NOPREFIX, kFileVerId, 64, 42, labelWidth, 14,
               font_);
    HWND ok = AddControl("BUTTON", "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 352, 32, 67, 25, font_);
    SetFocus(ok);
}

void TfrmAbout::PlaceCentred() {
    RECT frame{0, 0, kClientWidth, kClientHeight};
    // This converts the wanted client size into an outer frame for the dialog's real styles; FALSE
    // says there is no menu.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A hidden or minimised owner has no useful rectangle, so the box then centres on the primary
    // screen.
    if (owner_ && IsWindowVisible(owner_) && !IsIconic(owner_)) GetWindowRect(owner_, &around);
    // For a 1920-pixel screen and a 445-pixel frame, left = (1920 - 445) / 2 = 737.
    const int left = around.left + (around.right - around.left - width) / 2;
    const int top = around.top + (around.bottom - around.top - height) / 2;
    // HWND_TOPMOST matches the template's WS_EX_TOPMOST, and SWP_NOACTIVATE leaves activation to
    // the dialog manager.
    SetWindowPos(dialog_, HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE);
}

HWND TfrmAbout::AddControl(const char* className, const char* text, DWORD style, int id, int left, int top, int width,
                           int height, HFONT font) {
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height, dialog_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // The dialog is not shown yet during WM_INITDIALOG, so FALSE skips a redraw. The control does
    // not own the font, which is why the destructor deletes font_ and boldFont_.
    if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The executable's large shell icon drawn 48 x 48 inside a silver frame on white.
HBITMAP TfrmAbout::MakeIconPicture() const {
    // A positive height makes the DIB bottom-up, but all drawing goes through a memory DC, so the
    // row order does not matter here.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kIconSize;
    info.bmiHeader.biHeight = kIconSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, picture);
    HPEN pen = CreatePen(PS_SOLID, 1, kIconFrame);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The one-pixel silver pen draws the frame and the white stock brush fills the inside.
    Rectangle(dc, 0, 0, kIconSize, kIconSize);
    SHFILEINFOA shellInfo{};
    if (SHGetFileInfoA(exePath_.c_str(), 0, &shellInfo, sizeof shellInfo, SHGFI_ICON | SHGFI_LARGEICON) &&
        shellInfo.hIcon) {
        // The large shell icon is scaled to 48 x 48 when it is drawn.
        DrawIconEx(dc, 1, 1, shellInfo.hIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        // SHGetFileInfoA hands over an icon that the caller must destroy.
        DestroyIcon(shellInfo.hIcon);
    }
    // The previous objects go back into the DC before anything is deleted. A GDI object still
    // selected into a DC is not deleted, and the bitmap must leave the DC before STM_SETIMAGE
    // hands it to the static control.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteDC(dc);
    return picture;
}

}  // namespace player
