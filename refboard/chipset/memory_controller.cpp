// Both kinds of memory controller, trained to the operating point. Their registers lie in the configuration window.
#include "platform/uefi/register_access.h"
#include "refboard/chipset/chipset.h"
#include "refboard/chipset/pci_bus.h"
#include "refboard/monitor/operating_point.h"
#include "refboard/processor.h"
#include "refboard/registers.h"

namespace refboard {
namespace {

constexpr uint32_t kNetworkIndex = 0xB8, kNetworkData = 0xBC;
constexpr uint32_t kDctSelect = 0xC110C, kDct = 0xC2000, kDctSize = 0x1000;
constexpr uint32_t kIndirectIndex = kDct + 0x98, kIndirectData = kDct + 0x9C;
constexpr uint32_t kIndirectDone = 1u << 31;

constexpr uint32_t Bytes(uint32_t fourth, uint32_t third, uint32_t second, uint32_t first) {
  return fourth << 24 | third << 16 | second << 8 | first;
}

// Registers of a DCT channel, from the start of its function, named after the timings that each holds here.
enum DctRegister : uint32_t {
  kDctFirstChipSelect = 0x40,
  kDctCommandRate = 0x94,
  kDctCasTimings = 0x200,
  kDctRowTimings = 0x204,
  kDctWriteLatency = 0x20C,
  kDctWriteRecovery = 0x22C,
};

// Registers of a UMC channel, from the start of its block on the network.
enum UmcRegister : uint32_t {
  kUmcClock = 0x200,
  kUmcCasTimings = 0x204,
  kUmcRowCycle = 0x208,
  kUmcRowToRow = 0x20C,
  kUmcFourActivateWindow = 0x210,
  kUmcWriteLatency = 0x214,
  kUmcWriteRecovery = 0x218,
  kUmcRefresh = 0x260,
};

bool IsPopulated(uint8_t channel) { return HasDimm(2 * channel) || HasDimm(2 * channel + 1); }

uint32_t ReadDct(uint32_t offset) {
  const BOARD_SETUP& at = OperatingPoint();
  switch (offset) {
    case kDctFirstChipSelect:
      return 1;
    case kDctCommandRate:
      return (at.CommandRate - 1) << 20;
    case kDctCasTimings:
      return Bytes(at.RasActive, at.RasPrecharge, at.RasToCasRead, at.CasLatency);
    case kDctRowTimings:
      return Bytes(10, at.FourActivateWindow, at.RowToRowLong << 4 | at.RowToRowShort, at.RowCycle);
    case kDctWriteLatency:
      return Bytes(0, 0, 0xA4, at.CasWriteLatency);
    case kDctWriteRecovery:
      return at.WriteRecovery;
    default:
      return 0;
  }
}

uint32_t ReadUmc(uint32_t offset) {
  const BOARD_SETUP& at = OperatingPoint();
  switch (offset) {
    case kUmcClock:
      return (MemoryMegahertz() * 3 + 100) / 200;
    case kUmcCasTimings:
      return Bytes(at.RasToCasWrite, at.RasToCasRead, at.RasActive, at.CasLatency);
    case kUmcRowCycle:
      return Bytes(0, at.RasPrecharge, 0, at.RowCycle);
    case kUmcRowToRow:
      return Bytes(10, 0, at.RowToRowLong, at.RowToRowShort);
    case kUmcFourActivateWindow:
      return at.FourActivateWindow;
    case kUmcWriteLatency:
      return Bytes(0, 10, 4, at.CasWriteLatency);
    case kUmcWriteRecovery:
      return at.WriteRecovery;
    case kUmcRefresh:
      return 214 << 22 | 347 << 11 | at.RefreshCycle;
    default:
      return 0;
  }
}

class MemoryController final : public RegisterDevice {
 public:
  std::optional<uint64_t> Read(RegisterSpace space, uint64_t address, size_t) override {
    constexpr uint32_t kDriveStrength = 0x0F;
    const uint64_t at = address - kConfigWindow;
    if (space != RegisterSpace::Memory) return std::nullopt;
    if (at == kNetworkData) return NetworkRegister();
    if (at == kDctSelect) return select_;
    // The first look finds the access still under way.
    if (at == kIndirectIndex) return std::exchange(indirect_, indirect_ | kIndirectDone);
    if (at == kIndirectData) return indirect_ & kIndirectDone ? kDriveStrength : 0;
    if (at - kDct < kDctSize) return IsPopulated(select_ & 1) ? ReadDct(at - kDct) : 0;
    return std::nullopt;
  }

  bool Write(RegisterSpace space, uint64_t address, size_t, uint64_t value) override {
    const uint64_t at = address - kConfigWindow;
    uint32_t* target = at == kNetworkIndex    ? &network_
                       : at == kDctSelect     ? &select_
                       : at == kIndirectIndex ? &indirect_
                                              : nullptr;
    if (space != RegisterSpace::Memory || !target) return false;
    *target = value;
    return true;
  }

 private:
  uint32_t NetworkRegister() const {
    constexpr uint32_t kFirstUmc = 0x50000, kSecondUmc = 0x150000, kUmcSize = 0x1000;
    const uint8_t kind = PlatformRegister() & REGISTER_ACCESS_PROTOCOL::kPlatformKindMask;
    const bool crossed = kind == 2 || kind == 5;
    const uint32_t base = network_ & ~(kUmcSize - 1);
    if (base != kFirstUmc && base != kSecondUmc) return UINT32_MAX;
    return IsPopulated((base == kSecondUmc) != crossed) ? ReadUmc(network_ - base) : 0;
  }

  uint32_t network_ = 0;
  uint32_t select_ = 0;
  uint32_t indirect_ = 0;
};

}  // namespace

void InstallMemoryController() {
  static MemoryController controller;
  AttachRegisterDevice(controller);
}

}  // namespace refboard
