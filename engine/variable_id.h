// A variable is addressed by its position in the setup data's variable list. These positions have a fixed role.
#pragma once

#include <cstdint>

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
