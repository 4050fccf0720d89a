// Ids of the pictures in the GUI image package that more than one screen shows. A screen's own pictures are named
// beside its styles.
#pragma once

#include <cstdint>

using PictureId = uint16_t;

namespace picture {

constexpr PictureId kLogo = 4;          // 28 x 28
constexpr PictureId kWordmark = 5;      // 54 x 20
constexpr PictureId kInformation = 6;   // 26 x 26
constexpr PictureId kQuestions = 2573;  // 81 x 81, dark on light

// 16 x 16 icons; the next id is the same icon in the accent colour.
constexpr PictureId kLanguage = 8000;
constexpr PictureId kFavorite = 8002;
constexpr PictureId kFan = 8004;
constexpr PictureId kWizard = 8006;
constexpr PictureId kKeyboard = 8008;
constexpr PictureId kBack = 8010;  // 18 x 18

constexpr PictureId kSubmenu = 8012;  // 20 x 36
constexpr PictureId kDropDown = 8013;

// 238 x 36 switches in the on position; the next id shows the off position.
constexpr PictureId kSwitch = 8020;
constexpr PictureId kSwitchDisabled = 8022;
constexpr PictureId kSwitchHovered = 8024;
constexpr PictureId kSwitchFocused = 8026;

}  // namespace picture
