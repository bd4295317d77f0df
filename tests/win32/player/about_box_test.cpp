// The about box as a real modal dialog under Wine: found by its caption while it is shown,
// read, and closed with its "Ok" button.
#include "player/swf_plr_about.h"

#include <gtest/gtest.h>

#include <string>

namespace player {
namespace {

// What the timer callback reads from the dialog while it is shown. found stays false if the dialog
// never became visible.
struct Observed {
    bool found = false;
    RECT client{};
    bool topmost = false;
    std::string application, company, version, button;
    BITMAP icon{};
};

// The timer callback has no user argument, so ShowAndInspect points this at its local Observed for
// the length of the modal loop and clears it afterwards.
Observed* gObserved = nullptr;

// The buffer starts zeroed, so a missing control gives an empty string. Longer texts are cut to
// 255 characters.
std::string ItemText(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Until a visible dialog with that caption exists, it returns and leaves the timer running, so it
// tries again every 50 ms. Clicking Ok comes last, so ShowModal returns IDOK.
void CALLBACK InspectAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("#32770", TfrmAbout::kCaption);
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, timer);
    Observed& seen = *gObserved;
    seen.found = true;
    GetClientRect(dialog, &seen.client);
    seen.topmost = (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    seen.application = ItemText(dialog, TfrmAbout::kApplicationId);
    seen.company = ItemText(dialog, TfrmAbout::kCompanyInfoId);
    seen.version = ItemText(dialog, TfrmAbout::kFileVerId);
    seen.button = ItemText(dialog, IDOK);
    // If the picture control holds no bitmap, icon stays all zero and the size checks fail.
    auto picture = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(dialog, TfrmAbout::kIconId, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (picture) GetObjectA(picture, sizeof seen.icon, &seen.icon);
    SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
}

Observed ShowAndInspect(const app::TPlayerSettings& settings) {
    Observed seen;
    gObserved = &seen;
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
    // The timer has no window, so it fires only from a running message loop, here the dialog's
    // modal loop. It must be set before ShowModal, which blocks.
    SetTimer(nullptr, 0, 50, InspectAndClose);
    TfrmAbout about(settings, exe);
    EXPECT_EQ(about.ShowModal(owner), IDOK);
    // The owner must be enabled again once the modal dialog is gone.
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
    gObserved = nullptr;
    return seen;
}

TEST(AboutBox, ShowsTheSettingsTextsAndClosesWithOk) {
    app::TPlayerSettings settings;
    settings.title = "Ravelin Demo";
    settings.companyLine1 = "A";
    settings.companyLine2 = "B";
    settings.version = {1, 0, 0, 0};
    const Observed seen = ShowAndInspect(settings);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.client.right, 429);
    EXPECT_EQ(seen.client.bottom, 65);
    EXPECT_TRUE(seen.topmost);
    EXPECT_EQ(seen.application, "Ravelin Demo");
    EXPECT_EQ(seen.company, "A / B");
    EXPECT_EQ(seen.version, "v. 1.0.0.0");
    EXPECT_EQ(seen.button, "Ok");
    EXPECT_EQ(seen.icon.bmWidth, 48);
    EXPECT_EQ(seen.icon.bmHeight, 48);
    EXPECT_EQ(seen.icon.bmBitsPixel, 24);
}

TEST(AboutBox, EmptySettingsShowTheDesignedLine) {
    // With no title the application field falls back to a fixed line, and the version to zeros.
    const Observed seen = ShowAndInspect(app::TPlayerSettings{});
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.application, "Orvella Flash Player created by Tarlen RIV Azirazi");
    EXPECT_EQ(seen.company, "");
    EXPECT_EQ(seen.version, "v. 0.0.0.0");
}

}  // namespace
}  // namespace player
