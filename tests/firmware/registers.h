// What the processor's instructions reach when no simulation of the board's answers first: ports, memory-mapped
// registers and MSRs that keep what is written to them. A write to the reset control port resets the machine.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/uefi/register_simulation.h"

namespace fake {

struct RegisterAccess {
  RegisterSpace space;
  uint64_t address;
  size_t width;
  uint64_t value;
  bool operator==(const RegisterAccess&) const = default;
};

class Registers {
 public:
  // Ports and memory that were never set read as all ones, as an absent device does; MSRs read as 0.
  uint64_t Get(RegisterSpace space, uint64_t address, size_t width) const;
  void Set(RegisterSpace space, uint64_t address, size_t width, uint64_t value);

  std::map<uint32_t, CPUID_RESULT> cpuid;
  uint64_t tsc_hertz = 3'600'000'000;
  std::vector<RegisterAccess> writes;
  // For registers that do more than keep a value.
  std::function<std::optional<uint64_t>(RegisterSpace space, uint64_t address)> on_read;
  std::function<void(const RegisterAccess&)> on_write;

 private:
  std::map<std::pair<RegisterSpace, uint64_t>, uint64_t> cells_;  // a byte each, or a whole MSR
};

}  // namespace fake
