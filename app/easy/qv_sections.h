// The sections of the easy mode. Each builder returns a styled tree, which the page takes in.
#pragma once

#include "app/layout/layout_node.h"

// The board, its temperatures and its voltage.
LayoutNode& BuildQvInformationPanel();
// Takes all readings at once, so that the page does not open with old ones.
void ReadQvMonitor();

// The memory modules and the drives.
LayoutNode& BuildQvDevicesPanel();

LayoutNode& BuildQvFanPanel();
size_t QvFanCount();
void ReadQvFan(size_t row);
void UpdateQvFanSpinners(bool animate);

LayoutNode& BuildQvTuningBox();
// Makes the board's mode the selection.
void ReadQvTuningMode();
void UpdateQvTuningSelector();

// "Switch all" lets the boot box take the place of `above`.
LayoutNode& BuildQvBootBox(LayoutNode& above);
// From the cached BootOrder. An order that was dragged before is dropped.
void BuildQvBootIcons();
