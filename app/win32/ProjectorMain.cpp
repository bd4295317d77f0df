/*
 * Process entry: hands control to RunProjector and returns its exit code.
 */
#include <windows.h>

#include "app/win32/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return app::RunProjector(instance); }
