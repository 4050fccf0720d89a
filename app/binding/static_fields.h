// The number fields of the fixed screens: those of the date and time page, and the octets of a network address.
#pragma once

#include <cstdint>

#include "app/layout/item_kind.h"
#include "gui/controls/constraints.h"

// What the user may type. The year takes more than it keeps.
NumericRange GetFieldRange(LayoutItemKind kind);

// Both work on gEditedTime, which always stays a valid date and time.
uint16_t ReadEditedTimeField(LayoutItemKind kind);
void WriteEditedTimeField(LayoutItemKind kind, uint64_t value);
