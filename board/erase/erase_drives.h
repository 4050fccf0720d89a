// The solid-state drives that secure erase can work on, and the erasing itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uefi/types.h"

enum class SecureEraseResult : uint8_t {
  Success = 0,
  Frozen = 1,
  PasswordNotSet = 2,
  IdentifyFailed = 4,
  EraseFailed = 5,
  PrepareFailed = 6,
  Unsupported = 7,  // also when the drive refuses the erase command
};

enum class EraseDriveStatus : uint8_t { NotSupported, Frozen, Locked, Ready };

// One drive, or one namespace of an NVM Express drive.
class EraseDriveRecord {
 public:
  virtual ~EraseDriveRecord() = default;

  // Blocks until the drive has finished, which may take minutes. A failure leaves no password of ours on the drive.
  virtual SecureEraseResult EraseDrive() = 0;

  uint32_t EstimatedSeconds() const {
    constexpr uint32_t kSecondsPerUnit = 120, kWithoutEstimate = 480;
    const uint8_t units = erase_time & 0xFF;
    return units ? units * kSecondsPerUnit : kWithoutEstimate;
  }

  std::u16string port;
  std::u16string name;
  std::u16string capacity;
  EraseDriveStatus status = EraseDriveStatus::NotSupported;
  uint16_t erase_time = 0;  // as an ATA drive states it
};

using EraseDriveList = std::vector<std::unique_ptr<EraseDriveRecord>>;

// Each appends what it finds. An NVM Express drive that does not answer ends the search; the drives before it stay.
EFI_STATUS EnumerateNvmeDrives(EraseDriveList& drives);
void EnumerateSataDrives(EraseDriveList& drives);

inline EFI_STATUS EnumerateEraseDrives(EraseDriveList& drives) {
  const EFI_STATUS status = EnumerateNvmeDrives(drives);
  if (!EFI_ERROR(status)) EnumerateSataDrives(drives);
  return status;
}
