// The end of the road for faults that no caller can handle.
#pragma once

#include <cstdint>

// Reports an error code and stops the machine, so that nothing half-made is ever written.
[[noreturn]] void StopMachine(uint32_t error_code, const char* reason);
