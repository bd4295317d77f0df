// Saved window position in the user's registry and the notification-area icon, under Wine.
#include <gtest/gtest.h>

#include <cstring>

#include "player/TrayIcon.h"
#include "player/rv_utils.h"

namespace player {
namespace {

// TearDown deletes both keys from HKEY_CURRENT_USER, so each run starts with nothing saved.
class SavedPositionTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* path : {kFirst, kSecond}) RegDeleteKeyA(HKEY_CURRENT_USER, SavedPositionKey(path).c_str());
    }
    // The two paths differ in one folder only, so separate positions show the key depends on the
    // whole path.
    static constexpr char kFirst[] = "C:\\saved position test\\one\\demo.exe";
    static constexpr char kSecond[] = "C:\\saved position test\\two\\demo.exe";
};

TEST_F(SavedPositionTest, EachProjectorPathKeepsItsOwnPosition) {
    // With no key saved, both coordinates read as -1.
    EXPECT_EQ(LoadSavedPosition(kFirst).Left, -1);
    EXPECT_EQ(LoadSavedPosition(kFirst).Top, -1);
    // Negative coordinates are kept: -30 comes back as -30.
    SaveSavedPosition(kFirst, 120, -30);
    SaveSavedPosition(kSecond, 400, 300);
    EXPECT_EQ(LoadSavedPosition(kFirst).Left, 120);
    EXPECT_EQ(LoadSavedPosition(kFirst).Top, -30);
    EXPECT_EQ(LoadSavedPosition(kSecond).Left, 400);
    EXPECT_EQ(LoadSavedPosition(kSecond).Top, 300);

    HKEY key = nullptr;
    // The key name is the full path with each backslash turned into an underscore, with the colon
    // kept, under the player's fixed key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vevive Davozuri\\RIV azirazi\\C:_saved position test_one_demo.exe",
                            0, KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A value of the wrong type reads as -1, while a correctly typed value beside it still reads
// normally.
TEST_F(SavedPositionTest, MissingOrWrongTypedValuesReadAsMinusOne) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SavedPositionKey(kFirst).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Four bytes, so the terminating zero is stored too.
    RegSetValueExA(key, "LastLeft", 0, REG_SZ, reinterpret_cast<const BYTE*>("100"), 4);
    const DWORD top = 100;
    RegSetValueExA(key, "LastTop", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&top), sizeof top);
    RegCloseKey(key);
    EXPECT_EQ(LoadSavedPosition(kFirst).Left, -1);
    EXPECT_EQ(LoadSavedPosition(kFirst).Top, 100);
}

// The owner window is never shown. TearDown removes the icon before destroying its owner, so no
// icon is left behind.
class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExA(0, "STATIC", "tray owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        RemoveTrayIcon(window_);
        DestroyWindow(window_);
    }
    HWND window_ = nullptr;
};

TEST_F(TrayIconTest, RecordHasTheLayoutFlagsAndTerminatedTexts) {
    TTrayIconText text;
    text.Flags = kTrayFlags | kTrayBalloonFlag;
    text.Tip = std::string(200, 't');
    text.BalloonTitle = "Title";
    text.BalloonText = "Balloon";
    text.BalloonIconFlags = kTrayBalloonInfoIcon;
    HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    // Only builds the record; nothing is added to the notification area.
    const NOTIFYICONDATAA record = MakeTrayIconRecord(window_, icon, text);
    EXPECT_EQ(record.cbSize, 504u);
    EXPECT_EQ(record.hWnd, window_);
    EXPECT_EQ(record.uID, 57051u);
    EXPECT_EQ(record.uFlags, 0x17u);
    EXPECT_EQ(record.uCallbackMessage, 1124u);
    EXPECT_EQ(record.hIcon, icon);
    // The 200-character tip is cut to 127 characters, which leaves room for the terminator in
    // szTip's 128.
    EXPECT_EQ(strlen(record.szTip), 127u);
    EXPECT_STREQ(record.szInfoTitle, "Title");
    EXPECT_STREQ(record.szInfo, "Balloon");
    EXPECT_EQ(record.dwInfoFlags, 1u);
}

TEST_F(TrayIconTest, AddedWithItsBalloonThenRemoved) {
    TTrayIconText text;
    text.Flags = kTrayFlags | kTrayBalloonFlag;
    text.Tip = "Tray tip";
    text.BalloonTitle = "Balloon title";
    text.BalloonText = "Balloon text";
    text.BalloonIconFlags = kTrayBalloonInfoIcon;
    ASSERT_TRUE(AddTrayIcon(window_, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)), text));
    EXPECT_TRUE(RemoveTrayIcon(window_));
    // Removing twice fails the second time, because no icon is left.
    EXPECT_FALSE(RemoveTrayIcon(window_));  // nothing left to remove
}

TEST_F(TrayIconTest, DoubleClickAndRightClickBringTheWindowToTheFront) {
    ShowWindow(window_, SW_SHOW);
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    // A mouse move is not a click, so the other window stays in front.
    HandleTrayCallback(window_, WM_MOUSEMOVE, nullptr);
    EXPECT_EQ(GetForegroundWindow(), other);
    HandleTrayCallback(window_, WM_LBUTTONDBLCLK, nullptr);
    EXPECT_EQ(GetForegroundWindow(), window_);
    SetForegroundWindow(other);
    HandleTrayCallback(window_, WM_RBUTTONUP, nullptr);  // no context menu: only to the front
    EXPECT_EQ(GetForegroundWindow(), window_);
    DestroyWindow(other);
}

}  // namespace
}  // namespace player
