// The TrueType font that the driver carries. The build cuts it down to Latin, Cyrillic and what the strings use.
#pragma once

#include <cstdint>
#include <span>

std::span<const uint8_t> BuiltInFont();
