// A setting's name and value in words, for the change log and for the export of all settings.
#pragma once

#include <optional>
#include <string>

#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"

// False for an empty slot, and for the board's forms that hold no settings of their own or none that should be written
// down.
bool HoldsListedSettings(const PAGE_INFO& page);
// An ordinary one-of, checkbox, numeric or string that is not suppressed.
bool IsListedSetting(const CONTROL_INFO& control);

// The current value, or the one in `snapshot`, without colour codes. Nothing when it cannot be read.
std::optional<std::u16string> GetSettingText(const CONTROL_INFO& control, VARIABLE_CACHE* snapshot = nullptr);
