// Drives with ATA security passwords: their records, unlocking at power-on, the password questions of setup, and the
// freeze before booting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/pool.h"
#include "platform/uefi/drive_security.h"

struct CONTROL_INFO;

// A password as the drive takes it. It wipes itself.
struct DrivePassword {
  DrivePassword() = default;
  explicit DrivePassword(std::u16string_view text);
  DrivePassword(const DrivePassword&) = default;
  DrivePassword& operator=(const DrivePassword&) = default;
  ~DrivePassword() { WipeMemory(bytes, sizeof(bytes)); }

  uint8_t bytes[kDrivePasswordLength + 1] = {};
};

struct DRIVE_SECURITY_RECORD {
  DRIVE_SECURITY_PROTOCOL* protocol = nullptr;
  EFI_HANDLE controller = nullptr;
  EFI_HII_HANDLE package = nullptr;
  EFI_STRING_ID name = 0;
  EFI_STRING_ID label = 0;
  bool locked = false;
  bool user_unlocked = false;
  bool prompted = false;
  DrivePassword password;  // what unlocked it, kept until the freeze because disabling a password needs it
};

// The IDESecDev variable, through which the forms see the selected drive.
struct DriveSecurityVariable {
  static constexpr EFI_GUID kGuid = Guid("3DD0DE67-02D7-4129-914A-9F377CC34B0D");
  static constexpr char16_t kName[] = u"IDESecDev";

  uint16_t DriveCount = 0;
  uint16_t Supported = 0;
  uint16_t Enabled = 0;
  uint16_t Locked = 0;
  uint16_t Frozen = 0;
  uint16_t MasterPasswordInstalled = 0;
  uint16_t UserPasswordInstalled = 0;
  uint16_t MasterPasswordUsable = 0;  // 0 only when the master password unlocked the drive
  uint16_t MasterPasswordShown = 0;   // the board shows that question, and there is a user password
  // The storage of the two password questions. It stays zero: passwords go to the drive.
  char16_t UserPassword[kDrivePasswordLength] = {};
  char16_t MasterPassword[kDrivePasswordLength] = {};
};
static_assert(sizeof(DriveSecurityVariable) == 146 && offsetof(DriveSecurityVariable, UserPassword) == 18);

void StoreDriveSecurityVariable(const DriveSecurityVariable& record);

// The records are rebuilt only when the set of drives has changed; pointers to them last until then.
uint16_t EnumerateSecuredDrives();
DRIVE_SECURITY_RECORD* GetDriveRecord(size_t index);

// Selects a drive and fills in its state; the count stays as it is.
void ReadHddSecurityStatus(DriveSecurityVariable& record, uint16_t index);
// Selects a drive, stores its state and returns its label (0 without such a drive).
EFI_STRING_ID WriteIdeSecDevVar(uint16_t index);
// Selects a drive and puts its state into the cached variable.
void SelectSecuredDrive(uint16_t index);
// Refreshes the cached variable for the selected drive.
void UpdateHddSecurityVar();

// Whether the question's password is installed on the selected drive and, with `apply`, whether `text` unlocks it.
EFI_STATUS RequestHddPasswordChange(const CONTROL_INFO& control, std::u16string_view text, bool apply);
// Sets, or with an empty text clears, the selected drive's password. EFI_UNSUPPORTED means that the question is no
// drive password: only then may the caller store the text.
EFI_STATUS SetHddPasswordFromControl(const CONTROL_INFO& control, std::u16string_view text);

EFI_STATUS UnlockDrive(std::u16string_view text, DRIVE_SECURITY_RECORD& drive, DrivePasswordKind kind);
bool SetDrivePassword(size_t index, std::u16string_view text, DrivePasswordKind kind);

// Acts once per boot. The kept passwords are wiped on every call.
void FreezeSecuredDrives();
bool AreDrivesFrozen();

// The drive's DriveSecurityStatus bits and DrivePasswordFlags now; 0 when it does not answer.
uint16_t GetDriveStatus(const DRIVE_SECURITY_RECORD& drive);
uint32_t GetDrivePasswordFlags(const DRIVE_SECURITY_RECORD& drive);

// Handler of HOOK_CHECK_POST_PASSWORD: asks for the passwords of locked drives, now and whenever more appear.
uint8_t UnlockDrivesAtPost();
// Handler of HOOK_BEFORE_RESET: lets the reset lock the unlocked drives again.
void SetDriveFeaturesBeforeReset();
