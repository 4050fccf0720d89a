// The board's AHCI bus service: a controller's list of devices, and raw ATA commands to them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

// A circular list whose head is a link that belongs to no device.
struct AHCI_DEVICE_LINK {
  AHCI_DEVICE_LINK* Next;
  AHCI_DEVICE_LINK* Previous;
};

enum AtaCommand : uint8_t {
  kAtaReadSectors = 0x20,
  kAtaIdentifyDevice = 0xEC,
  kAtaSetFeatures = 0xEF,
  kAtaSecuritySetPassword = 0xF1,
  kAtaSecurityUnlock = 0xF2,
  kAtaSecurityErasePrepare = 0xF3,
  kAtaSecurityEraseUnit = 0xF4,
  kAtaSecurityFreezeLock = 0xF5,
  kAtaSecurityDisablePassword = 0xF6,
};

inline constexpr size_t kAtaSectorSize = 512;

// The data of the security commands that carry a password.
struct ATA_PASSWORD_BLOCK {
  static constexpr uint16_t kMaster = 1;

  uint16_t Control = 0;
  uint8_t Password[32] = {};
  uint8_t Reserved[478] = {};
};
static_assert(sizeof(ATA_PASSWORD_BLOCK) == kAtaSectorSize);

// For SET FEATURES: a Features value, and the SectorCount that names one SATA feature.
inline constexpr uint16_t kAtaDisableSataFeature = 0x90;
inline constexpr uint16_t kSataSettingsPreservation = 6;

#pragma pack(push, 1)
struct ATA_COMMAND_BLOCK {
  void* Buffer = nullptr;
  uint32_t ByteCount = 0;
  uint16_t Features = 0;
  uint16_t SectorCount = 0;
  uint8_t Lba[6] = {};
  uint8_t Device = 0;
  uint8_t Command = 0;
  uint8_t Reserved[25] = {};
};
#pragma pack(pop)
static_assert(sizeof(ATA_COMMAND_BLOCK) == 49 && offsetof(ATA_COMMAND_BLOCK, Command) == 23);

struct AHCI_DEVICE {
  static constexpr uint8_t kKindConfigured = 4;
  static constexpr uint32_t kTypeAta = 0;

  EFI_DEVICE_PATH_PROTOCOL* DevicePath;
  uint32_t Type;
  uint8_t Kind;
  uint8_t Port;
  uint8_t Reserved[21];
  uint8_t IdentifyData[512];
  uint8_t Reserved2[373];
  AHCI_DEVICE_LINK Link;

  uint16_t IdentifyWord(size_t word) const { return IdentifyData[2 * word] | IdentifyData[2 * word + 1] << 8; }
};
static_assert(offsetof(AHCI_DEVICE, IdentifyData) == 35 && offsetof(AHCI_DEVICE, Link) == 920);

enum class AtaDirection : uint8_t { In = 0, Out = 1 };

struct AHCI_BUS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B2FA4764-3B6E-43D3-91DF-87D15A3E5668");

  uint8_t Reserved[88];
  AHCI_DEVICE_LINK Devices;
  uint8_t Reserved2[64];
  EFI_STATUS (*ExecutePioDataCommand)(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* command, AtaDirection direction);
  EFI_STATUS (*ExecuteNonDataCommand)(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* command);

  template <class Visitor>
  void ForEachDevice(Visitor visit) {
    for (AHCI_DEVICE_LINK* link = Devices.Next; link && link != &Devices; link = link->Next) {
      visit(*reinterpret_cast<AHCI_DEVICE*>(reinterpret_cast<uint8_t*>(link) - offsetof(AHCI_DEVICE, Link)));
    }
  }
};
static_assert(offsetof(AHCI_BUS_PROTOCOL, Devices) == 88 && offsetof(AHCI_BUS_PROTOCOL, ExecuteNonDataCommand) == 176);
