// The items that are only a prompt to be chosen: plain labels, action items and reset buttons.
#pragma once

#include "text/controls/page_control.h"

struct TextLabel;
struct TextActionItem;
struct TextResetButton;
extern TextControlTable<TextLabel> TextLabelMethods;
extern TextControlTable<TextActionItem> TextActionItemMethods;
extern TextControlTable<TextResetButton> TextResetButtonMethods;

// Enter is reported as a Choice.
struct TextLabel : TextControlClass<TextLabel, TextPageControl, TextLabelMethods> {};

// Calls its driver when it is chosen.
struct TextActionItem : TextControlClass<TextActionItem, TextLabel, TextActionItemMethods> {};

// Loads the defaults of its store into the page.
struct TextResetButton : TextControlClass<TextResetButton, TextLabel, TextResetButtonMethods> {};
