/*
 * Routes every message box through one replaceable function pointer. The pointer is held in a
 * function-local static that starts as MessageBoxA, and passing null to SetMessageBoxHandler
 * restores that default.
 */
#include "app/win32/MessageBoxes.h"

namespace app {

namespace {

int SystemMessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    return MessageBoxA(owner, text, caption, flags);
}

TMessageBoxHandler& Handler() {
    static TMessageBoxHandler handler = SystemMessageBox;
    return handler;
}

}  // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    return Handler()(owner, text.c_str(), caption.c_str(), flags);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
    TMessageBoxHandler previous = Handler();
    Handler() = handler ? handler : SystemMessageBox;
    return previous;
}

}  // namespace app
