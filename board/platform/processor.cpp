/*
 * Identifies the processor through CPUID and looks it up in one table, whose rows also hold the
 * locations of the bridges. The lookup is repeated on each call and nothing is stored. A processor
 * without a row yields Unknown and no bridges, so callers must be ready for an empty answer.
 * ReadPlatformKind is separate and asks the board's register service.
 */
#include "board/platform/processor.h"

#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/register_access.h"

namespace {

constexpr uint32_t kExtendedIdentityLeaf = 0x80000001;
// For example, 0x00800F82 is reduced to 0x00800F00 and so finds the row of Family17hModel00h.
constexpr uint32_t kSignatureMask = 0x0FFF0F00;  // without base model and stepping
constexpr uint32_t kBoardPackageType = 2;

struct Generation {
  uint32_t signature = 0;
  CpuGeneration id = CpuGeneration::Unknown;
  std::optional<PciLocation> chipset_bridge;
  std::optional<PciLocation> sata_bridge;
};

constexpr Generation kGenerations[] = {
    {0x660F00, CpuGeneration::Family15hModel60h, PciLocation{0, 2, 4}, PciLocation{0, 0, 0}},
    {0x800F00, CpuGeneration::Family17hModel00h, PciLocation{0, 1, 3}, PciLocation{0, 8, 1}},
    {0x810F00, CpuGeneration::Family17hModel10h, PciLocation{0, 1, 2}, PciLocation{0, 8, 2}},
    {0x820F00, CpuGeneration::Family17hModel20h, PciLocation{0, 1, 2}, std::nullopt},
    {0x870F00, CpuGeneration::Family17hModel70h, PciLocation{0, 1, 3}, PciLocation{0, 8, 3}},
};

Generation FindGeneration() {
  const CPUID_RESULT identity = Cpuid(kExtendedIdentityLeaf);
  // The package type is the top four bits of EBX. It has to match as well as the signature.
  const uint32_t package_type = identity.Ebx >> 28;
  for (const Generation& generation : kGenerations) {
    if (package_type == kBoardPackageType && generation.signature == (identity.Eax & kSignatureMask)) return generation;
  }
  return {};
}

}  // namespace

CpuGeneration GetCpuGenerationId() { return FindGeneration().id; }

bool IsCpuFamily17hModel08h() {
  // Keeps the base model that kSignatureMask drops: 0x00800F82 becomes 0x00800F80 and matches. The
  // package type is not checked here.
  constexpr uint32_t kFamilyAndModelMask = 0x00FF0FF0;
  constexpr uint32_t kFamily17hModel08h = 0x00800F80;
  return (Cpuid(kExtendedIdentityLeaf).Eax & kFamilyAndModelMask) == kFamily17hModel08h;
}

std::optional<PciLocation> GetChipsetBridgeDevFunc() { return FindGeneration().chipset_bridge; }

std::optional<PciLocation> GetCpuSataBridgeDevFunc() { return FindGeneration().sata_bridge; }

std::optional<M2SataPort> GetM2SataPort() {
  constexpr PciLocation kControllerOnBusZero = {0, 0x11, 0};
  const std::optional<PciLocation> bridge = GetCpuSataBridgeDevFunc();
  // The cases that dereference the bridge rely on their rows in kGenerations having a sata_bridge.
  // Family17hModel20h has none and must stay with the default.
  switch (GetCpuGenerationId()) {
    case CpuGeneration::Family15hModel60h:
      return M2SataPort{kControllerOnBusZero, 1};
    case CpuGeneration::Family17hModel00h:
      return M2SataPort{*bridge, 3};
    case CpuGeneration::Family17hModel10h:
      return M2SataPort{*bridge, 1};
    case CpuGeneration::Family17hModel70h:
      return M2SataPort{*bridge, 5};
    default:
      return std::nullopt;
  }
}

std::optional<PlatformKind> ReadPlatformKind() {
  using Protocol = REGISTER_ACCESS_PROTOCOL;
  auto* registers = LocateProtocol<Protocol>();
  if (!registers) return std::nullopt;
  uint8_t value = 0;
  registers->ReadByte(registers, Protocol::kPlatformRegister, &value);
  // One register byte carries both values: the masked bits are the kind, and a separate bit is the
  // flag.
  return PlatformKind{static_cast<uint8_t>(value & Protocol::kPlatformKindMask),
                      (value & Protocol::kPlatformFlag) != 0};
}
