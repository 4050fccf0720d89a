// Memory held back while setup runs. When the firmware refuses an allocation that the reserve could meet, the reserve
// goes back to the firmware, so that the step under way still finishes, and its holder hears that it must close.
// Nothing is held outside setup, and there a refusal stays a refusal.
#pragma once

#include <cstddef>

// Holds `reserve` bytes, having checked on the memory map that `beside` bytes more are free. False, holding nothing,
// when the firmware has not that much. `on_drawn` runs inside the allocation that draws on the reserve: it may only
// note.
bool HoldMemoryReserve(size_t reserve, size_t beside, void (*on_drawn)());
void ReleaseMemoryReserve();

// Around something that setup starts, such as a boot loader: the reserve is the firmware's until it returns. When it
// cannot be had again, the holder hears so as it would of a draw.
void LendMemoryReserve();
void TakeBackMemoryReserve();

// For an allocation of `size` bytes that the firmware refused. True when the reserve has been given back for it, so
// that trying again may succeed. A request larger than the reserve is not a shortage that it could help with.
bool DrawOnMemoryReserve(size_t size);

// An allocation that gets one more try on the reserve. `allocate` returns something that converts to false on failure.
template <typename Allocate>
auto AllocateOrDrawOnReserve(size_t size, Allocate allocate) {
  auto block = allocate();
  if (!block && DrawOnMemoryReserve(size)) block = allocate();
  return block;
}
