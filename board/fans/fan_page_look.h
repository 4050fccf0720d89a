// The elements of the fan tuning page, and their styles.
#pragma once

#include "app/advanced/frame_look.h"
#include "app/theme.h"

namespace fan_page {

enum : StyleId {
  kPage = 43008,
  kHeader,
  kHeaderIcon,
  kGrid,
  kLockedGrid,
  kFanPanel,
  kFanList,
  kOptimizeAll,
  kFanRule,
  kFanButton,
  kFanMarker,
  kDrivePanel,
  kDriveSwitch,
  kEditorHost,
  kLowerPanel,
  kProfilePanel,
  kProfileMarker,
  kStandard,
  kSilent,
  kTurbo,
  kFullSpeed,
  kManual,
  kFanOffBox,
  kFanOffLabel,
  kButtonPanel,
  kUndo,
  kAxisLabel,
  kApply = 43080,
  kExit = 43082,
  kTitle,
  kDescription,

  kEditor = 57344,
  kFirstPoint,
};

constexpr PictureId kGridPicture = 8500;
constexpr PictureId kLockedGridPicture = 8501;
constexpr PictureId kPointPicture = 8502;
constexpr PictureId kTickBox = 8503;  // then focused, ticked, and ticked under the pointer

// The editor's drag rules count in these pixels, so the graph is never scaled.
constexpr int32_t kPlotWidth = 495;
constexpr int32_t kPlotHeight = 246;
constexpr int32_t kPlotInset = 10;
constexpr int32_t kPointSize = 21;
// Within the editor's host, which leaves room for the axis labels.
constexpr int32_t kEditorLeft = 48;

constexpr auto FixedBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  return Set(Property::Left, x, Scale::None) + Set(Property::Top, y, Scale::None) +
         Set(Property::Width, width, Scale::None) + Set(Property::Height, height, Scale::None);
}
constexpr auto GraphBox() {
  return FixedBox(kEditorLeft, 0, kPlotWidth + 2 * kPlotInset, kPlotHeight + 2 * kPlotInset);
}
constexpr auto ProfileButton(int32_t place) { return Box(131 * place, 0, 131, 40) + theme::FramedButton(); }
// Tab and the arrows go on from one panel into the next.
constexpr auto LeadsOn() { return frame_look::Navigation(NavigationMode::LeaveWithTab); }
constexpr auto PointStyle() { return FixedBox(0, 0, kPointSize, kPointSize) + Picture(kPointPicture); }

// clang-format off
inline constexpr auto kStyles = StyleTable(
    Style(kPage, theme::FullScreen(), Background(theme::kScreen), LeadsOn()),
    Style(kHeader, Box(0, 0, theme::kScreenWidth, 64), Background(theme::kPanel)),
    Style(kHeaderIcon, At(44, 20), theme::Icon(picture::kFan, 24)),
    Style(kTitle, Box(80, 16, 700, 32), theme::Line(20)),
    Style(kDescription, At(44, 84), theme::Paragraph(936, theme::kMedium, theme::kSecondary)),

    Style(kFanPanel, Box(44, 176, 224, 460), LeadsOn(), Background(theme::kPanel)),
    Style(kOptimizeAll, Box(12, 12, 200, 40), theme::FramedButton()),
    Style(kFanRule, Box(15, 64, 194, 1), Background(theme::kHairline)),
    Style(kFanList, Box(12, 76, 200, 370), LeadsOn(), ListLayout(0, 4)),
    Style(kFanButton, Size(200, 40), theme::Line(theme::kLarge), theme::ActiveTextColours(theme::kSecondary),
          Set(Property::TextPadding, 12)),
    Style(kFanMarker, Box(0, 76, 3, 40), Background(theme::kAccent)),

    Style(kDrivePanel, Box(322, 173, 238, 36), LeadsOn()),
    Style(kDriveSwitch, Box(0, 0, 238, 36), theme::Switch(), Set(Property::SwitchLabels, SwitchLabels::PwmDc)),
    Style(kEditorHost, Box(300, 222, 680, 296)),
    Style(kGrid, GraphBox(), Picture(kGridPicture)),
    Style(kLockedGrid, GraphBox(), Picture(kLockedGridPicture)),
    Style(kEditor, GraphBox(), Set(Property::GraphOriginX, kPlotInset, Scale::None),
          Set(Property::GraphOriginY, kPlotInset, Scale::None)),
    Style(kFirstPoint, PointStyle()), Style(kFirstPoint + 1, PointStyle()), Style(kFirstPoint + 2, PointStyle()),
    Style(kFirstPoint + 3, PointStyle()), Style(kFirstPoint + 4, PointStyle()),

    Style(kLowerPanel, Box(322, 536, 661, 212), LeadsOn()),
    Style(kProfilePanel, Box(0, 0, 661, 100), LeadsOn()),
    Style(kStandard, ProfileButton(0)), Style(kSilent, ProfileButton(1)), Style(kTurbo, ProfileButton(2)),
    Style(kFullSpeed, ProfileButton(3)), Style(kManual, ProfileButton(4)),
    Style(kProfileMarker, Box(3, 42, 125, 3), Background(theme::kAccent)),
    Style(kFanOffBox, At(3, 68), theme::Icon(kTickBox, 20), Set(Property::FocusedImage, kTickBox + 1),
          Set(Property::HoverImage, kTickBox + 2), Set(Property::HoverFocusedImage, kTickBox + 3)),
    Style(kFanOffLabel, Box(33, 66, 400, 24), theme::Line(theme::kMedium)),
    Style(kButtonPanel, Box(0, 164, 661, 40), LeadsOn()),
    Style(kUndo, Box(190, 0, 155, 40), theme::FramedButton()),
    Style(kApply, Box(345, 0, 155, 40), theme::FramedButton()),
    Style(kExit, Box(500, 0, 155, 40), theme::FramedButton()));
// clang-format on

}  // namespace fan_page
