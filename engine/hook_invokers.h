// The hooks that pass arguments or give a result, each with its types and its default handler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/hooks.h"
#include "platform/uefi/key_code_input.h"

enum KEY_ACTION : uint32_t;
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
