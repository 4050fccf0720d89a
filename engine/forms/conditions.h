// How a control's conditions stand with the values in the cache.
#pragma once

#include <cstdint>

struct CONTROL_INFO;
struct PAGE_INFO;

enum class ControlCondition : uint8_t {
  None = 0,
  Suppressed = 1,
  GrayedOut = 3,
  Inconsistent = 4,
  NoSubmit = 5,
};

ControlCondition CheckControlCondition(const CONTROL_INFO& control);

// True after showing the message of the first check that holds: on one page, and on any page.
bool CheckInconsistentIf(const PAGE_INFO& page);
bool CheckNoSubmitIf();
