// How the fake firmware tells that the code under test broke one of the platform's rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

namespace fake {

using Bytes = std::vector<uint8_t>;

// Prints the reason and the call stack, and aborts.
[[noreturn]] void Fault(const std::string& reason);

// Faults when the task priority is above the highest at which UEFI allows the service.
void RequireTpl(EFI_TPL highest, const char* service);

std::string Utf8(std::u16string_view text);

// The key under which the fake files something that the caller owns. LeakSanitizer does not take it for a pointer, so
// it still reports the thing when the caller loses it.
inline uintptr_t Hidden(const void* pointer) { return ~reinterpret_cast<uintptr_t>(pointer); }

}  // namespace fake
