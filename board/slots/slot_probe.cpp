/*
 * Finds out which PCIe slots hold graphics cards, what the cards are and whether they sit in the
 * recommended slots. Probe chooses a table by processor generation, completes its bus numbers,
 * reads the presence lines, matches cards to occupied slots and finally marks the misplaced ones.
 * The steps depend on this order, since each uses what earlier ones left in the table or the
 * summary. ProbePcieSlots keeps the result until ForgetPcieSlots is called, so repeated calls
 * leave the hardware alone.
 */
#include "board/slots/slot_probe.h"

#include "board/platform/processor.h"
#include "platform/base/protocol.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/pci_registers.h"

namespace {

enum class PresenceLine { ChipsetPin, BoardRegister, IoPort };

struct PcieSlotTableRow {
  PciLocation port;
  // Decides which of the next two fields count: ChipsetPin uses both, IoPort only the pin, and
  // BoardRegister neither.
  PresenceLine line;
  uint16_t pin = 0;
  uint8_t gpio_function = 0;
  bool on_chipset = false;  // its bus is known only at run time
};

using SlotTable = std::array<std::optional<PcieSlotTableRow>, kSlotCount>;

// The pin is the same for all generations, while the port's device number and the pin's function
// setting vary.
constexpr PcieSlotTableRow FirstSlot(uint8_t device, uint8_t gpio_function) {
  return {{0, device, 1}, PresenceLine::ChipsetPin, 132, gpio_function};
}
constexpr PcieSlotTableRow kSecondSlot = {{0, 3, 2}, PresenceLine::ChipsetPin, 92, 3};
// The bus of 0 is a placeholder until PlaceChipsetSlots has run; a configuration read before that
// would reach the wrong device.
constexpr PcieSlotTableRow kThirdSlot = {.port = {0, 4, 0}, .line = PresenceLine::BoardRegister, .on_chipset = true};

// Also what a byte read gives when no device answers.
constexpr uint8_t kNoBus = 0xFF;
constexpr uint8_t kFewestGraphicsLanes = 4;

std::optional<PcieSlotSummary> gPcieSlotSummary;

SlotTable SlotTableOf(CpuGeneration generation) {
  switch (generation) {
    case CpuGeneration::Family15hModel60h:
      return {FirstSlot(3, 2), std::nullopt, kThirdSlot};
    case CpuGeneration::Family17hModel00h:
      return {FirstSlot(3, 2), kSecondSlot, kThirdSlot};
    case CpuGeneration::Family17hModel10h:
    case CpuGeneration::Family17hModel20h:
      return {FirstSlot(1, 2), std::nullopt, kThirdSlot};
    case CpuGeneration::Family17hModel70h:
      return {FirstSlot(3, 1), kSecondSlot, kThirdSlot};
    default:
      return {};
  }
}

// Two cards go into the first two slots that the processor serves.
SlotFlags Recommendation(const SlotTable& table, uint8_t cards) {
  const bool has_second = table[1].has_value();
  // One card belongs in the first slot. Two belong in the first and second, or in the first and
  // third when the processor does not serve the second; three fill all slots.
  return {true, cards == 3 || (cards == 2 && has_second), cards == 3 || (cards == 2 && !has_second)};
}

uint8_t ConfigByte(const PciLocation& function, uint16_t offset) { return MmioRead8(function.ConfigAddress(offset)); }

// An absent bridge gives a bus that lies outside the configuration window, so its slot is dropped.
void PlaceChipsetSlots(SlotTable& table, const PciLocation& chipset_bridge) {
  const uint8_t chipset_bus = ConfigByte(chipset_bridge, kPciSecondaryBus);
  // Two hops lead to the slots: the bus behind the processor's root port, then the bus behind
  // function 2 of device 0 on it.
  const uint8_t bus = chipset_bus == kNoBus ? kNoBus : ConfigByte({chipset_bus, 0, 2}, kPciSecondaryBus);
  for (auto& row : table) {
    if (!row || !row->on_chipset) continue;
    row->port.bus = bus;
    if (bus == kNoBus) row.reset();
  }
}

bool ReadChipsetPin(uint16_t pin, uint8_t gpio_function) {
  constexpr uint64_t kPinFunctions = 0xFED80D00, kPinControls = 0xFED81500;
  constexpr uint32_t kOutputEnable = 1 << 23, kLevel = 1 << 16;
  // Each pin has a control register of four bytes: pin 132 lies 528 bytes in, at 0xFED81710.
  const uint64_t control = kPinControls + 4 * pin;
  // The order matters: the pin is first switched to the given function, then its output is turned
  // off, and only then is the level read. Otherwise the level might not be the one that the slot
  // puts on the line.
  MmioWrite8(kPinFunctions + pin, gpio_function);
  MmioWrite32(control, MmioRead32(control) & ~kOutputEnable);
  return MmioRead32(control) & kLevel;
}

bool ReadBoardLine() {
  constexpr uint64_t kDirections = 0xFEC30000, kLevels = 0xFEC30004;
  constexpr uint8_t kPresenceBit = 0x01;
  // Changes the direction bit of this one line before its level is read and writes the other seven
  // bits back as they were.
  MmioWrite8(kDirections, MmioRead8(kDirections) & ~kPresenceBit);
  return MmioRead8(kLevels) & kPresenceBit;
}

bool ReadPortLine(uint16_t pin) {
  constexpr uint16_t kFirstPort = 0x2FF;
  return IoRead8(kFirstPort + (pin >> 4)) >> (pin & 0xF) & 1;
}

// A card pulls the line low.
bool IsOccupied(const PcieSlotTableRow& row) {
  if (row.line == PresenceLine::ChipsetPin) return !ReadChipsetPin(row.pin, row.gpio_function);
  return row.line == PresenceLine::BoardRegister ? !ReadBoardLine() : !ReadPortLine(row.pin);
}

// Looks for a display device on any bus from the port's secondary to its subordinate one, so a
// card with a bridge of its own is found too. With buses 8 to 10 behind the port, a display on bus
// 9 counts. Handles that cannot be read are passed over.
bool IsDisplayBehindSlot(const PciLocation& port) {
  const uint8_t first_bus = ConfigByte(port, kPciSecondaryBus);
  const uint8_t last_bus = ConfigByte(port, kPciSubordinateBus);
  for (EFI_HANDLE handle : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
    auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
    uint8_t base_class = 0;
    size_t segment = 0, bus = 0, device = 0, function = 0;
    if (!pci || EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint8, kPciBaseClass, 1, &base_class))) continue;
    if (EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) continue;
    if (base_class == kPciClassDisplay && bus >= first_bus && bus <= last_bus) return true;
  }
  return false;
}

std::optional<uint16_t> FindDisplayVendor(uint8_t bus) {
  constexpr uint8_t kDevices = 32, kFunctions = 8;
  for (uint8_t device = 0; device < kDevices; ++device) {
    for (uint8_t function = 0; function < kFunctions; ++function) {
      const PciLocation location = {bus, device, function};
      const uint16_t vendor = MmioRead16(location.ConfigAddress(kPciVendorId));
      // An absent function reads as 0xFFFF. The class check skips a card's other functions, such
      // as its sound device.
      if (vendor != 0 && vendor != 0xFFFF && ConfigByte(location, kPciBaseClass) == kPciClassDisplay) return vendor;
    }
  }
  return std::nullopt;
}

std::optional<uint8_t> FindExpressCapability(const PciLocation& port) {
  // No more fit into the header, so a longer list is a loop.
  constexpr int kMostCapabilities = 48;
  const uint8_t status = ConfigByte(port, kPciStatus);
  // A status of 0xFF means that nothing answered; without the capabilities bit the list pointer
  // has no meaning.
  if (status == 0xFF || !(status & kPciStatusCapabilities)) return std::nullopt;
  uint8_t capability = ConfigByte(port, kPciFirstCapability);
  for (int seen = 0; capability != 0 && seen < kMostCapabilities; ++seen) {
    if (ConfigByte(port, capability) == kPcieCapabilityId) return capability;
    // The byte after a capability's id is the offset of the next one, and 0 ends the list.
    capability = ConfigByte(port, capability + 1);
  }
  return std::nullopt;
}

// The vendor is the card's, but speed and width are read from the port above it. Without an
// Express capability they keep their defaults. Recommended is provisional: AssignSlotPositions may
// still turn it into Misplaced.
PcieSlotEntry DescribeCard(const PciLocation& port, uint16_t vendor) {
  constexpr uint16_t kAmd = 0x1002, kNvidia = 0x10DE;
  constexpr uint8_t kSpeedMask = 0x03, kWidthMask = 0x3F;
  PcieSlotEntry entry = {.state = SlotState::Recommended, .vendor = vendor};
  if (vendor == kAmd) entry.card_class = CardClass::Amd;
  if (vendor == kNvidia) entry.card_class = CardClass::Nvidia;
  if (const auto capability = FindExpressCapability(port)) {
    const uint16_t link = MmioRead16(port.ConfigAddress(*capability + kPcieLinkStatus));
    entry.top_speed = MmioRead32(port.ConfigAddress(*capability + kPcieLinkCapabilities)) & kSpeedMask;
    entry.speed = link & kSpeedMask;
    // A link status of 0x1083 gives speed 3 from the low bits, and 0x108 & 0x3F = 8 lanes.
    entry.width = link >> 4 & kWidthMask;
  }
  return entry;
}

void FindOccupiedSlots(const SlotTable& table, PcieSlotSummary& summary) {
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    const auto& row = table[slot];
    if (!row) continue;
    // The tests run from left to right, so the search through the PCI handles is made only for an
    // occupied slot with at least four lanes.
    summary.holds_graphics[slot] =
        IsOccupied(*row) && kSlotLanes[slot] >= kFewestGraphicsLanes && IsDisplayBehindSlot(row->port);
    summary.gpu_slot_count += summary.holds_graphics[slot];
    if (kSlotLanes[slot] == 1) summary.slots[slot].state = SlotState::SingleLane;
  }
}

// Slots share lanes, so a port does not tell the slot: the cards go to the occupied slots in the order of the ports.
void HandOutCards(const SlotTable& table, PcieSlotSummary& summary) {
  // Carries on from card to card, so no slot is given two. If slots 0 and 2 are occupied and cards
  // turn up behind the ports of rows 0 and 1, the second card goes to slot 2. A card left over
  // when the occupied slots run out is dropped.
  size_t next = 0;
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    if (!table[slot] || summary.slots[slot].state == SlotState::SingleLane) continue;
    const PcieSlotEntry card = ProbeSlotBridge(table[slot]->port);
    while (next < kSlotCount && !summary.holds_graphics[next]) ++next;
    if (card.HasCard() && next < kSlotCount) summary.slots[next++] = card;
  }
}

void AssignSlotPositions(PcieSlotSummary& summary, const SlotFlags& expected) {
  size_t next = 0;
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    PcieSlotEntry& entry = summary.slots[slot];
    // A card in a recommended slot stays as it is, even when another card is misplaced.
    if (!entry.HasCard() || expected[slot]) continue;
    entry.state = SlotState::Misplaced;
    while (next < kSlotCount && (!expected[next] || summary.slots[next].HasCard())) ++next;
    // Moving on keeps two misplaced cards from being sent to the same slot. A lone card in slot 2
    // is pointed to slot 0.
    if (next < kSlotCount) entry.suggested_slot = next++;
  }
}

PcieSlotSummary Probe() {
  PcieSlotSummary summary;
  const auto chipset_bridge = GetChipsetBridgeDevFunc();
  // An unknown processor has no bridge in its row, so the summary keeps its defaults and no slot
  // is probed.
  if (!chipset_bridge) return summary;
  SlotTable table = SlotTableOf(GetCpuGenerationId());
  PlaceChipsetSlots(table, *chipset_bridge);
  FindOccupiedSlots(table, summary);
  HandOutCards(table, summary);
  AssignSlotPositions(summary, Recommendation(table, summary.gpu_slot_count));
  return summary;
}

}  // namespace

const PcieSlotSummary& ProbePcieSlots() {
  if (!gPcieSlotSummary) gPcieSlotSummary = Probe();
  return *gPcieSlotSummary;
}

// References returned earlier by ProbePcieSlots are invalid from here on; the next call probes
// afresh.
void ForgetPcieSlots() { gPcieSlotSummary.reset(); }

PcieSlotEntry ProbeSlotBridge(const PciLocation& port) {
  // Wider than a byte on purpose: with a last bus of 0xFF an 8-bit counter would wrap to 0 and the
  // loop would never end.
  const uint32_t first_bus = ConfigByte(port, kPciSecondaryBus);
  const uint32_t last_bus = ConfigByte(port, kPciSubordinateBus);
  if (first_bus == kNoBus) return {};
  for (uint32_t bus = first_bus; bus <= last_bus; ++bus) {
    // The lowest bus with a display device wins, and further cards behind the same port are not
    // reported.
    if (const auto vendor = FindDisplayVendor(bus)) return DescribeCard(port, *vendor);
  }
  return {};
}
