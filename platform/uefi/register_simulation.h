// A board whose chipset is not the one that the driver expects can answer for the registers itself. It installs this
// protocol before the driver starts; real hardware has no need of it.
#pragma once

#include "platform/uefi/types.h"

enum class RegisterSpace : uint32_t { Port, Memory, Msr };

struct CPUID_RESULT {
  uint32_t Eax;
  uint32_t Ebx;
  uint32_t Ecx;
  uint32_t Edx;
};

// Each member returns false to leave the access to the real hardware. Widths are in bytes.
struct REGISTER_SIMULATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6B0D3F52-8C1E-4A77-9B64-1F5E2C9A7D30");

  bool (*Read)(RegisterSpace, uint64_t Address, size_t Width, uint64_t* Value);
  bool (*Write)(RegisterSpace, uint64_t Address, size_t Width, uint64_t Value);
  bool (*Cpuid)(uint32_t Leaf, CPUID_RESULT* Result);
};
