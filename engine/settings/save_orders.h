// Brings the stored load options and their order in line with the cached order.
#pragma once

#include "engine/settings/save.h"

struct OptionKind;

// Does nothing without options: before they are discovered, the stored order is all there is.
void SaveOptionOrder(const OptionKind& kind, UnsavedVariables& unsaved);
