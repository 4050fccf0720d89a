// What a layout item shows: its value, the limits of that value and its state.
#pragma once

#include <string>

#include "app/layout/layout_node.h"

// Empty for an item without a value. Reading a one-of that matches no option repairs the cached value.
ValueData ReadItemValue(LayoutItem& item);
Constraints BuildValueConstraints(LayoutNode& node);
ControlState GetItemConditionState(const LayoutItem& item);

// Makes a dialog's field stand for the value of the item's control.
void BindNodeToQuestion(LayoutNode& field, const LayoutItem& question);

// Replaces the item's options with those of its control.
void BuildOptionVector(LayoutItem& item);

DisplayMode GetDisplayMode(const CONTROL_INFO& control);
// The text that stands at the left of a control's row.
EFI_STRING_ID GetControlPromptId(const CONTROL_INFO& control);

// "Parent\Child"; empty for the root page.
std::u16string GetPagePathText(uint16_t page_index);
