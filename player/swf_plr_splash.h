// TfrmSplash: the borderless, topmost picture shown while the projector starts.
#pragma once

#include <windows.h>

#include "app/JpegImage.h"

namespace player {

class TfrmSplash {
public:
    static constexpr int kClientWidth = 447;
    static constexpr int kClientHeight = 252;
    static constexpr char kClassName[] = "TfrmSplash";

    // Creates the window, hidden and centred on the screen, owned by `owner`.
    explicit TfrmSplash(HWND owner);
    ~TfrmSplash();
    TfrmSplash(const TfrmSplash&) = delete;
    TfrmSplash& operator=(const TfrmSplash&) = delete;

    HWND Handle() const { return handle_; }
    // Keeps its own copy of the picture; shown centred and unscaled.
    void SetPicture(const app::TRgbImage& picture);
    void Show();
    void Repaint();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void FormShow();
    void Paint();

    HWND handle_ = nullptr;
    HBITMAP picture_ = nullptr;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
};

}  // namespace player
