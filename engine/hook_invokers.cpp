#include "engine/hook_invokers.h"

#include "engine/engine_colors.h"
#include "engine/key_actions.h"
#include "engine/power_on/hot_keys.h"
#include "engine/security/passwords.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"

bool HookCheckPostPassword() {
  const auto entries = FindHookHandlers(HOOK_CHECK_POST_PASSWORD);
  if (entries.empty()) return CheckPostPassword();
  uint8_t logged_in = 0;
  for (const HOOK_ENTRY& entry : entries) logged_in |= entry.Handler(nullptr, 0);
  return logged_in;
}

void HookCheckPostKeys() { OnPostKeyTimer(nullptr, nullptr); }

void OnPostKeyTimer(EFI_EVENT event, void* context) {
  CallHookWithArgs(HOOK_CHECK_POST_KEYS, PollPostHotKeys, event, reinterpret_cast<uintptr_t>(context));
}

KEY_ACTION HookMapKeyToAction(const KEY_RECORD* key) {
  const auto entries = FindHookHandlers(HOOK_MAP_KEY_TO_ACTION);
  if (entries.empty()) return MapKeyToAction(key);
  uint64_t action = KEY_ACTION_NONE;
  for (const HOOK_ENTRY& entry : entries) {
    KEY_RECORD copy = *key;
    action = entry.Handler(&copy, 0);
  }
  return static_cast<KEY_ACTION>(action);
}

KEY_ACTION HookMapPointerToAction(const POINTER_EVENT* event) {
  return static_cast<KEY_ACTION>(
      CallHookWithResult(HOOK_MAP_POINTER_TO_ACTION, MapPointerHandler, const_cast<POINTER_EVENT*>(event)));
}

void HookEncodePassword(void* buffer, size_t size_in_bytes) {
  CallHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, buffer, size_in_bytes);
}

EngineColors HookGetColors() {
  EngineColors colors{};
  CallHookWithResult(HOOK_GET_COLORS, GetEngineColors, &colors);
  return colors;
}

void HookLoadOptimalDefaults(const MessageTemplate* confirm) {
  CallHookWithArgs(HOOK_LOAD_OPTIMAL_DEFAULTS, LoadOptimalDefaults, &gOptimalCache,
                   reinterpret_cast<uintptr_t>(confirm));
}

uint64_t MapKeyHandler(void* key, uint64_t) { return MapKeyToAction(static_cast<const KEY_RECORD*>(key)); }

uint64_t MapPointerHandler(void* event, uint64_t) {
  return MapPointerToAction(static_cast<const POINTER_EVENT*>(event));
}

uint64_t GetEngineColors(void* colors, uint64_t) {
  *static_cast<EngineColors*>(colors) = gEngineColors;
  return EFI_SUCCESS;
}

uint64_t LoadOptimalDefaults(void* cache, uint64_t confirm) {
  LoadValuesFromCache(*static_cast<const VARIABLE_CACHE*>(cache), reinterpret_cast<const MessageTemplate*>(confirm));
  return EFI_SUCCESS;
}
