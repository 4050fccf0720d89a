// Which drive sits on each of the board's eight SATA ports and in its M.2 socket.
#include <vector>

#include "app/system_info.h"
#include "board/monitor/text_colours.h"
#include "board/platform/processor.h"
#include "platform/base/drive_identity.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/board_monitor.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_registers.h"
#include "platform/uefi/pci_root_bridge.h"

namespace {

constexpr size_t kM2Row = 8;

std::vector<std::u16string> gDriveRows;

struct SataController {
  PciLocation first_node;  // of its disks' device paths
  PciLocation location;
  std::optional<uint32_t> m2_port;
};

uint8_t SecondaryBus(const PciLocation& bridge) { return MmioRead8(bridge.ConfigAddress(kPciSecondaryBus)); }

std::optional<SataController> FindCpuController(const PciLocation& bridge) {
  const auto socket = GetM2SataPort();
  if (!socket) return std::nullopt;
  if (socket->first_node != bridge) return SataController{socket->first_node, socket->first_node, socket->port};
  const uint8_t function = GetCpuGenerationId() == CpuGeneration::Family17hModel00h ? 2 : 0;
  return SataController{bridge, {SecondaryBus(bridge), 0, function}, socket->port};
}

std::optional<SataController> FindChipsetController(const PciLocation& bridge) {
  const auto* service = LocateProtocol<CHIPSET_LINK_PROTOCOL>();
  if (!service || !service->Link || service->Link->RootPort >= std::size(kChipsetLinkPorts)) return std::nullopt;
  const RootPort port = kChipsetLinkPorts[service->Link->RootPort];
  return SataController{bridge, {SecondaryBus({0, port.device, port.function}), 0, 1}, std::nullopt};
}

bool IsInIdeMode(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root, const PciLocation& controller) {
  uint8_t subclass = 0;
  const uint64_t address = root.Address(controller.bus, controller.device, controller.function, kPciSubclass);
  return !EFI_ERROR(root.Pci.Read(&root, EfiPciIoWidthUint8, address, 1, &subclass)) && subclass == kPciSubclassIde;
}

// The ports are numbered masters first, and a second PCI function serves the upper four.
uint64_t IdePort(uint64_t channel, uint64_t device, uint8_t function) {
  constexpr uint8_t kUpperFunction = 5;
  uint64_t port = device + 2 * channel;
  if (port == 1 || port == 2) port = 3 - port;
  return function == kUpperFunction ? port + 4 : port;
}

Buffer Identify(EFI_DISK_INFO_PROTOCOL& disk) {
  uint32_t size = kAtaSectorSize;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Buffer data = Buffer::Allocate(size);
    const EFI_STATUS status = data ? disk.Identify(&disk, data.data(), &size) : EFI_OUT_OF_RESOURCES;
    if (!EFI_ERROR(status)) return data;
    if (status != EFI_BUFFER_TOO_SMALL) break;
  }
  return {};
}

std::u16string SataLabel(size_t row) { return Format(u"SATA6G_%u", row + 1); }

std::u16string RowLabel(size_t row) { return row == kM2Row ? u"M.2" : SataLabel(row); }

std::u16string RowText(size_t row, ByteSpan identify) {
  if (IsAtapiDevice(identify)) return LabelledText(SataLabel(row), Format(u"%a ATAPI", AtaModel(identify)));
  return LabelledText(RowLabel(row),
                      Format(u"%a (%s)", AtaModel(identify), GigabyteText(AtaCapacityInBytes(identify))));
}

void ListDisk(EFI_DISK_INFO_PROTOCOL& disk, const SataController& controller, bool ide_mode) {
  uint32_t channel = 0, device = 0;
  if (EFI_ERROR(disk.WhichIde(&disk, &channel, &device))) return;
  const uint64_t ahci_row = channel == controller.m2_port ? kM2Row : channel;
  const uint64_t row = ide_mode ? IdePort(channel, device, controller.first_node.function) : ahci_row;
  if (row >= gDriveRows.size()) return;
  if (const Buffer identify = Identify(disk)) gDriveRows[row] = RowText(row, identify);
}

}  // namespace

void BuildDriveInfoList() {
  gDriveRows.clear();
  for (size_t row = 0; row < SystemInfoProviders.drive_row_count; ++row) {
    gDriveRows.push_back(LabelledText(RowLabel(row), kNothingThere));
  }
  const auto cpu_bridge = GetCpuSataBridgeDevFunc();
  const auto chipset_bridge = GetChipsetBridgeDevFunc();
  auto* root = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
  if (!cpu_bridge || !chipset_bridge || !root) return;

  for (EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
    auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
    const auto node = FirstPciNode(path);
    // A controller on a card also lies behind the chipset, but its ports are not the board's.
    const bool behind_chipset = node == chipset_bridge;
    if (!disk || !node || (behind_chipset && ClassifyStorageController(path))) continue;
    const auto controller = behind_chipset ? FindChipsetController(*node) : FindCpuController(*cpu_bridge);
    if (!controller) return;
    if (node == controller->first_node) ListDisk(*disk, *controller, IsInIdeMode(*root, controller->location));
  }
}

std::optional<std::u16string> GetDriveInfoText(uint8_t row) {
  if (row >= gDriveRows.size()) return std::nullopt;
  return gDriveRows[row];
}
