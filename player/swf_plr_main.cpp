/*
 * Implements the player's main window. It hosts the Flash control in a player panel and, below it,
 * a skinned control panel with transport and sound buttons, a progress slider, movie details and a
 * zoom navigator. The constructor runs CreateComponents, which makes the window and every child
 * handle, then BindCommands, which ties commands to handlers and the panel buttons to commands,
 * then FormCreate, which applies the settings in numbered steps. A refresh timer keeps the frame
 * counter, progress slider, navigator and play state current. Menus are rebuilt from the commands
 * after each change, and the rebuild waits while a menu is open. HandleMessage routes messages to
 * the Form handlers and passes the rest to the base window.
 */
#include "player/swf_plr_main.h"

#include <shellapi.h>

#include <algorithm>

#include "app/MovieFile.h"
#include "app/win32/Application.h"
#include "flashhost/FlashOCXCodeProvider.h"
#include "flashhost/FlashRuntimeInterface.h"
#include "player/TrayIcon.h"
#include "player/rv_utils.h"
#include "player/swf_plr_about.h"
#include "player/core/DetailsText.h"
#include "player/core/PlayerMenus.h"
#include "player/core/PlayerPlacement.h"
#include "player/core/PlayerWindowIds.h"
#include "player/core/TrayIconText.h"

namespace player {

namespace {

using C = TCommand;

constexpr UINT kRefreshTimerId = 1;
constexpr int kZoomInFactor = 80, kZoomOutFactor = 120;
constexpr DWORD kDesignedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr char kMovieNameText[] = "Orvella Flash Player created by Tarlen RIV Azirazi";
// This is the size of the named mapping used as the single-instance guard; the mapping's memory is
// not mapped or touched here.
constexpr DWORD kGuardSize = 1024;

// Control panel geometry at the designed width; the navigator's parts keep their
// distance to the right edge.
constexpr int kDesignedPanelWidth = 650;
constexpr int kButtonTop = 69;
// The details panel starts after the left piece, the transport area and the separator: 13 + 283 +
// 13 = 309 pixels.
constexpr int kDetailsLeft = skin::kLeftWidth + skin::kControlsWidth + skin::kSeparatorWidth;
constexpr int kDetailsNameTop = 14, kDetailsNameHeight = 28;  // room for two lines
constexpr int kDetailsRowTop = 42, kDetailsRowHeight = 12, kDetailsCaptionWidth = 94;

// A COLORREF stores the bytes in reverse order, 0x00BBGGRR, so 0xF2B54A becomes RGB(0xF2, 0xB5,
// 0x4A).
COLORREF ColorRefOf(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The glyph is captured by value, so the button can redraw its picture for any state later.
TSkinButton::TPictures Transport(TGlyph glyph) {
    return [glyph](TButtonState state) { return TransportButton(glyph, state); };
}

TSkinButton::TPictures Sound(bool on) {
    return [on](TButtonState state) { return SoundButton(on, state); };
}

// This 8-point font follows the screen's vertical dpi and is shared by every panel control; the
// destructor deletes it.
HFONT MakeFont() {
    const HDC screen = GetDC(nullptr);
    const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
}

char DecimalSeparator() {
    char separator[4] = {};
    // The returned count includes the terminator, so more than 1 means a non-empty separator, of
    // which only the first character is used; otherwise '.' is used.
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1 ? separator[0] : '.';
}

int TaskbarHeight() {
    APPBARDATA taskbar{};
    taskbar.cbSize = sizeof taskbar;
    // When the shell reports no taskbar, its height counts as 0.
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &taskbar)) return 0;
    return taskbar.rc.bottom - taskbar.rc.top;
}

// Builds a native menu recursively, asking the view which items are shown and each item's caption,
// enabled state and checked state. Submenus are appended as popups of their parent, so DestroyMenu
// on the top menu frees them too.
HMENU BuildMenu(const TMenuEntry& menu, const TMenuView& view, bool menuBar) {
    const HMENU handle = menuBar ? CreateMenu() : CreatePopupMenu();
    for (const TMenuEntry* item : view.ShownItems(menu)) {
        if (item->separator) {
            AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::string caption = view.Caption(*item);
        UINT flags = MF_STRING | (view.Enabled(*item) ? 0 : MF_GRAYED) | (view.Checked(*item) ? MF_CHECKED : 0);
        if (item->IsSubmenu()) {
            AppendMenuA(handle, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(*item, view, false)),
                        caption.c_str());
        } else {
            // HandleMessage turns ids in the command range back into commands by subtracting
            // ids::kCommandBase.
            AppendMenuA(handle, flags, ids::MenuId(*item->command), caption.c_str());
        }
    }
    return handle;
}

}  // namespace

// Starts the control not playing, not looping, scaled with ShowAll, and with keyboard and mouse
// input off; FormCreate later applies the settings over these values.
std::unique_ptr<TPlayerControl> CreatePlayerControl() {
    auto control = std::make_unique<TPlayerControl>();
    control->SetFrameNum(-1);
    control->SetPlaying(false);
    control->SetQuality(1);
    control->SetScaleMode(0);
    control->SetAlignMode(0);
    control->SetBackgroundColor(-1);
    control->SetLoop(false);
    control->SetWMode(L"Window");
    control->SetMenu(false);
    control->SetScale(L"ShowAll");
    control->SetDeviceFont(false);
    control->SetEmbedMovie(false);
    control->SetQuality2(L"High");
    control->SetAllowScriptAccess(L"always");
    control->SetMouseInteract(false);
    control->SetKeybInteract(false);
    return control;
}

// --- creation ------------------------------------------------------------------------

TfrmPlr::TfrmPlr(const app::TPlayerSettings& settings, const std::string& exePath)
    : settings_(settings),
      exePath_(exePath),
      font_(MakeFont()),
      btnRewind_(pnControls_, Transport(TGlyph::Rewind)),
      btnBack_(pnControls_, Transport(TGlyph::Back)),
      btnStop_(pnControls_, Transport(TGlyph::Stop)),
      btnPlay_(pnControls_, Transport(TGlyph::Play)),
      btnPause_(pnControls_, Transport(TGlyph::Pause)),
      btnForward_(pnControls_, Transport(TGlyph::Forward)),
      btnEnd_(pnControls_, Transport(TGlyph::End)),
      btnSoundOn_(pnControls_, Sound(true)),
      btnSoundOff_(pnControls_, Sound(false)),
      progressSlider_(pnControls_),
      zoomSlider_(pnControls_),
      lblMovieName_(pnControls_, ColorRefOf(skin::kNameText), DT_LEFT | DT_WORDBREAK),
      lblMovieSize_(pnControls_, ColorRefOf(skin::kValueText)),
      lblMovieFrames_(pnControls_, ColorRefOf(skin::kValueText)),
      lblMovieFPS_(pnControls_, ColorRefOf(skin::kValueText)),
      lblMovieFilesize_(pnControls_, ColorRefOf(skin::kValueText)),
      lblMovieVer_(pnControls_, ColorRefOf(skin::kValueText)),
      lblMovieCompressed_(pnControls_, ColorRefOf(skin::kValueText)),
      tmrRefresher_(kRefreshTimerId, ids::kRefreshInterval, [this] { tmrRefresherTimer(); }),
      movieCommands_(app::FolderOf(exePath)) {
    // The order is required: BindCommands uses plr_, which CreateComponents makes, and FormCreate
    // needs the bound commands and every child handle.
    CreateComponents();
    BindCommands();
    FormCreate();
}

TfrmPlr::~TfrmPlr() {
    // The timer and the change callback are cut first, so no tick or menu rebuild runs on a window
    // being torn down.
    tmrRefresher_.SetEnabled(false);
    actions_.SetOnChange({});
    image_.Close();
    plr_.reset();
    app::Application().UnregisterWindow(Handle());
    // A menu still attached would be destroyed with the window, and the DestroyMenu below would
    // then get a freed handle.
    if (HandleAllocated()) SetMenu(Handle(), nullptr);
    DestroyHandle();
    if (mainMenu_) DestroyMenu(mainMenu_);
    if (popupMenu_) DestroyMenu(popupMenu_);
    if (trayIcon_) DestroyIcon(trayIcon_);
    // The font goes last, after the child controls that use it are destroyed.
    DeleteObject(font_);
}

ui::TWindowClass TfrmPlr::WindowClass() const {
    ui::TWindowClass description;
    description.Name = ids::kWindowClass;
    return description;
}

// The window as designed: hidden, its caption, the client size with the menu bar,
// owned by the application's window (which carries the taskbar button).
void TfrmPlr::CreateComponents() {
    SetText(ids::kDesignedCaption);
    SetStyle(kDesignedStyle);
    RECT outer{0, 0, ids::kDesignedClientWidth, ids::kDesignedClientHeight};
    // TRUE counts a menu bar, so the designed client size holds while the menu is shown.
    AdjustWindowRectEx(&outer, kDesignedStyle, TRUE, 0);
    SetBounds(0, 0, outer.right - outer.left, outer.bottom - outer.top);
    SetVisible(false);
    CreateHandle();
    // On a top-level window this sets the owner: the window stays above the application window,
    // and the owner carries the taskbar button.
    SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(app::Application().Handle()));
    app::Application().RegisterWindow(Handle());
    // The timer needs a window handle, so it is attached only after CreateHandle.
    tmrRefresher_.Attach(Handle());

    pnPlayer_.SetColor(RGB(255, 255, 255));
    pnPlayer_.SetParent(*this);
    pnPlayer_.CreateHandle();
    // GWLP_ID gives the child its control id.
    SetWindowLongPtrA(pnPlayer_.Handle(), GWLP_ID, ids::PlayerPanel);
    // The Flash control is made only once its panel has a handle to be parented to.
    plr_ = CreatePlayerControl();
    plr_->SetParent(pnPlayer_);
    plr_->CreateHandle();

    pnControls_.SetParent(*this);
    pnControls_.CreateHandle();
    SetWindowLongPtrA(pnControls_.Handle(), GWLP_ID, ids::Controls);
    const std::pair<TSkinControl*, int> children[] = {
        {&btnRewind_, ids::Rewind},       {&btnBack_, ids::Back},
        {&btnStop_, ids::Stop},           {&btnPlay_, ids::Play},
        {&btnPause_, ids::Pause},         {&btnForward_, ids::Forward},
        {&btnEnd_, ids::End},             {&btnSoundOn_, ids::SoundOn},
        {&btnSoundOff_, ids::SoundOff},   {&progressSlider_, ids::ProgressSlider},
        {&zoomSlider_, ids::ZoomSlider},
        {&lblMovieName_, ids::MovieName}, {&lblMovieFrames_, ids::MovieFrames},
        {&lblMovieFPS_, ids::MovieFps},   {&lblMovieSize_, ids::MovieSize},
        {&lblMovieFilesize_, ids::MovieFilesize}, {&lblMovieVer_, ids::MovieVer},
        {&lblMovieCompressed_, ids::MovieCompressed},
    };
    for (auto [control, id] : children) {
        control->SetFont(font_);
        // Each control gets the shared font before its window is made with its fixed id.
        control->Create(id);
    }
    // 8. The navigator, whose two layers it draws itself.
    image_.SetParent(pnControls_);
    image_.CreateHandle();
    SetWindowLongPtrA(image_.Handle(), GWLP_ID, ids::Thumbnail);
    // There are six captions, one for each details row. The loop below reads this array by
    // captionLabels_.size(), so the two counts must match.
    const char* captions[] = {"Actual size:", "Frames:", "FPS:", "File size:", "Flash version:", "ZLib compressed:"};
    for (size_t row = 0; row < captionLabels_.size(); ++row) {
        captionLabels_[row] = std::make_unique<TSkinLabel>(pnControls_, ColorRefOf(skin::kCaptionText));
        captionLabels_[row]->SetFont(font_);
        captionLabels_[row]->SetText(captions[row]);
        // The caption labels take consecutive ids from ids::CaptionLabels.
        captionLabels_[row]->Create(ids::CaptionLabels + static_cast<int>(row));
    }
    lblMovieName_.SetText(kMovieNameText);
    // The two sound buttons share one place, and the Sound command shows whichever matches its
    // check.
    btnSoundOff_.Hide();
    // The range stays 0..0 until FillDetails knows the frame count.
    progressSlider_.SetRange(0, 0);
    zoomSlider_.SetRange(0, kZoomSliderMax);
    // Only left presses reach the panel's drag logic, and the x coordinate alone decides which
    // part of the panel was hit.
    pnControls_.SetOnMouseDown([this](ui::TWindow&, ui::TMouseButton button, ui::TShiftState, int x, int) {
        if (button == ui::TMouseButton::mbLeft) pnControlsMouseDown(x);
    });
    plr_->SetOnMouseDown([this](ui::TWindow&, ui::TMouseButton button, ui::TShiftState, int, int) {
        if (button == ui::TMouseButton::mbLeft) plrMouseDown();
    });
    // Moves the user makes seek the movie; timer updates go through SetProgressSilently, so they
    // do not seek.
    progressSlider_.SetOnChange([this] { ProgressSliderChange(); });
    plr_->SetOnFSCommand([this](TFlashPlayerControl&, const std::wstring& command, const std::wstring& args) {
        plrFSCommand(command, args);
    });
    plr_->SetOnLoadExternalResource(
        [this](TFlashPlayerControl&, const std::string& url, std::vector<uint8_t>& stream) {
            plrLoadExternalResource(url, stream);
        });
}

void TfrmPlr::BindCommands() {
    // The handlers keep a reference to the control, which stays valid until the destructor resets
    // plr_.
    TPlayerControl& p = *plr_;
    // Close is posted, so the handler returns before the window starts to close.
    actions_.SetHandler(C::Close, [this] { PostMessageA(Handle(), WM_CLOSE, 0, 0); });
    actions_.SetHandler(C::Print, [&p] {
        if (p.HandleAllocated()) SendMessageA(p.Handle(), WM_COMMAND, flashrt::kCommandPrint, 0);
    });
    // With the panel shown, zooming moves the navigator's slider, so the selection and the view
    // stay in step; with the panel hidden, the control zooms directly by its factor.
    actions_.SetHandler(C::ZoomIn, [this, &p] {
        if (pnControls_.Visible())
            MoveZoomSlider(kZoomSliderStep);
        else
            p.Zoom(kZoomInFactor);
    });
    actions_.SetHandler(C::ZoomOut, [this, &p] {
        if (pnControls_.Visible())
            MoveZoomSlider(-kZoomSliderStep);
        else
            p.Zoom(kZoomOutFactor);
    });
    // With the panel shown, ZoomAll moves the slider back by its own position, to 0; with the
    // panel hidden, it sets the whole-movie rectangle.
    actions_.SetHandler(C::ZoomAll, [this, &p] {
        if (pnControls_.Visible())
            MoveZoomSlider(-zoomSlider_.Position());
        else
            p.SetZoomRect(fullMovieRect_.left, fullMovieRect_.top, fullMovieRect_.right, fullMovieRect_.bottom);
    });
    actions_.SetHandler(C::LowQ, [&p] { p.SetQuality(0); });
    actions_.SetHandler(C::MedQ, [&p] { p.SetQuality(1); });
    actions_.SetHandler(C::HighQ, [&p] { p.SetQuality(1); });
    // Play toggles, which is why the play and pause buttons are both bound to it.
    actions_.SetHandler(C::Play, [&p] { p.SetPlaying(!p.Playing()); });
    actions_.SetHandler(C::Sound, [this] {
        // Both sound buttons run this handler; the check state decides the sound and which of the
        // two buttons shows.
        const bool on = actions_.Checked(C::Sound);
        SetSoundEnabled(on);
        btnSoundOn_.SetVisible(on);
        btnSoundOff_.SetVisible(!on);
    });
    actions_.SetHandler(C::Loop, [this, &p] { p.SetLoop(actions_.Checked(C::Loop)); });
    actions_.SetHandler(C::Rewind, [&p] { p.Rewind(); });
    actions_.SetHandler(C::Forward, [&p] { p.Forward(); });
    actions_.SetHandler(C::Back, [&p] { p.Back(); });
    actions_.SetHandler(C::Stop, [&p] {
        // Rewinding before stopping leaves the movie resting on its first frame.
        p.Rewind();
        p.StopPlay();
    });
    actions_.SetHandler(C::End, [&p] { p.GotoFrame(p.TotalFrames()); });
    actions_.SetHandler(C::About, [this] { actAboutExecute(); });

    const std::pair<TSkinButton*, C> buttons[] = {
        {&btnRewind_, C::Rewind}, {&btnBack_, C::Back},       {&btnStop_, C::Stop},  {&btnPlay_, C::Play},
        {&btnPause_, C::Play},    {&btnForward_, C::Forward}, {&btnEnd_, C::End},    {&btnSoundOn_, C::Sound},
        {&btnSoundOff_, C::Sound},
    };
    for (auto [button, command] : buttons)
        button->SetOnClick([this, command = command](ui::TWindow&) {
            actions_.Execute(command);
            // The play check and the play/pause pair update at once instead of waiting for the
            // next tick.
            ActionList1Update();
        });
}

void TfrmPlr::FormCreate() {
    const app::TPlayerSettings& s = settings_;
    // 1. Cursor: the custom one goes through WM_SETCURSOR for the window and its children.
    // 2. Movie.
    std::vector<uint8_t> movie;
    // When the movie cannot be read, the control stays empty and the later steps still run.
    if (app::ReadMovieOfFile(exePath_, movie)) plr_->PutMovieFromStream(movie);
    // 3. Title.
    if (!s.title.empty()) {
        SetText(s.title);
        app::Application().SetTitle(s.title);
    }
    // 4. Single instance: the start-up guard again, kept for the process's life.
    if (s.singleInstance)
        singleInstanceGuard_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kGuardSize,
                                                  app::FileNameOf(exePath_).c_str());
    // 5. Tray icon.
    if (s.trayIcon) AddTrayIcon();
    // 6. Input routing.
    plr_->SetKeybInteract(s.keyboardToMovie);
    plr_->SetMouseInteract(s.mouseToMovie);
    // 7. Control panel.
    pnControls_.SetVisible(s.showControlPanel);
    // 9, 10. Menu bar and context menu.
    menuBarShown_ = s.mainMenu;
    contextMenuShown_ = s.contextMenu;
    // 11. Check states.
    actions_.SetChecked(C::Sound, GetSoundEnabled());
    actions_.SetChecked(C::Loop, s.loop);
    actions_.SetChecked(C::Play, s.playAtStart);
    // 12. Command visibility; the quality submenus follow bit 3.
    qualityVisible_ = ApplyCommandMask(s.commandMask, actions_);
    // 13. The panel's buttons show whatever the mask says.
    for (TSkinButton* button : {&btnPlay_, &btnPause_, &btnStop_, &btnForward_, &btnBack_, &btnRewind_, &btnEnd_,
                                &btnSoundOn_})
        button->Show();
    // 14. Menu groups without a visible, enabled item are hidden (in RebuildMenus). The
    // menus follow every later change of the commands; the settings above made them once.
    RebuildMenus();
    // The callback is set after the first build, so the settings applied above do not rebuild the
    // menus once for each change.
    actions_.SetOnChange([this] { RebuildMenus(); });
    // 15. Screen snapping.
    snap_ = s.screenSnap;
    snapDistance_ = s.snapDistance;
    // 16. Border.
    SetWindowLongA(Handle(), GWL_STYLE,
                   static_cast<LONG>(ApplyBorderStyle(static_cast<uint32_t>(GetWindowLongA(Handle(), GWL_STYLE)),
                                                      s.resizable, s.captionStyle)));
    // SWP_FRAMECHANGED makes the new border style take effect now instead of at the next resize.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // 17. Placement.
    ApplyPlacement();
    // 18. Movie rectangles.
    fullMovieRect_ = {0, 0, plr_->MovieWidth() * 20, plr_->MovieHeight() * 20};
    zoomRect_ = fullMovieRect_;
    // 19. Capture bitmap: the navigator's, sized with the Flash control in FormResize.
    // 20. Movie name.
    if (!s.movieName.empty()) lblMovieName_.SetText(s.movieName);
    // 21. Details.
    FillDetails();
    // 22. Start state.
    plr_->Rewind();
    // The control is stopped on its first frame and plays only when the Play check is set.
    plr_->Stop();
    plr_->SetLoop(actions_.Checked(C::Loop));
    if (actions_.Checked(C::Play)) plr_->Play();
    // The layout runs once the panel's visibility and the window's placement are final.
    FormResize();
    // The timer starts last, when everything it touches exists.
    tmrRefresher_.SetEnabled(true);
    ActionList1Update();
}

void TfrmPlr::ApplyPlacement() {
    const app::TPlayerSettings& s = settings_;
    TPlacementInput in;
    in.sizeMode = s.sizeMode;
    in.positionMode = s.positionMode;
    in.customLeft = s.customLeft;
    in.customTop = s.customTop;
    in.sizeWidth = s.windowWidth;
    in.sizeHeight = s.windowHeight;
    in.rememberPosition = s.rememberPosition;
    // Saved coordinates are read only when remembering is on; otherwise the input keeps its
    // defaults.
    if (s.rememberPosition) {
        const TSavedPosition saved = LoadSavedPosition(exePath_);
        in.savedLeft = saved.Left;
        in.savedTop = saved.Top;
    }
    in.controlPanelVisible = pnControls_.Visible();
    in.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    in.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    in.taskbarHeight = TaskbarHeight();
    in.window = {Left(), Top(), Width(), Height()};
    const TPlacement placed = PlaceWindow(in);
    minWidthsRemoved_ = placed.removeMinWidths;
    if (placed.maximised) {
        // A maximised placement drops the caption and the sizing frame. The maximise itself is
        // posted by FormShow once the window shows, and the bounds are left as they are.
        SetWindowLongA(Handle(), GWL_STYLE, GetWindowLongA(Handle(), GWL_STYLE) & ~(WS_CAPTION | WS_THICKFRAME));
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        maximiseOnShow_ = true;
        return;
    }
    SetBounds(placed.window.left, placed.window.top, placed.window.width, placed.window.height);
}

void TfrmPlr::FillDetails() {
    TPlayerControl& p = *plr_;
    const char separator = DecimalSeparator();
    const long total = p.TotalFrames();
    lblMovieSize_.SetText(ActualSizeText(p.MovieWidth(), p.MovieHeight()));
    lblMovieFilesize_.SetText(SizeText(p.MovieSize(), separator));
    // The counter starts at frame 1 of the total, or at 0 of 0 for a movie with no frames.
    lblMovieFrames_.SetText(FrameCounterText(total > 0 ? 1 : 0, total));
    // The maximum changes with the change handler detached, because that handler would seek the
    // movie.
    SetProgressSilently([&] { progressSlider_.SetMax(ProgressMaximum(total)); });
    lblMovieFPS_.SetText(FpsText(p.MovieFPS(), separator));
    lblMovieVer_.SetText(std::to_string(p.MovieFlashVersion()));
    lblMovieCompressed_.SetText(BooleanText(p.Compressed()));
}

// --- the refresh timer and the command state ----------------------------------------

void TfrmPlr::tmrRefresherTimer() {
    TPlayerControl& p = *plr_;
    // The navigator is captured only while the panel shows it.
    if (pnControls_.Visible()) RefreshNavigator();
    const long frame = p.FrameNum(), total = p.TotalFrames();
    // FrameNum counts from 0 and the label counts from 1, so frame 0 shows as 1.
    lblMovieFrames_.SetText(FrameCounterText(frame + 1, total));
    SetProgressSilently([&] { progressSlider_.SetPosition(frame); });
    // When ShouldRestartLoop agrees, the timer itself rewinds and plays the movie again.
    if (ShouldRestartLoop(frame, total, p.Loop(), p.Playing())) {
        p.Rewind();
        p.Play();
    }
    ActionList1Update();
}

void TfrmPlr::ActionList1Update() {
    // The Play check follows the control's real state, so exactly one of the play and pause
    // buttons is visible.
    actions_.SetChecked(C::Play, plr_->Playing());
    const bool playing = actions_.Checked(C::Play);
    btnPlay_.SetVisible(!playing);
    btnPause_.SetVisible(playing);
}

void TfrmPlr::SetProgressSilently(const std::function<void()>& change) {
    // The handler is set aside and put back on both the normal and the exception path, so a
    // throwing change cannot leave the slider without its seek handler.
    TSkinSlider::TChange handler = progressSlider_.OnChange();
    progressSlider_.SetOnChange({});
    try {
        change();
    } catch (...) {
        progressSlider_.SetOnChange(std::move(handler));
        throw;
    }
    progressSlider_.SetOnChange(std::move(handler));
}

// The slider's position is the frame number the timer sets, counted from 0.
void TfrmPlr::ProgressSliderChange() { plr_->SetFrameNum(progressSlider_.Position()); }

void TfrmPlr::MoveZoomSlider(int delta) {
    // Each move of the zoom slider recomputes the zoom rectangle from the navigator's new
    // selection.
    zoomSlider_.SetPosition(zoomSlider_.Position() + delta);
    ZoomRectFromSelection();
}

// --- the zoom navigator ----------------------------------------------------------------

// The whole movie is painted into the capture, then the view goes back to the part the
// selection stands for (or to the runtime's own show-all when that is the whole movie).
void TfrmPlr::RefreshNavigator() {
    TPlayerControl& p = *plr_;
    // The view widens to the whole movie before the capture, so the thumbnail shows all of it.
    p.SetZoomRect(fullMovieRect_.left, fullMovieRect_.top, fullMovieRect_.right, fullMovieRect_.bottom);
    const HWND control = p.Handle();
    // The capture paints the control's window into the navigator, and the slider position sizes
    // the selection.
    image_.Refresh([control](HDC dc) { PaintWindowInto(control, dc); }, zoomSlider_.Position());
    ZoomRectFromSelection();
    // When the selection covers the whole movie, the runtime's show-all command is used instead of
    // a rectangle.
    if (zoomRect_ == fullMovieRect_) {
        if (p.HandleAllocated()) SendMessageA(p.Handle(), WM_COMMAND, flashrt::kCommandShowAll, 0);
    } else {
        p.SetZoomRect(zoomRect_.left, zoomRect_.top, zoomRect_.right, zoomRect_.bottom);
    }
}

// Without a thumbnail (nothing captured yet, or a minimised window) the rectangle stays.
void TfrmPlr::ZoomRectFromSelection() {
    const TIntRect full{fullMovieRect_.left, fullMovieRect_.top, fullMovieRect_.right, fullMovieRect_.bottom};
    if (const auto zoom = image_.ZoomRect(full)) zoomRect_ = {zoom->Left, zoom->Top, zoom->Right, zoom->Bottom};
}

// --- movie commands, tray icon, about box ------------------------------------------------

void TfrmPlr::SetShellOpenFunction(TShellOpenFunction shellOpen) {
    // The rebuilt helper keeps the executable's folder and takes the new shell-open function.
    movieCommands_ = TMovieCommands(app::FolderOf(exePath_), std::move(shellOpen));
}

void TfrmPlr::plrFSCommand(const std::wstring& command, const std::wstring& args) {
    movieCommands_.FSCommand(Handle(), command, args);
}

void TfrmPlr::plrLoadExternalResource(const std::string& url, std::vector<uint8_t>& stream) {
    movieCommands_.LoadExternalResource(url, stream);
}

// The application's icon (from the icon block), else the executable's own.
void TfrmPlr::AddTrayIcon() {
    HICON icon = app::Application().Icon();
    // Only an icon extracted here goes into trayIcon_, which the destructor destroys; the
    // application's icon and the stock icon are not destroyed.
    if (!icon) icon = trayIcon_ = ExtractIconA(app::Application().Instance(), exePath_.c_str(), 0);
    if (!icon) icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    player::AddTrayIcon(Handle(), icon, MakeTrayIconText(settings_, app::Application().Title()));
}

void TfrmPlr::actAboutExecute() {
    // The box lives on the stack and ShowModal returns only when it closes, so its fonts and
    // bitmap are freed right afterwards.
    TfrmAbout about(settings_, exePath_);
    about.ShowModal(Handle());
}

// --- menus -----------------------------------------------------------------------------

void TfrmPlr::RebuildMenus() {
    if (!HandleAllocated()) return;
    // Swapping menus while a menu is open would take handles away from the menu loop, so the
    // rebuild is marked and run on WM_EXITMENULOOP.
    if (inMenuLoop_) {
        menusStale_ = true;
        return;
    }
    menusStale_ = false;
    const TMenuView view{actions_, qualityVisible_};
    // New menus are built and attached before the old ones are destroyed, so neither the window
    // nor the controls are left holding a destroyed handle.
    const HMENU oldMain = mainMenu_, oldPopup = popupMenu_;
    mainMenu_ = BuildMenu(MainMenu(), view, true);
    popupMenu_ = BuildMenu(player::PopupMenu(), view, false);
    // An empty main menu is not attached, so no bare menu bar appears.
    SetMenu(Handle(), menuBarShown_ && GetMenuItemCount(mainMenu_) > 0 ? mainMenu_ : nullptr);
    const HMENU context = contextMenuShown_ ? popupMenu_ : nullptr;
    // The control and the panel share the same popup, and nullptr turns the context menu off.
    plr_->SetPopupMenu(context);
    pnControls_.SetPopupMenu(context);
    if (oldMain) DestroyMenu(oldMain);
    if (oldPopup) DestroyMenu(oldPopup);
}

// The menu about to open shows the commands' checks as they are now, also while the
// rebuild waits for the menu loop to end.
void TfrmPlr::RefreshCheckMarks(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const int id = static_cast<int>(GetMenuItemID(menu, i));
        // Items whose ids fall outside the command range keep their marks.
        if (id < ids::kCommandBase || id >= ids::kCommandBase + int(kCommandCount)) continue;
        const bool checked = actions_.Checked(static_cast<C>(id - ids::kCommandBase));
        CheckMenuItem(menu, i, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

// --- window handlers ---------------------------------------------------------------------

void TfrmPlr::FormShow() {
    // Hiding the application window, which owns this window and carries the taskbar button,
    // removes the button.
    if (settings_.hideTaskbarButton) ShowWindow(app::Application().Handle(), SW_HIDE);
    // The maximise is posted so that it runs after the show completes.
    if (maximiseOnShow_) PostMessageA(Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void TfrmPlr::FormActivate() {
    // Topmost is applied again at each activation, and SWP_SHOWWINDOW also shows the window.
    if (settings_.alwaysOnTop) SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

int TfrmPlr::NonClientHeight() const {
    RECT window{}, client{};
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    // The result is the outer height minus the client height, which covers caption, menu bar and
    // borders: for example 600 - 561 = 39.
    return (window.bottom - window.top) - client.bottom;
}

void TfrmPlr::FormResize() {
    if (!plr_) return;  // sizes arrive while the handle is made, before the children exist
    const RECT client = ClientRect();
    const int width = client.right, height = client.bottom;
    const int panelHeight = pnControls_.Visible() ? skin::kPanelHeight : 0;
    // A 400-pixel client with the panel shown gives the player 400 - 133 = 267 pixels, raised to
    // ids::kPlayerMinHeight if that is larger.
    int playerHeight = std::max(0, height - panelHeight);
    if (pnControls_.Visible()) playerHeight = std::max(playerHeight, ids::kPlayerMinHeight);
    pnPlayer_.SetBounds(0, 0, width, playerHeight);
    plr_->SetBounds(0, 0, width, playerHeight);
    // The panel is pinned to the bottom edge, with zero height when it is hidden.
    pnControls_.SetBounds(0, height - panelHeight, width, panelHeight);
    LayoutControlPanel(width);
    // The capture bitmap is resized to the control's size at each layout.
    image_.ResizeCapture(plr_->Width(), plr_->Height());
}

void TfrmPlr::LayoutControlPanel(int width) {
    // At 800 pixels the shift is 150, so the navigator's image moves from 516 to 666.
    const int shift = width - kDesignedPanelWidth;  // the navigator keeps to the right edge
    // Play and pause share x = 154, and ActionList1Update shows only one of them.
    const std::pair<TSkinButton*, int> transport[] = {{&btnRewind_, 34}, {&btnBack_, 72},    {&btnStop_, 113},
                                                      {&btnPlay_, 154},  {&btnPause_, 154},  {&btnForward_, 195},
                                                      {&btnEnd_, 234}};
    for (auto [button, x] : transport) button->SetBounds(x, kButtonTop, skin::kTransportSize, skin::kTransportSize);
    progressSlider_.SetBounds(21, 28, 260, skin::kSliderHeight);
    image_.SetBounds(516 + shift, 36, 115, 65);
    zoomSlider_.SetBounds(512 + shift, 107, 124, skin::kSliderHeight);
    btnSoundOn_.SetBounds(620 + shift, 0, skin::kSoundWidth, skin::kSoundHeight);
    btnSoundOff_.SetBounds(620 + shift, 0, skin::kSoundWidth, skin::kSoundHeight);

    // The details column runs from 11 pixels past the separator to 12 pixels short of the right
    // piece: at 650 pixels wide that is 320 to 482, which leaves values 414 to 482.
    const int left = kDetailsLeft + 11, right = width - skin::kRightWidth - 12;
    const int valueLeft = left + kDetailsCaptionWidth, valueWidth = std::max(0, right - valueLeft);
    lblMovieName_.SetBounds(left, kDetailsNameTop, std::max(0, right - left), kDetailsNameHeight);
    TSkinLabel* values[] = {&lblMovieSize_, &lblMovieFrames_, &lblMovieFPS_, &lblMovieFilesize_, &lblMovieVer_,
                            &lblMovieCompressed_};
    for (size_t row = 0; row < captionLabels_.size(); ++row) {
        // Rows sit 12 pixels apart from 42, and each label is one pixel taller than that step.
        const int top = kDetailsRowTop + static_cast<int>(row) * kDetailsRowHeight;
        captionLabels_[row]->SetBounds(left, top, kDetailsCaptionWidth, kDetailsRowHeight + 1);
        values[row]->SetBounds(valueLeft, top, valueWidth, kDetailsRowHeight + 1);
    }
}

// Returning false from WM_CLOSE lets the default close go on, with the timer already stopped.
void TfrmPlr::FormCloseQuery() { tmrRefresher_.SetEnabled(false); }

// The glide ends with the window; the tray icon goes whether or not it was added.
void TfrmPlr::FormDestroy() {
    image_.Close();
    RemoveTrayIcon(Handle());
    if (!settings_.rememberPosition) return;
    // A minimised window sits far off the screen; its restored place is the one to keep.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    RECT window{};
    // If the window's rectangle cannot be read, nothing is saved.
    if (IsIconic(Handle()) && GetWindowPlacement(Handle(), &placement))
        window = placement.rcNormalPosition;
    else if (!GetWindowRect(Handle(), &window))
        return;
    SaveSavedPosition(exePath_, window.left, window.top);
}

// --- dragging by the client area -------------------------------------------------------

void TfrmPlr::StartWindowMove() { SendMessageA(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0); }

void TfrmPlr::plrMouseDown() {
    // Capture is released so that the synthetic WM_NCLBUTTONDOWN can start the system's move loop.
    if (pnControls_.Visible()) ReleaseCapture();
    if (settings_.dragByClientArea) StartWindowMove();
}

void TfrmPlr::pnControlsMouseDown(int x) {
    // The separator is bare panel; every other part of the background is a skin image.
    const int separatorLeft = skin::kLeftWidth + skin::kControlsWidth;
    // A press outside the separator goes to the same handler as the details' bottom image.
    if (x < separatorLeft || x >= separatorLeft + skin::kSeparatorWidth) return imgDetailsBottomMouseDown();
    if (!settings_.dragByClientArea) return;
    ReleaseCapture();
    StartWindowMove();
}

void TfrmPlr::imgDetailsBottomMouseDown() {
    ReleaseCapture();
    if (settings_.dragByClientArea) StartWindowMove();
}

bool TfrmPlr::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_TIMER:
        // Ticks of other timers fall through to the base handler.
        if (!tmrRefresher_.Tick(wParam)) return false;
        result = 0;
        return true;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Only menu and accelerator commands have a zero lParam; notifications from controls carry
        // the control's window and go to the base handler.
        if (lParam != 0 || id < ids::kCommandBase || id >= ids::kCommandBase + int(kCommandCount)) return false;
        actions_.Execute(static_cast<C>(id - ids::kCommandBase));
        ActionList1Update();
        result = 0;
        return true;
    }
    case WM_INITMENUPOPUP:
        ActionList1Update();
        // Returning false lets default processing continue after the marks are set.
        RefreshCheckMarks(reinterpret_cast<HMENU>(wParam));
        return false;
    case WM_ENTERMENULOOP: inMenuLoop_ = true; return false;
    case WM_EXITMENULOOP:
        inMenuLoop_ = false;
        // A rebuild asked for while the menu was open runs now.
        if (menusStale_) RebuildMenus();
        return false;
    // Returning false lets the base window handle these messages too.
    case WM_SIZE: FormResize(); return false;
    case WM_SHOWWINDOW:
        if (wParam) FormShow();
        return false;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
        return false;
    case WM_CLOSE: FormCloseQuery(); return false;
    case WM_DESTROY:
        tmrRefresher_.SetEnabled(false);
        FormDestroy();
        app::Application().UnregisterWindow(Handle());
        return false;
    case kTrayCallbackMessage:
        HandleTrayCallback(Handle(), lParam, contextMenuShown_ ? popupMenu_ : nullptr);
        result = 0;
        return true;
    case WM_NCHITTEST:
        result = DefaultHandler(message, wParam, lParam);
        // Turning client hits into HTCAPTION lets the system drag the window by any part of its
        // client area.
        if (settings_.dragByClientArea && result == HTCLIENT) result = HTCAPTION;
        return true;
    case WM_SETCURSOR:
        // The custom cursor is used only over the client area, and only when the settings name a
        // cursor source and the application has cursor 1.
        if (settings_.cursorSource.empty() || LOWORD(lParam) != HTCLIENT || !app::Application().Cursor(1)) return false;
        SetCursor(app::Application().Cursor(1));
        result = TRUE;
        return true;
    case WM_MOVING:
        if (snap_) {
            // The proposed outer rectangle is snapped to the work area and moved in place, keeping
            // its size.
            auto* rect = reinterpret_cast<RECT*>(lParam);
            RECT work{};
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            const TBox snapped = SnapToArea({rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top},
                                            {work.left, work.top, work.right - work.left, work.bottom - work.top},
                                            snapDistance_);
            OffsetRect(rect, snapped.left - rect->left, snapped.top - rect->top);
            result = TRUE;
            return true;
        }
        return false;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // The minimum height is the frame plus the player's minimum plus the 133-pixel panel,
        // while the panel is shown.
        if (!minWidthsRemoved_) limits->ptMinTrackSize.x = ids::kDesignedMinWidth;
        if (HandleAllocated() && pnControls_.Visible())
            limits->ptMinTrackSize.y = NonClientHeight() + ids::kPlayerMinHeight + skin::kPanelHeight;
        result = 0;
        return true;
    }
    default: break;
    }
    return ui::TWindow::HandleMessage(message, wParam, lParam, result);
}

}  // namespace player
