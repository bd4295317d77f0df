// Movie loading of the Flash control.
#include "flashhost/FlashPlayerControl.h"

void TFlashPlayerControl::SetMovie(const std::wstring& value) { PutMovie(value); }
