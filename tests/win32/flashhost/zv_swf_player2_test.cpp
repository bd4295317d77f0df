// The player's Flash control under Wine: which mouse messages reach the runtime with mouse
// interaction off and on, the events it raises itself, and its popup menu on a right click.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flashhost/zvSWFPlayer2.h"
#include "tests/win32/flashhost/HostedControl.h"

namespace {

using ui::TMouseButton;

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Closes a popup menu opened by the test, noting that one was open.
bool g_menuWasOpen = false;
void CALLBACK CloseOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        g_menuWasOpen = true;
        EndMenu();
    }
    KillTimer(nullptr, timer);
}

class PlayerControl : public ::testing::Test {
protected:
    void SetUp() override {
        if (fixtures::ReferenceRuntimePath().empty()) GTEST_SKIP() << "the reference runtime is not part of this build";
        OleInitialize(nullptr);
        runtime_ = std::make_unique<fixtures::TReferenceRuntime>();
        log_ = std::make_unique<fixtures::TRuntimeWindowLog>();
        placed_ = std::make_unique<fixtures::TPlaced<TzvSWFPlayer2>>();
        TzvSWFPlayer2& control = Control();
        ASSERT_TRUE(control.HasRuntime());
        control.SetOnMouseDown([this](ui::TWindow&, TMouseButton button, ui::TShiftState shift, int x, int y) {
            events_.push_back("down " + std::to_string(int(button)) + " " + std::to_string(shift) + " " +
                              std::to_string(x) + "," + std::to_string(y));
        });
        control.SetOnMouseUp([this](ui::TWindow&, TMouseButton button, ui::TShiftState shift, int, int) {
            events_.push_back("up " + std::to_string(int(button)) + " " + std::to_string(shift));
        });
        control.SetOnMouseMove([this](ui::TWindow&, ui::TShiftState shift, int, int) {
            events_.push_back("move " + std::to_string(shift));
        });
        control.TWindow::SetOnClick([this](ui::TWindow&) { events_.push_back("click"); });
        control.SetOnClick([this](ui::TWindow&) { events_.push_back("own click"); });
        control.SetOnDblClick([this](ui::TWindow&) { events_.push_back("double click"); });
        log_->Clear();
    }
    void TearDown() override {
        placed_.reset();
        log_.reset();
        runtime_.reset();
        OleUninitialize();
    }

    TzvSWFPlayer2& Control() { return placed_->control; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = At(20, 30)) {
        return SendMessageA(Control().Handle(), message, wParam, lParam);
    }
    bool PopupShownBy(UINT message) {
        g_menuWasOpen = false;
        SetTimer(nullptr, 0, 200, &CloseOpenMenu);
        Send(message);
        fixtures::PumpUntil([] { return false; }, 300);
        return g_menuWasOpen;
    }

    std::unique_ptr<fixtures::TReferenceRuntime> runtime_;
    std::unique_ptr<fixtures::TRuntimeWindowLog> log_;
    std::unique_ptr<fixtures::TPlaced<TzvSWFPlayer2>> placed_;
    std::vector<std::string> events_;
};

TEST_F(PlayerControl, WithoutMouseInteractionALeftClickIsTheControlsOwn) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT);
    Send(WM_LBUTTONUP, MK_SHIFT);
    const std::vector<std::string> expected = {"down 0 0 20,30", "up 0 0", "click"};
    EXPECT_EQ(events_, expected);
    EXPECT_FALSE(log_->Saw(WM_LBUTTONDOWN));
    EXPECT_FALSE(log_->Saw(WM_LBUTTONUP));

    // Double clicks reach nobody; moves reach the runtime and are reported twice.
    events_.clear();
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON);
    Send(WM_RBUTTONDBLCLK, MK_RBUTTON);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(log_->Saw(WM_LBUTTONDBLCLK));
    EXPECT_FALSE(log_->Saw(WM_RBUTTONDBLCLK));
    Send(WM_MOUSEMOVE, MK_CONTROL);
    EXPECT_TRUE(log_->Saw(WM_MOUSEMOVE));
    // The base control's handler reports the keys held; this control's own report has none, and
    // comes last.
    EXPECT_NE(std::find(events_.begin(), events_.end(), "move " + std::to_string(ui::ssCtrl)), events_.end());
    EXPECT_EQ(events_.back(), "move 0");

    // A release without a press taken over raises no click.
    events_.clear();
    Send(WM_LBUTTONUP);
    EXPECT_EQ(events_, std::vector<std::string>{"up 0 0"});
}

TEST_F(PlayerControl, WithMouseInteractionLeftButtonsReachTheRuntime) {
    Control().SetMouseInteract(true);
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(log_->Saw(WM_LBUTTONDOWN));
    EXPECT_TRUE(log_->Saw(WM_LBUTTONUP));
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front().rfind("down 0", 0), 0u);  // through the base control's handling
    EXPECT_EQ(events_.back(), "up 0 0");
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "own click"), 0);

    // Keyboard input reaches the runtime whatever KeybInteract says.
    Control().SetKeybInteract(false);
    Send(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(log_->Saw(WM_KEYDOWN));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON);
    EXPECT_FALSE(log_->Saw(WM_LBUTTONDBLCLK));
}

TEST_F(PlayerControl, ARightClickShowsThePlayersPopupMenuNeverTheRuntimes) {
    const HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "Player command");
    Control().SetPopupMenu(popup);
    Control().SetMenu(true);

    Send(WM_RBUTTONDOWN, MK_RBUTTON);
    EXPECT_TRUE(PopupShownBy(WM_RBUTTONUP));
    EXPECT_FALSE(log_->Saw(WM_RBUTTONDOWN));
    EXPECT_FALSE(log_->Saw(WM_RBUTTONUP));
    EXPECT_FALSE(log_->Saw(WM_CONTEXTMENU));

    // Press, leave, release: nothing. A release alone: nothing.
    Send(WM_RBUTTONDOWN, MK_RBUTTON);
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(PopupShownBy(WM_RBUTTONUP));
    EXPECT_FALSE(PopupShownBy(WM_RBUTTONUP));
    EXPECT_TRUE(events_.empty());
    DestroyMenu(popup);
}

}  // namespace
