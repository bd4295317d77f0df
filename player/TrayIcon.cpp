/*
 * Builds and sends the notification-area records for the player's one tray icon, named by owner
 * window and kTrayIconId, and answers its mouse callbacks.
 */
#include "player/TrayIcon.h"

#include <cstddef>
#include <cstring>

namespace player {

namespace {

// cbSize is kTrayRecordSize rather than sizeof. This assertion ties that size to the structure
// layout ending after dwInfoFlags and the item GUID.
static_assert(offsetof(NOTIFYICONDATAA, dwInfoFlags) + sizeof(DWORD) + sizeof(GUID) == kTrayRecordSize,
              "the record ends with the balloon icon flags and the item GUID");

template <size_t Capacity>
void CopyText(char (&field)[Capacity], const std::string& text) {
    // Truncates to Capacity - 1 bytes and always terminates. A 200-character tip in the 128-byte
    // szTip keeps 127.
    const size_t length = std::min(text.size(), Capacity - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

NOTIFYICONDATAA MakeTrayIconRecord(HWND owner, HICON icon, const TTrayIconText& text) {
    NOTIFYICONDATAA record{};
    record.cbSize = kTrayRecordSize;
    record.hWnd = owner;
    record.uID = kTrayIconId;
    // These flags decide which of the filled fields the shell reads.
    record.uFlags = text.Flags;
    record.uCallbackMessage = kTrayCallbackMessage;
    record.hIcon = icon;
    CopyText(record.szTip, text.Tip);
    CopyText(record.szInfo, text.BalloonText);
    CopyText(record.szInfoTitle, text.BalloonTitle);
    record.dwInfoFlags = text.BalloonIconFlags;
    return record;
}

bool AddTrayIcon(HWND owner, HICON icon, const TTrayIconText& text) {
    NOTIFYICONDATAA record = MakeTrayIconRecord(owner, icon, text);
    return Shell_NotifyIconA(NIM_ADD, &record) != FALSE;
}

bool RemoveTrayIcon(HWND owner) {
    // Deleting names the icon by size, window and id alone.
    NOTIFYICONDATAA record{};
    record.cbSize = kTrayRecordSize;
    record.hWnd = owner;
    record.uID = kTrayIconId;
    return Shell_NotifyIconA(NIM_DELETE, &record) != FALSE;
}

void HandleTrayCallback(HWND window, LPARAM mouseEvent, HMENU popupMenu) {
    switch (mouseEvent) {
    case WM_LBUTTONDBLCLK: SetForegroundWindow(window); break;
    case WM_RBUTTONUP: {
        // The window is brought to the foreground first so that the popup menu closes when the
        // user clicks elsewhere.
        SetForegroundWindow(window);
        POINT cursor{};
        GetCursorPos(&cursor);
        if (popupMenu) TrackPopupMenu(popupMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
        break;
    }
    default: break;
    }
}

}  // namespace player
