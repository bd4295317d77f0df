/*
 * Holds one process-wide handler in a function-local static; ShowMessageBox passes each text to it
 * and does nothing while it is empty.
 */
#include "swf/core/F_Notifier.h"

#include <utility>

namespace swf {

namespace {

tMessageBoxHandler& Handler() {
    static tMessageBoxHandler handler;
    return handler;
}

}  // namespace

tMessageBoxHandler SetMessageBoxHandler(tMessageBoxHandler handler) {
    // The old handler is moved out and returned, so a caller can put it back later.
    return std::exchange(Handler(), std::move(handler));
}

void ShowMessageBox(std::string_view text) {
    if (Handler()) Handler()(text);
}

}  // namespace swf
