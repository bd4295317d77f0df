// The player window's notification-area icon: added at window creation when the settings ask
// for it (with its balloon shown once), removed when the window goes, and its mouse callback.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "player/core/TrayIconText.h"

namespace player {

// The platform's notification record, filled in its 504-byte layout.
NOTIFYICONDATAA MakeTrayIconRecord(HWND owner, HICON icon, const TTrayIconText& text);

// Adds the icon; false when the shell refused it.
bool AddTrayIcon(HWND owner, HICON icon, const TTrayIconText& text);
// Removes the icon of `owner` whether or not it was added; false when there was none.
bool RemoveTrayIcon(HWND owner);

// The callback message kTrayCallbackMessage for `window`, with the mouse event in lParam:
// a left double-click brings the window to the front; a right button release does too and
// pops up `popupMenu` (when there is one) at the cursor.
void HandleTrayCallback(HWND window, LPARAM mouseEvent, HMENU popupMenu);

}  // namespace player
