// Every message box of the program goes through ShowMessageBox, so that one place
// decides how boxes appear and tests can watch them.
#pragma once

#include <windows.h>

#include <string>

namespace app {

using TMessageBoxHandler = int (*)(HWND owner, const char* text, const char* caption, UINT flags);

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// Replaces the handler (MessageBoxA by default); returns the previous one.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

}  // namespace app
