// The firmware's drive-security driver: one protocol instance for each drive that has the ATA security feature set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// The bits of IDENTIFY DEVICE word 128.
enum DriveSecurityStatus : uint16_t {
  kSecuritySupported = 0x01,
  kSecurityEnabled = 0x02,
  kSecurityLocked = 0x04,
  kSecurityFrozen = 0x08,
  kSecurityAttemptsExhausted = 0x10,
};

enum DrivePasswordFlags : uint32_t { kDriveUserPasswordInstalled = 1 << 16, kDriveMasterPasswordInstalled = 1 << 17 };

enum class DrivePasswordKind : uint16_t { User = 0, Master = 1 };

enum class DriveBusKind : uint32_t { Ata = 0, Ahci = 1, Nvme = 2 };

// Passwords travel as this many ASCII bytes, zero-filled, and a terminator.
inline constexpr size_t kDrivePasswordLength = 32;

struct DRIVE_SECURITY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F4F63529-281E-4040-A313-C1D6766384BE");

  EFI_STATUS (*GetStatus)(DRIVE_SECURITY_PROTOCOL* self, uint16_t* status);
  EFI_STATUS(*SetPassword)
  (DRIVE_SECURITY_PROTOCOL* self, DrivePasswordKind kind, const uint8_t* password, uint16_t revision);
  EFI_STATUS (*Unlock)(DRIVE_SECURITY_PROTOCOL* self, DrivePasswordKind kind, const uint8_t* password);
  EFI_STATUS (*DisablePassword)(DRIVE_SECURITY_PROTOCOL* self, DrivePasswordKind kind, const uint8_t* password);
  EFI_STATUS (*FreezeLock)(DRIVE_SECURITY_PROTOCOL* self);
  void* Reserved;
  EFI_STATUS (*GetPasswordFlags)(DRIVE_SECURITY_PROTOCOL* self, uint32_t* flags);
  DriveBusKind BusKind;
  // The drive's 512 bytes of IDENTIFY DEVICE data; for NVMe, its Identify Controller data.
  const uint8_t* IdentifyData;
};

// Installed without an interface on a controller whose drives all have their DRIVE_SECURITY_PROTOCOL.
inline constexpr EFI_GUID kDriveSecurityReadyGuid = Guid("AD77AE29-4C20-4FDD-8504-8176619B676A");
// The engine's answers: on that controller once its drives were dealt with, and on a handle of its own after each pass.
inline constexpr EFI_GUID kDrivePasswordsVerifiedGuid = Guid("1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376");
inline constexpr EFI_GUID kDriveSecurityDoneGuid = Guid("6DE538E4-E391-4881-806C-C8F966FBEE35");
