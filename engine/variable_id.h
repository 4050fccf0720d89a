// A variable is addressed by its position in the setup data's variable list. These positions have a fixed role.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

enum VARIABLE_ID : uint32_t {
  VARIABLE_ID_SETUP = 0,
  VARIABLE_ID_LANGUAGE = 1,
  VARIABLE_ID_BOOT_TIMEOUT = 2,
  VARIABLE_ID_USER_DEFAULTS = 3,
  VARIABLE_ID_ENGINE_LIST = 4,
  VARIABLE_ID_ZEPLVX_SETUP = 5,
  VARIABLE_ID_HDD_SECURITY = 6,
  VARIABLE_ID_BOOT_ORDER = 7,
  VARIABLE_ID_LEGACY_DEV_ORDER = 8,
  VARIABLE_ID_DELETE_BOOT_OPTION = 9,
  VARIABLE_ID_BOOT_MANAGER = 11,
  VARIABLE_ID_BOOT_NOW_COUNT = 12,
  VARIABLE_ID_LEGACY_GROUP_COUNT = 15,
  VARIABLE_ID_DYNAMIC_PAGE_COUNT = 18,
  VARIABLE_ID_DRIVER_MANAGER = 22,
  VARIABLE_ID_DRIVER_ORDER = 23,
  VARIABLE_ID_DELETE_DRIVER_OPTION = 25,
};

// Marks the variable whose first u16 becomes 1 when changed settings are saved.
inline constexpr uint32_t kSettingsChangedVarStoreId = 0xF017;

// Ids from `first` to `last`, both included. The setup data gives the ids in these sets a kind, not each its own name.
struct VariableIdRange {
  uint32_t first;
  uint32_t last;
};

constexpr bool IsInRanges(uint32_t id, std::span<const VariableIdRange> ranges) {
  return std::ranges::any_of(ranges,
                             [id](const VariableIdRange& range) { return id >= range.first && id <= range.last; });
}

// Plain UEFI variables, besides those that the setup data marks as such; every other id is a form set's store.
inline constexpr VariableIdRange kPlainVariableIds[] = {{1, 15}, {22, 25}, {47, 54}};

// Counters and selections that the engine keeps in variables only so that forms can test them. Writing one changes no
// setting.
inline constexpr VariableIdRange kBookkeepingVariableIds[] = {{4, 4}, {9, 15}, {17, 20}, {22, 22}, {24, 30}};
