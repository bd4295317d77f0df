// TfrmPlr: the projector's main window. It hosts the Flash control over the skinned
// control panel, carries the menu bar and the context menu, and runs the commands
// shared by menus and buttons. Its creation applies the settings record: caption,
// input routing, menus, command visibility, border, size and position; a 333 ms
// timer keeps the panel in step with the movie.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerSettings.h"
#include "app/win32/ui/Window.h"
#include "flashhost/zvSWFPlayer2.h"
#include "player/SkinControls.h"
#include "player/core/PlayerCommands.h"

namespace player {

using TPlayerControl = TzvSWFPlayer2;

// A rectangle in twips, as the runtime's zoom takes it.
struct TTwipsRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TTwipsRect&) const = default;
};

class TfrmPlr : public ui::TWindow {
public:
    // Creates the window hidden and applies `settings`; the movie is the one in `exePath`.
    TfrmPlr(const app::TPlayerSettings& settings, const std::string& exePath);
    ~TfrmPlr() override;

    TPlayerControl& plr() { return *plr_; }
    TSkinPanel& pnControls() { return pnControls_; }
    TActionList& ActionList1() { return actions_; }
    TImagePanel& image() { return image_; }
    TSkinSlider& zoom_slider() { return zoomSlider_; }
    TSkinSlider& ProgressSlider() { return progressSlider_; }
    const TTwipsRect& FullMovieRect() const { return fullMovieRect_; }
    TTwipsRect& ZoomRect() { return zoomRect_; }
    HBITMAP CaptureBitmap() const { return capture_; }

    // Hooks of the zoom navigator: the refresh at every tick while the panel shows, and
    // the recomputation of the zoom rectangle after a zoom command moved the slider.
    void SetNavigatorRefresh(std::function<void()> refresh) { navigatorRefresh_ = std::move(refresh); }
    void SetZoomRecompute(std::function<void()> recompute) { zoomRecompute_ = std::move(recompute); }

    // The refresh timer's tick (runs every 333 ms while enabled).
    void tmrRefresherTimer();
    // The command state, run when the program goes idle.
    void ActionList1Update();

protected:
    ui::TWindowClass WindowClass() const override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void CreateComponents();
    void BindCommands();
    void FormCreate();
    void ApplyPlacement();
    void FillDetails();
    void FormShow();
    void FormActivate();
    void FormResize();
    void FormCloseQuery();
    void LayoutControlPanel(int width);
    void RebuildMenus();
    void RefreshCheckMarks(HMENU menu);
    void StartWindowMove();
    void plrMouseDown();
    void pnControlsMouseDown(int x);
    void imgDetailsBottomMouseDown();
    void ProgressSliderChange();
    void SetProgressSilently(const std::function<void()>& change);
    void MoveZoomSlider(int delta);
    void ResizeCaptureBitmap();
    int NonClientHeight() const;

    const app::TPlayerSettings settings_;
    const std::string exePath_;
    HANDLE singleInstanceGuard_ = nullptr;
    HFONT font_ = nullptr;

    TActionList actions_;
    bool qualityVisible_ = true;
    bool menuBarShown_ = false, contextMenuShown_ = false;
    // A menu that is open is not destroyed under the user: rebuilding waits until it closes.
    bool inMenuLoop_ = false, menusStale_ = false;
    HMENU mainMenu_ = nullptr, popupMenu_ = nullptr;

    ui::TWindow pnPlayer_;
    std::unique_ptr<TPlayerControl> plr_;
    TSkinPanel pnControls_;
    TSkinButton btnRewind_, btnBack_, btnStop_, btnPlay_, btnPause_, btnForward_, btnEnd_;
    TSkinButton btnSoundOn_, btnSoundOff_;
    TSkinSlider progressSlider_, zoomSlider_;
    TImagePanel image_;
    TSkinLabel lblMovieName_;
    std::array<std::unique_ptr<TSkinLabel>, 6> captionLabels_;  // Label2, Label3, Label1, Label6, Label4, Label5
    TSkinLabel lblMovieSize_, lblMovieFrames_, lblMovieFPS_, lblMovieFilesize_, lblMovieVer_, lblMovieCompressed_;
    TTimer tmrRefresher_;

    bool snap_ = false;
    int32_t snapDistance_ = 0;
    bool minWidthsRemoved_ = false;
    bool maximiseOnShow_ = false;
    TTwipsRect fullMovieRect_, zoomRect_;
    HBITMAP capture_ = nullptr;

    std::function<void()> navigatorRefresh_, zoomRecompute_;
};

// The Flash control the window places, with its designed properties; the one
// function that makes it.
std::unique_ptr<TPlayerControl> CreatePlayerControl();

}  // namespace player
