// The compatibility support module: its table of bootable devices and the call that boots from them.
#pragma once

#include "platform/uefi/device_path.h"

inline constexpr uint16_t BBS_FLOPPY = 1;
inline constexpr uint16_t BBS_HARDDISK = 2;
inline constexpr uint16_t BBS_CDROM = 3;
inline constexpr uint16_t BBS_PCMCIA = 4;
inline constexpr uint16_t BBS_USB = 5;
inline constexpr uint16_t BBS_EMBED_NETWORK = 6;
inline constexpr uint16_t BBS_BEV_DEVICE = 0x80;

// Priorities count up from 0, which boots first. These are the special ones.
inline constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

inline constexpr uint8_t BBS_LEGACY_DRIVE_DP = 9;

#pragma pack(push, 1)

struct BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Reserved1[6];
  uint16_t DeviceType;
  uint8_t Reserved2[6];
  // A real-mode pointer to an ASCII text, or 0.
  uint16_t DescStringOffset;
  uint16_t DescStringSegment;
  uint8_t Reserved3[20];
  uint8_t AssignedDriveNumber;
  uint8_t Reserved4[8];
  EFI_HANDLE DeviceHandle;  // in the two fields left to the BIOS vendor; null when there is none
};
static_assert(sizeof(BBS_TABLE) == 69 && offsetof(BBS_TABLE, DeviceType) == 0x14);
static_assert(offsetof(BBS_TABLE, DescStringOffset) == 0x1C && offsetof(BBS_TABLE, AssignedDriveNumber) == 0x34);

// One IDE channel, with the IDENTIFY data of its master and its slave.
struct HDD_INFO {
  uint8_t Reserved[0x15];
  uint16_t Identify[2][256];
};
static_assert(sizeof(HDD_INFO) == 0x415);

// The path of a legacy boot option. An ASCII description follows.
struct BBS_BBS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t DeviceType;
  uint16_t StatusFlag;
};

// In the path of a block device that a legacy option ROM serves.
struct LEGACY_DRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
  uint64_t DriveNumber;
};

#pragma pack(pop)

struct EFI_LEGACY_BIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D");
  using This = EFI_LEGACY_BIOS_PROTOCOL*;

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  EFI_STATUS (*LegacyBoot)(This, const EFI_DEVICE_PATH_PROTOCOL* Option, uint32_t LoadOptionsSize, void* LoadOptions);
  void* UpdateKeyboardLedStatus;
  EFI_STATUS (*GetBbsInfo)(This, uint16_t* HddCount, HDD_INFO** HddInfo, uint16_t* BbsCount, BBS_TABLE** BbsTable);
  EFI_STATUS (*ShadowAllLegacyOproms)(This);
  EFI_STATUS (*PrepareToBootEfi)(This, uint16_t* BbsCount, BBS_TABLE** BbsTable);
  void* GetLegacyRegion;
  void* CopyLegacyRegion;
  void* BootUnconventionalDevice;
};
