// TfrmAbout: the modal about box with the application's icon, title, company and version.
#pragma once

#include <windows.h>

#include <string>

#include "app/PlayerSettings.h"

namespace player {

class TfrmAbout {
public:
    static constexpr char kCaption[] = "About...";
    static constexpr int kClientWidth = 429;
    static constexpr int kClientHeight = 65;
    // Control identifiers of imgIcon, lblApplication, lblCompanyInfo and lblFileVer; Button1 is IDOK.
    enum : int { kIconId = 100, kApplicationId, kCompanyInfoId, kFileVerId };

    // `exePath` is the file whose large shell icon the box shows.
    TfrmAbout(const app::TPlayerSettings& settings, std::string exePath);
    ~TfrmAbout();
    TfrmAbout(const TfrmAbout&) = delete;
    TfrmAbout& operator=(const TfrmAbout&) = delete;

    // Shows the box centred on `owner`, which stays disabled meanwhile; IDOK when "Ok" closes it.
    INT_PTR ShowModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FormCreate();
    void PlaceCentred();
    HWND AddControl(const char* className, const char* text, DWORD style, int id, int left, int top, int width,
                    int height, HFONT font);
    HBITMAP MakeIconPicture() const;

    app::TPlayerSettings settings_;
    std::string exePath_;
    HWND dialog_ = nullptr;
    HWND owner_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HBITMAP iconPicture_ = nullptr;
};

}  // namespace player
