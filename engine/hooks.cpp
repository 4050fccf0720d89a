#include "engine/hooks.h"

#include <algorithm>

std::span<const HOOK_ENTRY> FindHookHandlers(HOOK_ID id) {
  const auto has_id = [id](const HOOK_ENTRY& entry) { return entry.Id == id; };
  const auto first = std::find_if(HOOK_TABLE.begin(), HOOK_TABLE.end(), has_id);
  return {first, std::find_if_not(first, HOOK_TABLE.end(), has_id)};
}

uint64_t CallHookWithArgs(HOOK_ID id, HookHandler fallback, void* context, uint64_t value) {
  const auto entries = FindHookHandlers(id);
  if (entries.empty()) return fallback(context, value);
  uint64_t result = 0;
  for (const HOOK_ENTRY& entry : entries) result = entry.Handler(context, value);
  return result;
}

uint64_t CallHookWithResult(HOOK_ID id, HookHandler fallback, void* context) {
  return CallHookWithArgs(id, fallback, context, 0);
}

void CallHook(HOOK_ID id) { CallHookWithArgs(id, NoOpHook, nullptr, 0); }
