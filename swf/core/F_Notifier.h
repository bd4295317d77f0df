// Messages the library wants a person to see (not log lines). The library itself
// shows nothing: a program with a user interface installs a handler that puts the
// text in front of the user, and tests install one that records it.
#pragma once

#include <functional>
#include <string_view>

namespace swf {

using tMessageBoxHandler = std::function<void(std::string_view text)>;

// Installs the handler and returns the one it replaces; an empty handler drops the texts.
tMessageBoxHandler SetMessageBoxHandler(tMessageBoxHandler handler);

void ShowMessageBox(std::string_view text);

}  // namespace swf
