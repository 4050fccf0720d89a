// The advanced mode's screen: the header, the menu tabs, the place of the form pages, the help line and the bars.
#pragma once

#include "app/layout/layout_node.h"

namespace frame_style {

enum : StyleId {
  kFrame = 30720,
  kBackground = 30721,
  kHeaderPanel = 30722,
  kFooterPanel = 30723,
  kLogo = 30724,
  kWordmark = 30725,
  kVersionLine = 30726,
  kHeader = 30727,
  kClockHolder = 30728,
  kClock = 30729,
  kTabBand = 30730,
  kSidebarPanel = 30731,
  kButtonRow = 30732,
  kHotKeysButton = 30733,
  kModeTitle = 30734,
  kFavoritesButton = 30735,
  kLanguageButton = 30738,
  kFanButton = 30739,
  kWizardButton = 30741,
  kMainArea = 30743,
  kTabBar = 30744,
  kTab = 30745,
  kFormHost = 30747,
  kHelpRule = 30751,
  kHelpIcon = 30752,
  kHelpLine = 30753,
  kSidebarHolder = 30754,
  kSidebar = 30755,
  kSidebarTitleRow = 30756,
  kSidebarTitle = 30758,
  kBottomBar = 30767,
  kLastModifiedButton = 30770,
  kBarSeparator = 30771,
  kQvModeButton = 30772,
  kFaqButton = 30773,
};

}  // namespace frame_style

// Builds the frame with its tabs and sidebar, and the pages of the tabs.
void BuildAdvancedMode();

// The row callback of every question row.
void ShowQuestionHelp(LayoutItem& row, ItemEvent event, const ItemArgument& argument);
// Empties the help line, or shows ShowPcieSlotHint's advice.
void ClearQuestionHelp();
bool ShowPcieSlotHint();
