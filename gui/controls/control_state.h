// Whether a control can be used, only seen, or neither.
#pragma once

#include <cstdint>

enum class ControlState : uint8_t { Normal = 0, Disabled = 1, Hidden = 2 };
