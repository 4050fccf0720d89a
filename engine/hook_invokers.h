// The hooks that pass arguments or give a result, each with its types and its default handler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/hooks.h"
#include "platform/uefi/key_code_input.h"

enum KEY_ACTION : uint32_t;
struct MessageTemplate;
struct POINTER_EVENT;

// True when any handler says that somebody logged in.
bool HookCheckPostPassword();

void HookCheckPostKeys();
// The notify function of the power-on key timers.
void OnPostKeyTimer(EFI_EVENT event, void* context);

// The last handler decides. Each gets its own copy of the key.
KEY_ACTION HookMapKeyToAction(const KEY_RECORD* key);
KEY_ACTION HookMapPointerToAction(const POINTER_EVENT* event);

// Encodes in place.
void HookEncodePassword(void* buffer, size_t size_in_bytes);

// The text interface's colours: pairs of a background and a foreground attribute.
using EngineColors = std::array<uint8_t, 15>;
EngineColors HookGetColors();

// Loads the optimized defaults, after asking with `confirm` when that is not null.
void HookLoadOptimalDefaults(const MessageTemplate* confirm);

// The standard handlers of those hooks. The context is the key, the pointer event, the EngineColors or the
// VARIABLE_CACHE to load; the last one's value is the address of the question.
uint64_t MapKeyHandler(void* key, uint64_t);
uint64_t MapPointerHandler(void* event, uint64_t);
uint64_t GetEngineColors(void* colors, uint64_t);
uint64_t LoadOptimalDefaults(void* cache, uint64_t confirm);
