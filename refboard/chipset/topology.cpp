#include <algorithm>

#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_monitor.h"
#include "refboard/chipset/chipset.h"
#include "refboard/chipset/pci_bus.h"
#include "refboard/options.h"
#include "refboard/processor.h"
#include "refboard/registers.h"

namespace refboard {
namespace {

// How the socket's lanes and pins are used by each family of processors.
struct Wiring {
  uint32_t signature;
  PciSlot chipset_port;
  std::optional<PciSlot> sata_bridge;
  PciSlot sata;
  uint8_t m2_port;
  PciSlot first_slot;
  std::optional<PciSlot> second_slot;
  uint8_t first_pin_function;
};

constexpr Wiring kWirings[] = {
    {0x870F00, {1, 3}, PciSlot{8, 3}, {0, 0}, 5, {3, 1}, PciSlot{3, 2}, 1},
    {0x660F00, {2, 4}, std::nullopt, {0x11, 0}, 1, {3, 1}, std::nullopt, 2},
    {0x800F00, {1, 3}, PciSlot{8, 1}, {0, 2}, 3, {3, 1}, PciSlot{3, 2}, 2},
    {0x810F00, {1, 2}, PciSlot{8, 2}, {0, 0}, 1, {1, 1}, std::nullopt, 2},
    {0x820F00, {1, 2}, PciSlot{8, 2}, {0, 0}, 1, {1, 1}, std::nullopt, 2},
};

constexpr PciSlot kChipsetSata = {0, 1};
constexpr PciSlot kChipsetSwitch = {0, 2};
constexpr PciSlot kThirdSlot = {4, 0};

constexpr uint32_t kBridgeIds = 0x1483'1022, kChipsetSataIds = 0x43C8'1022, kCpuSataIds = 0x7901'1022;
constexpr uint16_t kBridgeClass = 0x0604, kSataClass = 0x0106, kDisplayClass = 0x0300;

enum Bus : uint8_t { kChipsetBus = 1, kSwitchBus, kThirdSlotBus, kFirstSlotBus, kSecondSlotBus, kCpuSataBus };

const Wiring& FittedWiring() {
  // The extended family and model, and the family: the model and the stepping do not change the wiring.
  constexpr uint32_t kFamilyMask = 0x0FFF0F00;
  const auto wiring = std::ranges::find(kWirings, ProcessorSignature() & kFamilyMask, &Wiring::signature);
  return wiring != std::end(kWirings) ? *wiring : kWirings[0];
}

// Slots count from 1.
std::optional<uint16_t> CardVendor(int slot) {
  constexpr uint16_t kUsualVendor = 0x1002;
  if (!Option("cards")) return slot == 1 ? std::optional(kUsualVendor) : std::nullopt;
  const auto vendor = OptionItem("cards", std::string(1, '0' + slot));
  if (!vendor) return std::nullopt;
  return ParseUnsigned(*vendor, 16).value_or(kUsualVendor);
}

// A card pulls its slot's line low. Two lines go to processor pins, which show them only as GPIO inputs.
class PresenceLines final : public RegisterDevice {
 public:
  std::optional<uint64_t> Read(RegisterSpace space, uint64_t address, size_t) override {
    if (space != RegisterSpace::Memory) return std::nullopt;
    if (address == kBoardInputs) return CardVendor(3) ? 0 : 1;
    for (const Pin& pin : pins_) {
      if (address == kPinFunctions + pin.number) return pin.function;
      if (address != kPinControls + 4 * pin.number) continue;
      const bool low = pin.function == pin.gpio_function && !(pin.control & kOutput) && CardVendor(pin.slot);
      return pin.control | (low ? 0 : kLevel);
    }
    return std::nullopt;
  }

  bool Write(RegisterSpace space, uint64_t address, size_t, uint64_t value) override {
    for (Pin& pin : pins_) {
      if (space != RegisterSpace::Memory) break;
      if (address == kPinFunctions + pin.number) return pin.function = value, true;
      if (address == kPinControls + 4 * pin.number) return pin.control = value & ~kLevel, true;
    }
    return false;
  }

 private:
  static constexpr uint64_t kBoardInputs = 0xFEC30004, kPinFunctions = 0xFED80D00, kPinControls = 0xFED81500;
  static constexpr uint32_t kLevel = 1 << 16, kOutput = 1 << 23;

  struct Pin {
    int slot;
    uint32_t number;
    uint8_t gpio_function;
    uint8_t function = 0;
    uint32_t control = kOutput;
  };

  Pin pins_[2] = {{1, 132, FittedWiring().first_pin_function}, {2, 92, 3}};
};

PciFunction& AddBridge(const PciFunction* parent, PciSlot at, uint8_t secondary, uint8_t subordinate) {
  PciFunction& bridge = PciFunction::Add(parent, at, kBridgeIds, kBridgeClass);
  bridge.SetBuses(secondary, subordinate);
  return bridge;
}

void AddSlot(int slot, const PciFunction* parent, PciSlot at, uint8_t bus, uint8_t lanes) {
  constexpr uint8_t kThirdGeneration = 3;
  constexpr uint32_t kCardDeviceId = 0xFF01'0000;
  PciFunction& port = AddBridge(parent, at, bus, bus);
  const auto vendor = CardVendor(slot);
  port.SetExpressLink(kThirdGeneration, vendor ? lanes : 0);
  if (vendor) PciFunction::Add(&port, {0, 0}, kCardDeviceId | *vendor, kDisplayClass);
}

DevicePathPtr WithDrive(const DevicePathPtr& controller, uint8_t port) {
  constexpr uint16_t kNoMultiplier = 0xFFFF;
  const SATA_DEVICE_PATH drive = {{MESSAGING_DEVICE_PATH, MSG_SATA_DP, sizeof(drive)}, port, kNoMultiplier, 0};
  return EfiAppendDevicePathNode(controller.get(), &drive.Header);
}

}  // namespace

void InstallPciTopology() {
  static PresenceLines presence;
  AttachRegisterDevice(presence);
  InstallPciBus();

  const Wiring& wiring = FittedWiring();
  const PciFunction& chipset = AddBridge(nullptr, wiring.chipset_port, kChipsetBus, kThirdSlotBus);
  PciFunction::Add(&chipset, kChipsetSata, kChipsetSataIds, kSataClass);
  const PciFunction& chipset_switch = AddBridge(&chipset, kChipsetSwitch, kSwitchBus, kThirdSlotBus);

  // The second slot takes its lanes from the first.
  AddSlot(1, nullptr, wiring.first_slot, kFirstSlotBus, wiring.second_slot && CardVendor(2) ? 8 : 16);
  if (wiring.second_slot) AddSlot(2, nullptr, *wiring.second_slot, kSecondSlotBus, 8);
  AddSlot(3, &chipset_switch, kThirdSlot, kThirdSlotBus, 4);

  const auto* bridge =
      wiring.sata_bridge ? &AddBridge(nullptr, *wiring.sata_bridge, kCpuSataBus, kCpuSataBus) : nullptr;
  PciFunction::Add(bridge, wiring.sata, kCpuSataIds, kSataClass);
}

void InstallChipsetLink() {
  static CHIPSET_LINK_RECORD record = {};
  static const CHIPSET_LINK_PROTOCOL service = {{}, &record};
  const auto [device, function] = FittedWiring().chipset_port;
  record.RootPort = std::ranges::find(kChipsetLinkPorts, RootPort{device, function}) - kChipsetLinkPorts;
  InstallOnNewHandle(&service);
}

DevicePathPtr ChipsetDrivePath(uint8_t port) {
  return WithDrive(PciPath({FittedWiring().chipset_port, kChipsetSata}), port);
}

DevicePathPtr M2DrivePath() {
  const Wiring& wiring = FittedWiring();
  return WithDrive(wiring.sata_bridge ? PciPath({*wiring.sata_bridge, wiring.sata}) : PciPath({wiring.sata}),
                   wiring.m2_port);
}

}  // namespace refboard
