#include "platform/hardware/hardware.h"

#include "platform/base/protocol.h"
#include "platform/hardware/instructions.h"

uint64_t ReadHardware(RegisterSpace space, uint64_t address, size_t width) {
  uint64_t value = 0;
  const auto* simulation = LocateProtocol<REGISTER_SIMULATION_PROTOCOL>();
  if (simulation && simulation->Read(space, address, width, &value)) return value;
  return ExecuteRead(space, address, width);
}

void WriteHardware(RegisterSpace space, uint64_t address, size_t width, uint64_t value) {
  const auto* simulation = LocateProtocol<REGISTER_SIMULATION_PROTOCOL>();
  if (simulation && simulation->Write(space, address, width, value)) return;
  ExecuteWrite(space, address, width, value);
}

CPUID_RESULT Cpuid(uint32_t leaf) {
  CPUID_RESULT result{};
  const auto* simulation = LocateProtocol<REGISTER_SIMULATION_PROTOCOL>();
  if (simulation && simulation->Cpuid(leaf, &result)) return result;
  return ExecuteCpuid(leaf);
}

uint64_t ReadTsc() { return ExecuteReadTsc(); }

void HaltForever() { ExecuteHalt(); }
