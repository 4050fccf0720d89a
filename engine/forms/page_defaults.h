// The defaults that a form names by default store or computes with an expression, as its reset button loads them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/control_info.h"

// For all controls of the page that holds `control`.
EFI_STATUS LoadPageDefaults(const CONTROL_INFO& control, uint8_t default_id);

// Empty when the expression gives no value.
std::vector<uint8_t> GetDefaultByExpression(const CONTROL_INFO& control);

// Only values of a number's width are kept for each default store.
constexpr bool HasDefaultEntries(size_t width) { return width == 1 || width == 2 || width == 4 || width == 8; }
