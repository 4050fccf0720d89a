// The processor's own instructions, beneath any simulation. A Linux process may not run them, so there the fake
// firmware defines these functions.
#pragma once

#include "platform/uefi/register_simulation.h"

uint64_t ExecuteRead(RegisterSpace space, uint64_t address, size_t width);
void ExecuteWrite(RegisterSpace space, uint64_t address, size_t width, uint64_t value);
CPUID_RESULT ExecuteCpuid(uint32_t leaf);
uint64_t ExecuteReadTsc();
[[noreturn]] void ExecuteHalt();
