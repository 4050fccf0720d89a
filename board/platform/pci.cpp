/*
 * Turns UEFI device paths into PCI locations and recognises storage controllers by reading their
 * configuration space. FirstPciNode works from the nodes of the path alone, whereas
 * LocatePciFunction needs a handle on the path that carries the PCI I/O protocol.
 * ClassifyStorageController builds on the latter and rules out the chipset's controller before it
 * looks at the class.
 */
#include "board/platform/pci.h"

#include <algorithm>

#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/pci_io.h"

namespace {

constexpr uint16_t kIdRegister = 0x00;
// A 16-bit read here yields the subclass in the low byte and the base class in the high one, hence
// 0x0106 for SATA.
constexpr uint16_t kClassRegister = 0x0A;
constexpr uint16_t kSataClass = 0x0106;
constexpr uint16_t kNvmeClass = 0x0108;

bool IsChipsetSataController(const PciLocation& location) {
  constexpr uint16_t kChipsetVendor = 0x1022;
  constexpr uint16_t kDeviceIds[] = {0x43B5, 0x43B6, 0x43B7, 0x43B8, 0x43C8, 0x43BD};
  // Spares other functions the hardware read. The bus is not compared.
  if (location.device != 0 || location.function != 1) return false;
  const uint32_t ids = MmioRead32(location.ConfigAddress(kIdRegister));
  // The low half of the register is the vendor, the high half the device.
  return static_cast<uint16_t>(ids) == kChipsetVendor && std::ranges::count(kDeviceIds, ids >> 16) != 0;
}

}  // namespace

std::optional<PciLocation> FirstPciNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
  for (const auto* node : DevicePathNodes(path)) {
    if (const auto pci = NodeAs<PCI_DEVICE_PATH>(node, HARDWARE_DEVICE_PATH, HW_PCI_DP)) {
      return PciLocation{0, pci->Device, pci->Function};
    }
  }
  return std::nullopt;
}

std::optional<PciLocation> LocatePciFunction(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const EFI_HANDLE handle = LocateOnPath(EFI_PCI_IO_PROTOCOL::kGuid, path);
  auto* pci = handle ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle) : nullptr;
  size_t segment = 0, bus = 0, device = 0, function = 0;
  if (!pci || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) return std::nullopt;
  // The segment is dropped, as PciLocation has no field for it.
  return PciLocation{static_cast<uint8_t>(bus), static_cast<uint8_t>(device), static_cast<uint8_t>(function)};
}

bool ClassifyStorageController(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const std::optional<PciLocation> location = LocatePciFunction(path);
  if (!location || IsChipsetSataController(*location)) return false;
  const uint16_t device_class = MmioRead16(location->ConfigAddress(kClassRegister));
  return device_class == kSataClass || device_class == kNvmeClass;
}
