// The bus on which the board's simulated registers sit. An access that no device takes reaches QEMU's own hardware.
#pragma once

#include <optional>

#include "platform/uefi/register_simulation.h"

namespace refboard {

class RegisterDevice {
 public:
  virtual ~RegisterDevice() = default;

  // Each declines an address that is not the device's.
  virtual std::optional<uint64_t> Read(RegisterSpace, uint64_t /*address*/, size_t /*width*/) { return std::nullopt; }
  virtual bool Write(RegisterSpace, uint64_t /*address*/, size_t /*width*/, uint64_t /*value*/) { return false; }
  virtual std::optional<CPUID_RESULT> Cpuid(uint32_t /*leaf*/) { return std::nullopt; }
};

// The device stays attached for good. Devices are asked in the order of their arrival.
void AttachRegisterDevice(RegisterDevice& device);

void InstallRegisterSimulation();

}  // namespace refboard
