// The board's drivers that measure and describe the machine.
#pragma once

#include "platform/uefi/types.h"

struct CPU_CLOCK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C95F8BD2-6C07-488D-95D3-603597ACFABF");

  uint32_t CpuFrequency;     // MHz
  uint32_t BaseClock;        // units of 10 Hz
  uint32_t CpuRatio;         // thousandths
  uint32_t MemoryFrequency;  // MHz
  uint32_t MemorySize;       // MB
};

enum class MonitorRegister : uint16_t {
  CpuTemperature = 0x0A00,
  BoardTemperature = 0x0A02,
  CpuFan = 0x0A04,
  ChassisFan1 = 0x0A06,
  ChassisFan2 = 0x0A08,
  ChassisFan3 = 0x0A0A,
  CpuOptionalFan = 0x0A0C,
  WaterPump = 0x0A0E,
  AioPump = 0x0A10,
  CoreVoltage = 0x0A12,
  Rail3V3 = 0x0A14,
  Rail5V = 0x0A16,
  Rail12V = 0x0A18,
};

struct HW_MONITOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("4F52A445-7682-45AB-CEB2-152E0C2DB4E6");
  using Reader = int32_t (*)(MonitorRegister);

  Reader ReadTemperature;  // tenths of a degree C
  Reader ReadVoltage;      // mV
  Reader ReadFanSpeed;     // RPM
};

// Each adjustable supply has one of these, under a GUID of its own.
struct DRAM_VOLTAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");

  void (*Read)(uint64_t* Millivolts);
};

struct VoltageSource {
  uint16_t question;  // that sets the supply
  EFI_GUID protocol;
};

// The questions of the processor's, the memory's and the chipset's own supplies.
enum SupplyQuestion : uint16_t {
  kCoreVoltageQuestion = 1904,
  kSocVoltageQuestion = 1930,
  kDramVoltageQuestion = 2003,
  kChipsetVoltageQuestion = 2006,
  kPllVoltageQuestion = 2009,
};

inline constexpr VoltageSource gVoltageSources[] = {
    {kCoreVoltageQuestion, Guid("2AE82C66-56F0-47CC-AC88-6413DF3D2B13")},
    {kSocVoltageQuestion, Guid("6AFC9097-9A43-4BDC-80BF-487167967DB8")},
    {kDramVoltageQuestion, DRAM_VOLTAGE_PROTOCOL::kGuid},
    {kChipsetVoltageQuestion, Guid("D9E31335-3EAE-43A0-927D-353E730E9C02")},
    {kPllVoltageQuestion, Guid("7A820971-026C-4413-8509-D128274A2B7B")},
    {2028, Guid("A1A9053A-BA8A-4461-BC31-A2C9DEDEE9ED")},
    {2012, Guid("100B7135-7E0D-4F78-A011-5CBD6839E92A")},
    {2016, Guid("9655D846-8F47-4C1C-BC18-97C1837393AE")},
    {2024, Guid("BA096440-09FB-4703-A9FB-10EF9CA40778")},
    {2026, Guid("B5C460EC-F065-4B46-A46C-57A579B0BDA3")},
    {2019, Guid("6E913EAB-B56A-4990-9737-9E1299CDCFE3")},
};

struct CPU_NAME_RECORD {
  uint8_t Reserved[16];
  const char* Brand;
};

struct CPU_NAME_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF");

  EFI_STATUS (*GetRecord)(CPU_NAME_PROTOCOL*, size_t Processor, const CPU_NAME_RECORD** Record);
};

struct DIMM_INFO {
  char16_t Module[52];  // not terminated when it is full
  uint64_t Size;        // MB
  uint64_t Speed;       // MHz
};
static_assert(sizeof(DIMM_INFO) == 120 && offsetof(DIMM_INFO, Size) == 104);

struct DIMM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7");

  // Fails for an empty slot.
  EFI_STATUS (*Query)(uint8_t Slot, DIMM_INFO* Info);
};

struct CHIPSET_LINK_RECORD {
  uint8_t Reserved[29];
  uint8_t RootPort;  // an index into kChipsetLinkPorts; 0xFF without a link
};

struct CHIPSET_LINK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB");

  uint8_t Reserved[24];
  const CHIPSET_LINK_RECORD* Link;
};

// The processor's root ports, on bus 0.
struct RootPort {
  uint8_t device;
  uint8_t function;

  bool operator==(const RootPort&) const = default;
};

inline constexpr RootPort kChipsetLinkPorts[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 1}, {1, 2},
                                                 {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {3, 1}, {3, 2},
                                                 {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 1}};
