// What the advanced mode and the easy mode have in common, so that header and footer stand still when F7 is pressed.
#pragma once

#include "app/layout/template.h"
#include "app/theme.h"
#include "gui/containers/grid_layout.h"
#include "gui/containers/page_container.h"

namespace frame_look {

constexpr LayoutTemplateEntry TooltipButton(StyleId style, ElementId parent, EFI_STRING_ID text, ItemHandler handler) {
  return Button(style, parent, text, handler).Kind(LayoutItemKind::TooltipButton);
}

constexpr auto Navigation(NavigationMode mode) { return Set(Property::NavigationMode, mode); }

constexpr auto HeaderPanel() { return Box(0, 0, theme::kScreenWidth, 80) + Background(theme::kPanel); }
constexpr auto Clock() {
  return Size(170, 36) + theme::Text(theme::kSmall) + theme::ActiveTextColours(theme::kSecondary);
}
constexpr auto HeaderButton(PictureId icon) {
  return Height(24) + theme::IconButton(icon) + Set(Property::ReportPointer, true);
}

constexpr auto FooterPanel() { return Box(0, 689, theme::kScreenWidth, 79) + Background(theme::kPanel); }
constexpr auto VersionLine() {
  return Box(0, 740, theme::kScreenWidth, 20) + theme::Line(theme::kSmall, theme::kDisabled, Align::Centre);
}
constexpr auto BottomBar() { return Box(0, 706, 1008, 22) + Set(Property::GridMode, GridMode::FromBottomRight); }
constexpr auto BarButton() { return Height(22) + theme::TextButton(theme::kMedium) + Set(Property::TextPadding, 12); }
constexpr auto BarSeparator() { return Size(1, 22) + Background(theme::kHairline); }

}  // namespace frame_look
