#include "tests/firmware/registers.h"

#include "platform/hardware/instructions.h"
#include "tests/firmware/firmware.h"

namespace fake {

uint64_t Registers::Get(RegisterSpace space, uint64_t address, size_t width) const {
  const auto cell = [&](uint64_t at, uint64_t absent) {
    return cells_.contains({space, at}) ? cells_.at({space, at}) : absent;
  };
  if (space == RegisterSpace::Msr) return cell(address, 0);
  uint64_t value = 0;
  while (width-- > 0) value = value << 8 | cell(address + width, 0xFF);
  return value;
}

void Registers::Set(RegisterSpace space, uint64_t address, size_t width, uint64_t value) {
  if (space == RegisterSpace::Msr) {
    cells_[{space, address}] = value;
    return;
  }
  for (size_t i = 0; i < width; ++i) cells_[{space, address + i}] = value >> 8 * i & 0xFF;
}

}  // namespace fake

uint64_t ExecuteRead(RegisterSpace space, uint64_t address, size_t width) {
  const fake::Registers& registers = fake::Firmware().registers;
  const auto answer = registers.on_read ? registers.on_read(space, address) : std::nullopt;
  return answer ? *answer : registers.Get(space, address, width);
}

void ExecuteWrite(RegisterSpace space, uint64_t address, size_t width, uint64_t value) {
  constexpr uint64_t kResetControlPort = 0xCF9;
  constexpr uint64_t kResetCpu = 0x04;
  constexpr uint64_t kFullReset = 0x08;
  fake::Registers& registers = fake::Firmware().registers;
  registers.writes.push_back({space, address, width, value});
  registers.Set(space, address, width, value);
  if (registers.on_write) registers.on_write({space, address, width, value});
  if (space == RegisterSpace::Port && address == kResetControlPort && (value & kResetCpu)) {
    fake::Firmware().Reset(value & kFullReset ? EfiResetCold : EfiResetWarm);
  }
}

CPUID_RESULT ExecuteCpuid(uint32_t leaf) { return fake::Firmware().registers.cpuid[leaf]; }

// Each read takes a moment, so that a loop on the counter ends.
uint64_t ExecuteReadTsc() {
  fake::Machine& machine = fake::Firmware();
  machine.events.Advance(1);
  return machine.events.Now() * (machine.registers.tsc_hertz / kTimerSecond);
}

void ExecuteHalt() {
  for (;;) fake::Firmware().runner.Stop(fake::Outcome::Halted);
}
