// Drive passwords in setup: the selected drive's state for the forms, and changing its passwords.
#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "engine/security/drive_security.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_ui.h"
#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/board_stores.h"
#include "resources/strings.h"

namespace {

uint16_t gSelectedDrive = 0;

std::optional<DriveSecurityVariable> CachedState() {
  return ReadAt<DriveSecurityVariable>(CacheCopyVariable(VARIABLE_ID_HDD_SECURITY), 0);
}

DrivePasswordKind KindOf(const CONTROL_INFO& control) {
  const bool user = GetIfrVarOffset(control) == offsetof(DriveSecurityVariable, UserPassword);
  return user ? DrivePasswordKind::User : DrivePasswordKind::Master;
}

bool BoardOffersMasterPassword() {
  const auto items = GetVariableAs<BOARD_ITEM_CONTROL>(kBoardItemControlName, kBoardItemControlGuid);
  return items && items->DriveMasterPassword == 1;
}

// While a drive preserves its software settings, it stays unlocked through a reset.
bool StaysUnlockedThroughReset(const AHCI_DEVICE& device) {
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr size_t kSataFeaturesWord = 78;
  constexpr size_t kSecurityStatusWord = 128;
  constexpr uint16_t kNotSata = 0xFFFF;
  constexpr uint16_t kPreservesSettings = 0x40;
  return device.IdentifyWord(kSataCapabilitiesWord) != kNotSata &&
         (device.IdentifyWord(kSataFeaturesWord) & kPreservesSettings) &&
         (device.IdentifyWord(kSecurityStatusWord) & (kSecurityEnabled | kSecurityLocked)) == kSecurityEnabled;
}

}  // namespace

void ReadHddSecurityStatus(DriveSecurityVariable& record, uint16_t index) {
  gSelectedDrive = index;
  const DRIVE_SECURITY_RECORD* drive = GetDriveRecord(index);
  if (!drive) return;
  const uint16_t status = GetDriveStatus(*drive);
  const uint32_t flags = GetDrivePasswordFlags(*drive);
  record.Supported = (status & kSecuritySupported) != 0;
  record.Enabled = (status & kSecurityEnabled) != 0;
  record.Locked = (status & kSecurityLocked) != 0;
  record.Frozen = (status & kSecurityFrozen) != 0;
  record.MasterPasswordInstalled = (flags & kDriveMasterPasswordInstalled) != 0;
  record.UserPasswordInstalled = (flags & kDriveUserPasswordInstalled) != 0;
  record.MasterPasswordUsable = record.Locked || drive->user_unlocked || !record.MasterPasswordInstalled;
  record.MasterPasswordShown = record.UserPasswordInstalled && BoardOffersMasterPassword();
}

EFI_STRING_ID WriteIdeSecDevVar(uint16_t index) {
  using Variable = DriveSecurityVariable;
  Variable record =
      GetVariableAs<Variable>(Variable::kName, Variable::kGuid).value_or(Variable{EnumerateSecuredDrives()});
  ReadHddSecurityStatus(record, index);
  StoreDriveSecurityVariable(record);
  const DRIVE_SECURITY_RECORD* drive = GetDriveRecord(index);
  return drive ? drive->label : 0;
}

void StoreDriveSecurityVariable(const DriveSecurityVariable& record) {
  SetVariableData(DriveSecurityVariable::kName, DriveSecurityVariable::kGuid, kVariableBoot, BytesOf(record));
}

void SelectSecuredDrive(uint16_t index) {
  auto record = CachedState();
  if (!record) return;
  ReadHddSecurityStatus(*record, index);
  CacheWriteValue(VARIABLE_ID_HDD_SECURITY, 0, sizeof(*record), &*record);
}

void UpdateHddSecurityVar() {
  SelectSecuredDrive(gSelectedDrive);
  if (gTextApplication) gTextApplication->redraw = true;
}

EFI_STATUS RequestHddPasswordChange(const CONTROL_INFO& control, std::u16string_view text, bool apply) {
  const auto state = CachedState();
  if (!state) return EFI_NOT_FOUND;
  const DrivePasswordKind kind = KindOf(control);
  if (!state->Enabled || (kind == DrivePasswordKind::Master && !state->UserPasswordInstalled)) return EFI_UNSUPPORTED;
  if (!apply) return EFI_SUCCESS;
  DRIVE_SECURITY_RECORD* drive = GetDriveRecord(gSelectedDrive);
  return drive && !EFI_ERROR(UnlockDrive(text, *drive, kind)) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS SetHddPasswordFromControl(const CONTROL_INFO& control, std::u16string_view text) {
  if (control.VariableId != VARIABLE_ID_HDD_SECURITY) return EFI_UNSUPPORTED;
  return SetDrivePassword(gSelectedDrive, text, KindOf(control)) ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

bool SetDrivePassword(size_t index, std::u16string_view text, DrivePasswordKind kind) {
  const DRIVE_SECURITY_RECORD* drive = GetDriveRecord(index);
  if (!drive) {
    ShowTextMessageBox(HiiText(Str::Error).c_str(), HiiText(Str::DrivePasswordUnsupported).c_str(), kBoxOk, nullptr);
    return false;
  }
  if (drive->locked) return false;
  DRIVE_SECURITY_PROTOCOL* protocol = drive->protocol;
  const DrivePassword password(text);
  if (password.bytes[0]) return !EFI_ERROR(protocol->SetPassword(protocol, kind, password.bytes, 0));
  return !EFI_ERROR(protocol->DisablePassword(protocol, kind, drive->password.bytes));
}

void SetDriveFeaturesBeforeReset() {
  for (EFI_HANDLE handle : LocateHandles<AHCI_BUS_PROTOCOL>()) {
    auto* bus = HandleProtocol<AHCI_BUS_PROTOCOL>(handle);
    if (!bus) continue;
    bus->ForEachDevice([bus](AHCI_DEVICE& device) {
      ATA_COMMAND_BLOCK command{
          .Features = kAtaDisableSataFeature, .SectorCount = kSataSettingsPreservation, .Command = kAtaSetFeatures};
      if (StaysUnlockedThroughReset(device)) bus->ExecuteNonDataCommand(&device, &command);
    });
  }
}
