// The styles of a form page and of its rows.
#pragma once

#include "app/layout/layout_node.h"

namespace form_style {

enum : StyleId {
  kPathButton = 30746,
  kPage = 30748,
  kPageBackground = 30749,
  kForm = 30750,
  kFirstReading = 30783,  // and the three after it
  kOnlyReading = 30787,
  kVoltageReading = 30788,
  kSeparator = 30789,
  kSubmenuArrow = 30790,
  kHeaderRule = 30791,

  kRow = 65536,
  kPrompt = 65537,
  kPromptButton = 65538,
  kSwitch = 65540,
  kSubtitle = 65541,
  kTextPrompt = 65542,
  kTextValue = 65543,
  kSwitchPrompt = 65545,
  kComboBox = 65546,
  kComboBoxPrompt = 65547,
  kPasswordBox = 65548,
  kHeading = 65549,
  kDate = 65551,
  kTime = 65552,
  kHeader = 65553,
  kEditBox = 65554,
  kPromptBeforeReadings = 65555,          // five styles: for one to four readings, and for a single one
  kComboBoxPromptBeforeReadings = 65560,  // the same
  kWideSubtitle = 65565,
  kWideTextPrompt = 65566,
  kWideText = 65567,
  kTextRow = 65568,
  kDateTimeRow = 65569,
  kSubmenuRow = 65570,
  kSubmenuButton = 65571,
  kParagraph = 65572,  // a text without a second one
  kNoValue = 65573,
  kSeparatorRow = 65574,
  kSteppingEditBox = 65575,  // commits when it is left, and on "+" and "-"
};

}  // namespace form_style

void ApplyFormStyles(LayoutNode* node);

// Gives a row's value box room for a text of that many pixels, at the prompt's expense. True when it needed more.
bool WidenValueBox(LayoutNode& prompt, LayoutNode& value, int32_t text_width);
