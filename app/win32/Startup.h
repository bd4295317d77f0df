// The projector's entry: single-instance guard, block chain, main window, message loop.
#pragma once

#include <windows.h>

namespace app {

constexpr char kApplicationTitle[] = "Orvella Flash player";
constexpr char kSecondInstanceText[] = "One instance of Flash player already exists";
constexpr DWORD kSplashMilliseconds = 3000;

// Runs the whole program; returns the process exit code.
int RunProjector(HINSTANCE instance);

}  // namespace app
