// Numbered extension points. The engine invokes an id at a fixed place, and every handler that HOOK_TABLE lists for it
// runs, in table order. The caller's default runs only for an id that the table lacks.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/types.h"

enum HOOK_ID : uint32_t {
  HOOK_SHOW_POST_LOGO = 0xFFFF0001,
  HOOK_CHECK_POST_PASSWORD = 0xFFFF0002,
  HOOK_BEFORE_SETUP = 0xFFFF0003,
  HOOK_BEFORE_BOOT = 0xFFFF0004,
  HOOK_DRIVER_ENTRY = 0xFFFF0005,
  HOOK_BOOT_FLOW_START = 0xFFFF0006,
  HOOK_MAP_KEY_TO_ACTION = 0xFFFF0007,
  HOOK_CHECK_POST_KEYS = 0xFFFF0008,
  HOOK_BEFORE_LEGACY_BOOT = 0xFFFF0009,
  HOOK_AFTER_LEGACY_BOOT = 0xFFFF000A,
  HOOK_BEFORE_EFI_BOOT = 0xFFFF000B,
  HOOK_AFTER_EFI_BOOT = 0xFFFF000C,
  HOOK_AFTER_SAVE = 0xFFFF000D,
  HOOK_AFTER_LOAD_VALUES = 0xFFFF000E,
  HOOK_POST_IDLE = 0xFFFF000F,
  HOOK_RESERVED_10 = 0xFFFF0010,
  HOOK_RESERVED_11 = 0xFFFF0011,
  HOOK_RESERVED_12 = 0xFFFF0012,
  HOOK_RESERVED_13 = 0xFFFF0013,
  HOOK_ENCODE_PASSWORD = 0xFFFF0014,
  HOOK_GET_COLORS = 0xFFFF0015,
  HOOK_UNHANDLED_KEY = 0xFFFF0016,
  HOOK_AFTER_RESTORE_USER_DEFAULTS = 0xFFFF0017,
  HOOK_AFTER_INIT_DEFAULTS = 0xFFFF0018,
  HOOK_AFTER_DISCARD = 0xFFFF0019,
  HOOK_AFTER_VALUE_CHANGE = 0xFFFF001A,
  HOOK_SHOW_BBS_POPUP = 0xFFFF001B,
  HOOK_BOOT_BBS_POPUP = 0xFFFF001C,
  HOOK_LOAD_OPTIMAL_DEFAULTS = 0xFFFF001D,
  HOOK_BEFORE_RESET = 0xFFFF001E,
  HOOK_MAP_POINTER_TO_ACTION = 0xFFFF001F,
  HOOK_BEFORE_BOOT_MENU_BOOT = 0xFFFF0020,
  HOOK_POST_SCREEN_START = 0xFFFF0021,
  HOOK_SETUP_ENTRY = 0xFFFF0022,
  HOOK_TEXT_POST_SCREEN = 0xFFFF0023,
  HOOK_RESERVED_24 = 0xFFFF0024,
  HOOK_QUIET_BOOT_OFF = 0xFFFF0025,
  HOOK_SETUP_ENTRY_LATE = 0xFFFF0026,
  HOOK_RESERVED_27 = 0xFFFF0027,
};

// What the two arguments and the result mean is fixed for each id; most hooks use none of them.
using HookHandler = uint64_t (*)(void* context, uint64_t value);

struct HOOK_ENTRY {
  HOOK_ID Id;
  HookHandler Handler;
};

// Defined by the driver. The rows of one id are adjacent.
extern std::span<const HOOK_ENTRY> HOOK_TABLE;

// The handler of a row that only keeps its id in the table, and so keeps the caller's default from running.
inline uint64_t NoOpHook(void*, uint64_t) { return 0; }

// Adapts a function without arguments, whatever it returns.
template <auto Function>
uint64_t PlainHook(void*, uint64_t) {
  static_cast<void>(Function());
  return 0;
}

// The same, passing its result on.
template <auto Function>
uint64_t ResultHook(void*, uint64_t) {
  return Function();
}

// Empty for an id that the table lacks.
std::span<const HOOK_ENTRY> FindHookHandlers(HOOK_ID id);

// Both return the last handler's result.
uint64_t CallHookWithArgs(HOOK_ID id, HookHandler fallback, void* context, uint64_t value);
uint64_t CallHookWithResult(HOOK_ID id, HookHandler fallback, void* context);

void CallHook(HOOK_ID id);

template <typename Function>
void CallHook(HOOK_ID id, Function fallback) {
  if (FindHookHandlers(id).empty()) static_cast<void>(fallback());
  CallHook(id);
}
