// The part of the storage driver's RAID form that the RAID wizard works. The form compiler reads this file too.
#pragma once

#include "platform/uefi/types.h"

// The vendor node with which the device path of the driver's configuration-access handle begins.
inline constexpr EFI_GUID kRaidDriverPathGuid = Guid("6AFD57F7-ED36-4BAD-9B8A-BA541520EF51");
// Of the package list, the form set and the store.
inline constexpr EFI_GUID kRaidFormSetGuid = Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59");
inline constexpr char16_t kRaidStoreName[] = u"RstHiiConfig";

inline constexpr uint8_t kRaidPortCount = 6;
inline constexpr uint8_t kRaidVolumeCount = 4;

// Values of Level, Selection and StripSize. Opening the create form sets the level to RAID 0.
inline constexpr uint8_t kRaidLevel0 = 1;
inline constexpr uint8_t kRaidLevel1 = 2;
inline constexpr uint8_t kRaidLevel5 = 4;
inline constexpr uint8_t kRaidLevel10 = 8;
inline constexpr uint8_t kRaidPortSelected = 2;
inline constexpr uint8_t kRaid0StripSize = 64;

#pragma pack(push, 1)

// A mask has one bit for each port or volume.
struct RAID_STORE {
  uint8_t Reserved0[35];
  uint8_t Level;
  uint8_t Reserved36[5];
  uint8_t UsablePorts;  // for a new volume
  uint8_t Reserved42[3];
  uint8_t Selection[6];
  uint8_t Reserved51[17];
  uint8_t StripSize;
  uint8_t Reserved69[25];
  uint8_t DiskPorts;
  uint8_t Reserved95[7];
  uint8_t MemberPorts;  // of the volume that was opened last
  uint8_t Reserved103[3];
  uint8_t Volumes;
};

#pragma pack(pop)

static_assert(sizeof(RAID_STORE) == 107 && offsetof(RAID_STORE, UsablePorts) == 41);
static_assert(offsetof(RAID_STORE, StripSize) == 68 && offsetof(RAID_STORE, DiskPorts) == 94);
static_assert(offsetof(RAID_STORE, Selection) == 45 && offsetof(RAID_STORE, MemberPorts) == 102);

namespace raid_question {

inline constexpr uint16_t kCreateForm = 0x8009;
inline constexpr uint16_t kLevel = 0x800A;
inline constexpr uint16_t kStripSize = 0x8012;
inline constexpr uint16_t kCreate = 0x8124;

// Of the first port or volume; each further one adds kStep.
inline constexpr uint16_t kVolume = 0x8011;
inline constexpr uint16_t kDisk = 0x8019;
inline constexpr uint16_t kMember = 0x8021;
inline constexpr uint16_t kSelection = 0x8032;
inline constexpr uint16_t kStep = 0x100;

}  // namespace raid_question

// The driver rewrites these whenever a volume or a disk is opened.
namespace raid_string {

inline constexpr EFI_STRING_ID kVolumeName = 0xBA;
inline constexpr EFI_STRING_ID kVolumeLevel = 0xBD;
inline constexpr EFI_STRING_ID kVolumeSize = 0xC2;
inline constexpr EFI_STRING_ID kVolumeStatus = 0xC5;
inline constexpr EFI_STRING_ID kDiskPort = 0x113;
inline constexpr EFI_STRING_ID kDiskModel = 0x11A;
inline constexpr EFI_STRING_ID kDiskSize = 0x11D;
inline constexpr EFI_STRING_ID kDiskInterface = 0x126;  // "SATA" or "PCIe"

}  // namespace raid_string
