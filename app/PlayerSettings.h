// The player settings record: 2128 bytes of presentation options with a fixed
// byte layout, carried by the settings block and read by the player window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

constexpr size_t kSettingsRecordSize = 2128;

// The record as stored. Every member is a byte array, so the offsets are the same
// on every compiler and target; integers are little-endian, strings are one length
// byte followed by their capacity in bytes.
struct TSettingsLayout {
    uint8_t title[51];
    uint8_t reserved51[256];
    uint8_t cursorSource[256];
    uint8_t companyLine1[31];
    uint8_t companyLine2[31];
    uint8_t reserved625[31];
    uint8_t movieName[31];
    uint8_t reserved687[4 * 31 + 1];
    uint8_t version[4][4];
    uint8_t singleInstance[1];
    uint8_t alwaysOnTop[1];
    uint8_t hideTaskbarButton[1];
    uint8_t trayIcon[1];
    uint8_t trayTooltip[129];
    uint8_t reserved961[256];
    uint8_t trayBalloon[1];
    uint8_t balloonTitle[65];
    uint8_t balloonText[256];
    uint8_t reserved1539[1 + 256];
    uint8_t keyboardToMovie[1];
    uint8_t mouseToMovie[1];
    uint8_t showControlPanel[1];
    uint8_t playAtStart[1];
    uint8_t loop[1];
    uint8_t mainMenu[1];
    uint8_t contextMenu[1];
    uint8_t reserved1803[1];
    uint8_t commandMask[2];
    uint8_t reserved1806[282];
    uint8_t screenSnap[1];
    uint8_t reserved2089[3];
    uint8_t snapDistance[4];
    uint8_t positionMode[1];
    uint8_t reserved2097[3];
    uint8_t customLeft[4];
    uint8_t customTop[4];
    uint8_t rememberPosition[1];
    uint8_t sizeMode[1];
    uint8_t reserved2110[2];
    uint8_t windowWidth[4];
    uint8_t windowHeight[4];
    uint8_t resizable[1];
    uint8_t captionStyle[1];
    uint8_t dragByClientArea[1];
    uint8_t reserved2123[5];
};

static_assert(sizeof(TSettingsLayout) == kSettingsRecordSize);
static_assert(offsetof(TSettingsLayout, title) == 0x000);
static_assert(offsetof(TSettingsLayout, cursorSource) == 0x133);
static_assert(offsetof(TSettingsLayout, companyLine1) == 0x233);
static_assert(offsetof(TSettingsLayout, companyLine2) == 0x252);
static_assert(offsetof(TSettingsLayout, movieName) == 0x290);
static_assert(offsetof(TSettingsLayout, version) == 0x32C);
static_assert(offsetof(TSettingsLayout, singleInstance) == 0x33C);
static_assert(offsetof(TSettingsLayout, alwaysOnTop) == 0x33D);
static_assert(offsetof(TSettingsLayout, hideTaskbarButton) == 0x33E);
static_assert(offsetof(TSettingsLayout, trayIcon) == 0x33F);
static_assert(offsetof(TSettingsLayout, trayTooltip) == 0x340);
static_assert(offsetof(TSettingsLayout, trayBalloon) == 0x4C1);
static_assert(offsetof(TSettingsLayout, balloonTitle) == 0x4C2);
static_assert(offsetof(TSettingsLayout, balloonText) == 0x503);
static_assert(offsetof(TSettingsLayout, keyboardToMovie) == 0x704);
static_assert(offsetof(TSettingsLayout, mouseToMovie) == 0x705);
static_assert(offsetof(TSettingsLayout, showControlPanel) == 0x706);
static_assert(offsetof(TSettingsLayout, playAtStart) == 0x707);
static_assert(offsetof(TSettingsLayout, loop) == 0x708);
static_assert(offsetof(TSettingsLayout, mainMenu) == 0x709);
static_assert(offsetof(TSettingsLayout, contextMenu) == 0x70A);
static_assert(offsetof(TSettingsLayout, commandMask) == 0x70C);
static_assert(offsetof(TSettingsLayout, screenSnap) == 0x828);
static_assert(offsetof(TSettingsLayout, snapDistance) == 0x82C);
static_assert(offsetof(TSettingsLayout, positionMode) == 0x830);
static_assert(offsetof(TSettingsLayout, customLeft) == 0x834);
static_assert(offsetof(TSettingsLayout, customTop) == 0x838);
static_assert(offsetof(TSettingsLayout, rememberPosition) == 0x83C);
static_assert(offsetof(TSettingsLayout, sizeMode) == 0x83D);
static_assert(offsetof(TSettingsLayout, windowWidth) == 0x840);
static_assert(offsetof(TSettingsLayout, windowHeight) == 0x844);
static_assert(offsetof(TSettingsLayout, resizable) == 0x848);
static_assert(offsetof(TSettingsLayout, captionStyle) == 0x849);
static_assert(offsetof(TSettingsLayout, dragByClientArea) == 0x84A);

// The record's bytes: all zero means "no settings block", every option off.
using TSettingsRecord = std::array<uint8_t, kSettingsRecordSize>;

// The record's meaning. Strings are 8-bit text; the reserved bytes are not kept.
struct TPlayerSettings {
    std::string title;
    std::string cursorSource;
    std::string companyLine1;
    std::string companyLine2;
    std::string movieName;
    std::array<int32_t, 4> version{};
    bool singleInstance = false;
    bool alwaysOnTop = false;
    bool hideTaskbarButton = false;
    bool trayIcon = false;
    std::string trayTooltip;
    bool trayBalloon = false;
    std::string balloonTitle;
    std::string balloonText;
    bool keyboardToMovie = false;
    bool mouseToMovie = false;
    bool showControlPanel = false;
    bool playAtStart = false;
    bool loop = false;
    bool mainMenu = false;
    bool contextMenu = false;
    uint16_t commandMask = 0;
    bool screenSnap = false;
    int32_t snapDistance = 0;
    uint8_t positionMode = 0;
    int32_t customLeft = 0;
    int32_t customTop = 0;
    bool rememberPosition = false;
    uint8_t sizeMode = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    bool resizable = false;
    uint8_t captionStyle = 0;
    bool dragByClientArea = false;

    bool operator==(const TPlayerSettings&) const = default;
};

// Calls visit(key, offset, value, size) for every field of the record, in record
// order; `size` is the field's byte count (a string's includes its length byte).
// The key is the member's name, which is also its name in the conversion tool.
template <class Settings, class Visitor>
void ForEachSettingsField(Settings& s, Visitor&& visit) {
#define APP_SETTINGS_FIELD(name) visit(#name, offsetof(TSettingsLayout, name), s.name, sizeof(TSettingsLayout::name))
    APP_SETTINGS_FIELD(title);
    APP_SETTINGS_FIELD(cursorSource);
    APP_SETTINGS_FIELD(companyLine1);
    APP_SETTINGS_FIELD(companyLine2);
    APP_SETTINGS_FIELD(movieName);
    APP_SETTINGS_FIELD(version);
    APP_SETTINGS_FIELD(singleInstance);
    APP_SETTINGS_FIELD(alwaysOnTop);
    APP_SETTINGS_FIELD(hideTaskbarButton);
    APP_SETTINGS_FIELD(trayIcon);
    APP_SETTINGS_FIELD(trayTooltip);
    APP_SETTINGS_FIELD(trayBalloon);
    APP_SETTINGS_FIELD(balloonTitle);
    APP_SETTINGS_FIELD(balloonText);
    APP_SETTINGS_FIELD(keyboardToMovie);
    APP_SETTINGS_FIELD(mouseToMovie);
    APP_SETTINGS_FIELD(showControlPanel);
    APP_SETTINGS_FIELD(playAtStart);
    APP_SETTINGS_FIELD(loop);
    APP_SETTINGS_FIELD(mainMenu);
    APP_SETTINGS_FIELD(contextMenu);
    APP_SETTINGS_FIELD(commandMask);
    APP_SETTINGS_FIELD(screenSnap);
    APP_SETTINGS_FIELD(snapDistance);
    APP_SETTINGS_FIELD(positionMode);
    APP_SETTINGS_FIELD(customLeft);
    APP_SETTINGS_FIELD(customTop);
    APP_SETTINGS_FIELD(rememberPosition);
    APP_SETTINGS_FIELD(sizeMode);
    APP_SETTINGS_FIELD(windowWidth);
    APP_SETTINGS_FIELD(windowHeight);
    APP_SETTINGS_FIELD(resizable);
    APP_SETTINGS_FIELD(captionStyle);
    APP_SETTINGS_FIELD(dragByClientArea);
#undef APP_SETTINGS_FIELD
}

// A zeroed record with the front of a settings payload copied in: a shorter payload
// fills only the front, a longer one is cut.
TSettingsRecord SettingsRecordFromPayload(const uint8_t* payload, size_t size);

// A string field takes min(length byte, capacity) bytes, so a bad length byte never
// reads into the next field.
TPlayerSettings DecodeSettings(const TSettingsRecord& record);

// Writes every field (reserved bytes zero). Fails, setting `badKey` to the field's
// key, when a string is longer than its field; `record` is then left untouched.
bool EncodeSettings(const TPlayerSettings& settings, TSettingsRecord& record, std::string& badKey);

}  // namespace app
