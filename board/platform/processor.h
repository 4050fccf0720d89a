// Which processor is fitted, where it keeps its bridges, and which variant of the platform the board says it is.
#pragma once

#include <cstdint>
#include <optional>

#include "board/platform/pci.h"

enum class CpuGeneration : uint8_t {
  Family15hModel60h = 1,
  Family17hModel00h = 2,
  Family17hModel10h = 3,
  Family17hModel20h = 4,
  Family17hModel70h = 5,
  Unknown = 0xFF,  // also any processor for another socket
};

// A generation takes in sixteen models, from the one in its name on.
CpuGeneration GetCpuGenerationId();
bool IsCpuFamily17hModel08h();

// The root port behind which the chipset sits, and the bridge of the processor's own SATA and M.2 ports.
std::optional<PciLocation> GetChipsetBridgeDevFunc();
std::optional<PciLocation> GetCpuSataBridgeDevFunc();

// Where a SATA drive in the processor's M.2 socket is found.
struct M2SataPort {
  PciLocation first_node;  // of its device path
  uint8_t port;
};
std::optional<M2SataPort> GetM2SataPort();

struct PlatformKind {
  uint8_t kind = 0;  // 1 to 5 select the tuning tables
  bool flag = false;
};

// Nothing without the register-access service.
std::optional<PlatformKind> ReadPlatformKind();
