#include "refboard/chipset/pci_bus.h"

#include <list>

#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/uefi/pci_registers.h"
#include "platform/uefi/pci_root_bridge.h"
#include "refboard/registers.h"

namespace refboard {
namespace {

using RootBridge = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

constexpr uint64_t kWindowSize = 64 << 20;

std::list<PciFunction> gFunctions;
decltype(RootBridge().Pci.Read) gFirmwareRead = nullptr;

DevicePathPtr Below(const DevicePathPtr& path, PciSlot slot) {
  const PCI_DEVICE_PATH node = {{HARDWARE_DEVICE_PATH, HW_PCI_DP, sizeof(node)}, slot.function, slot.device};
  return EfiAppendDevicePathNode(path.get(), &node.Header);
}

// The function that a configuration access reaches, if it is one of ours, and the register within it.
struct ConfigTarget {
  const PciFunction* function;
  size_t offset;
};

// The window gives each bus 1 MiB, each device 32 KiB and each function 4 KiB of registers.
ConfigTarget InWindow(uint64_t at) {
  constexpr unsigned kBusShift = 20, kDeviceShift = 15, kFunctionShift = 12;
  constexpr uint64_t kDeviceMask = 0x1F, kFunctionMask = 0x7, kOffsetMask = 0xFFF;
  const PciSlot slot = {uint8_t(at >> kDeviceShift & kDeviceMask), uint8_t(at >> kFunctionShift & kFunctionMask)};
  return {PciFunction::Find(at >> kBusShift, slot), at & kOffsetMask};
}

ConfigTarget ThroughRoot(uint64_t address) {
  const PciSlot slot = {uint8_t(address >> RootBridge::kDeviceShift), uint8_t(address >> RootBridge::kFunctionShift)};
  return {PciFunction::Find(address >> RootBridge::kBusShift, slot), uint8_t(address)};
}

// All registers are read-only, and no access may get through to whatever QEMU has mapped here.
class ConfigWindow final : public RegisterDevice {
 public:
  std::optional<uint64_t> Read(RegisterSpace space, uint64_t address, size_t width) override {
    if (!Covers(space, address)) return std::nullopt;
    const ConfigTarget target = InWindow(address - kConfigWindow);
    uint64_t value = 0;
    if (!target.function) return UINT64_MAX >> (64 - 8 * width);
    target.function->Read(target.offset, width, &value);
    return value;
  }

  bool Write(RegisterSpace space, uint64_t address, size_t, uint64_t) override { return Covers(space, address); }

 private:
  static bool Covers(RegisterSpace space, uint64_t address) {
    return space == RegisterSpace::Memory && address - kConfigWindow < kWindowSize;
  }
};

EFI_STATUS ReadThroughRoot(RootBridge* root, EFI_PCI_IO_PROTOCOL_WIDTH width, uint64_t address, size_t count,
                           void* buffer) {
  const ConfigTarget target = ThroughRoot(address);
  if (target.function) return target.function->Read(target.offset, count << width, buffer);
  return gFirmwareRead ? gFirmwareRead(root, width, address, count, buffer) : EFI_NOT_FOUND;
}

// The simulated functions lie where QEMU has none, so one root bridge serves both.
void JoinRootBridge() {
  static RootBridge own = {};
  if (!IsProtocolInstalled(RootBridge::kGuid)) InstallOnNewHandle(&own);
  gFirmwareRead = std::exchange(LocateProtocol<RootBridge>()->Pci.Read, ReadThroughRoot);
}

}  // namespace

DevicePathPtr PciPath(std::initializer_list<PciSlot> route) {
  constexpr uint32_t kPciRootBridgeId = 0x0A0341D0;
  const ACPI_HID_DEVICE_PATH root = {{ACPI_DEVICE_PATH, ACPI_DP, sizeof(root)}, kPciRootBridgeId, 0};
  DevicePathPtr path = EfiAppendDevicePathNode(nullptr, &root.Header);
  for (PciSlot slot : route) path = Below(path, slot);
  return path;
}

PciFunction::PciFunction(uint8_t bus, PciSlot slot, DevicePathPtr path)
    : EFI_PCI_IO_PROTOCOL{}, bus_(bus), slot_(slot), path_(std::move(path)) {
  Pci.Read = [](This self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count, void* buffer) {
    return static_cast<PciFunction*>(self)->Read(offset, count << width, buffer);
  };
  Pci.Write = [](auto...) { return EFI_UNSUPPORTED; };
  GetLocation = [](This self, size_t* segment, size_t* bus, size_t* device, size_t* function) {
    const auto& own = *static_cast<PciFunction*>(self);
    *segment = 0;
    *bus = own.bus_;
    *device = own.slot_.device;
    *function = own.slot_.function;
    return EFI_SUCCESS;
  };
}

PciFunction& PciFunction::Add(const PciFunction* parent, PciSlot slot, uint32_t ids, uint16_t device_class) {
  PciFunction& function =
      parent ? gFunctions.emplace_back(parent->config[kPciSecondaryBus], slot, Below(parent->path_, slot))
             : gFunctions.emplace_back(0, slot, PciPath({slot}));
  WriteAt(function.config, kPciVendorId, ids);
  WriteAt(function.config, kPciSubclass, device_class);
  function.Publish();
  return function;
}

PciFunction* PciFunction::Find(uint8_t bus, PciSlot slot) {
  for (PciFunction& function : gFunctions) {
    if (function.bus_ == bus && function.slot_ == slot) return &function;
  }
  return nullptr;
}

void PciFunction::SetBuses(uint8_t secondary, uint8_t subordinate) {
  config[kPciSecondaryBus] = secondary;
  config[kPciSubordinateBus] = subordinate;
}

void PciFunction::SetExpressLink(uint8_t speed, uint8_t width) {
  constexpr uint8_t kPowerCapability = 0x50, kPowerCapabilityId = 0x01, kExpressCapability = 0x58;
  const uint16_t link = width << 4 | speed;
  config[kPciStatus] = kPciStatusCapabilities;
  config[kPciFirstCapability] = kPowerCapability;
  config[kPowerCapability] = kPowerCapabilityId;
  config[kPowerCapability + 1] = kExpressCapability;
  config[kExpressCapability] = kPcieCapabilityId;
  WriteAt(config, kExpressCapability + kPcieLinkCapabilities, link);
  WriteAt(config, kExpressCapability + kPcieLinkStatus, link);
}

EFI_STATUS PciFunction::Read(size_t offset, size_t size, void* buffer) const {
  if (offset > config.size() || size > config.size() - offset) return EFI_UNSUPPORTED;
  std::memcpy(buffer, &config[offset], size);
  return EFI_SUCCESS;
}

// Holding the protocol as a driver does keeps the firmware's own drivers off a function that has no registers.
void PciFunction::Publish() {
  EFI_HANDLE handle = nullptr;
  void* opened = nullptr;
  InstallProtocol(handle, path_.get());
  InstallProtocol<EFI_PCI_IO_PROTOCOL>(handle, this);
  gBS->OpenProtocol(handle, &kGuid, &opened, gImageHandle, handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

void InstallPciBus() {
  static ConfigWindow window;
  AttachRegisterDevice(window);
  JoinRootBridge();
}

}  // namespace refboard
