// Turns one control of an engine page into a row of a form: its prompt and its value.
#pragma once

#include "app/layout/layout_node.h"

// Appends the row, unstyled; null for a control that is never shown. Live readings refresh while the page with the key
// `shown_on` is the current one, which is the control's own page unless given.
LayoutNode* BuildQuestionRow(LayoutNode& form, CONTROL_INFO& control, std::optional<uint16_t> shown_on = std::nullopt);

// Leaves the node as it is for a type that has no value widget.
void ChooseValueWidget(LayoutNode& node, const CONTROL_INFO& control);
void SetDramPromptStyle(LayoutNode& prompt, uint8_t level);

// For a row whose controls are loaded: makes room for long options, and for a long text.
void FitRowToValue(LayoutNode& row);

// The row's child of that kind, or null.
LayoutNode* FindRowPart(const LayoutNode& row, LayoutItemKind kind);
RowKey GetRowKey(const LayoutItem& row);
