#include "platform/hardware/instructions.h"

namespace {

template <typename T>
uint64_t ReadAs(RegisterSpace space, uint64_t address) {
  if (space == RegisterSpace::Memory) return *reinterpret_cast<volatile T*>(address);
  T value;
  asm volatile("in %w1, %0" : "=a"(value) : "d"(address));
  return value;
}

template <typename T>
void WriteAs(RegisterSpace space, uint64_t address, T value) {
  if (space == RegisterSpace::Memory) {
    *reinterpret_cast<volatile T*>(address) = value;
  } else {
    asm volatile("out %0, %w1" : : "a"(value), "d"(address));
  }
}

}  // namespace

uint64_t ExecuteRead(RegisterSpace space, uint64_t address, size_t width) {
  if (space == RegisterSpace::Msr) {
    uint32_t low, high;
    asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(address));
    return uint64_t{high} << 32 | low;
  }
  if (width == 1) return ReadAs<uint8_t>(space, address);
  return width == 2 ? ReadAs<uint16_t>(space, address) : ReadAs<uint32_t>(space, address);
}

void ExecuteWrite(RegisterSpace space, uint64_t address, size_t width, uint64_t value) {
  if (space == RegisterSpace::Msr) {
    asm volatile("wrmsr" : : "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32)), "c"(address));
  } else if (width == 1) {
    WriteAs<uint8_t>(space, address, value);
  } else if (width == 2) {
    WriteAs<uint16_t>(space, address, value);
  } else {
    WriteAs<uint32_t>(space, address, value);
  }
}

CPUID_RESULT ExecuteCpuid(uint32_t leaf) {
  CPUID_RESULT result;
  asm volatile("cpuid" : "=a"(result.Eax), "=b"(result.Ebx), "=c"(result.Ecx), "=d"(result.Edx) : "a"(leaf), "c"(0));
  return result;
}

uint64_t ExecuteReadTsc() { return __builtin_ia32_rdtsc(); }

void ExecuteHalt() {
  for (;;) asm volatile("cli; hlt");
}
