// Finding the drives that have ATA security, unlocking and freezing them.
#include <algorithm>
#include <vector>

#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hii/languages.h"
#include "engine/security/drive_security.h"
#include "platform/base/drive_identity.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_info.h"
#include "resources/strings.h"

namespace {

constexpr size_t kLongestLabel = 60;

std::vector<DRIVE_SECURITY_RECORD> gDrives;
std::vector<EFI_HANDLE> gKnownHandles;  // also those that gave no record
bool gFrozen = false;

std::u16string ModelOf(const DRIVE_SECURITY_PROTOCOL& drive) {
  if (!drive.IdentifyData) return {};
  const ByteSpan identify(drive.IdentifyData, kAtaSectorSize);
  return Widen(drive.BusKind == DriveBusKind::Nvme ? NvmeModel(identify) : AtaModel(identify));
}

// None for an AHCI drive that cannot name its port.
std::optional<std::u16string> LabelOf(EFI_HANDLE handle, const DRIVE_SECURITY_PROTOCOL& drive, size_t index) {
  if (drive.BusKind == DriveBusKind::Nvme) return ModelOf(drive);
  if (drive.BusKind != DriveBusKind::Ahci)
    return Format(u"%s%d:%s", HiiText(Str::DriveLabelPrefix), index, ModelOf(drive));
  auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  if (!disk) return std::nullopt;
  uint32_t port = 0, multiplier_port = 0;
  disk->WhichIde(disk, &port, &multiplier_port);
  return Format(u"%s%d:%s", u"P", port, ModelOf(drive));
}

// In every language of the package, because the list of platform languages may be shorter or not yet built.
EFI_STRING_ID NewDriveString(std::u16string_view text) {
  const std::string languages = HiiGetSupportedLanguages(kOwnHiiHandle);
  EFI_STRING_ID id = kNewStringId;
  for (std::string_view language : SplitLanguageList(languages)) {
    const EFI_STRING_ID stored = HiiSetStringForLanguage(kOwnHiiHandle, id, Widen(language), text);
    if (stored != kInvalidStringId) id = stored;
  }
  return id == kNewStringId ? HiiNewStringAllLanguages(kOwnHiiHandle, text) : id;
}

std::optional<DRIVE_SECURITY_RECORD> RecordFor(EFI_HANDLE handle, size_t index) {
  for (const DRIVE_SECURITY_RECORD& known : gDrives) {
    if (known.controller == handle) return known;
  }
  auto* drive = HandleProtocol<DRIVE_SECURITY_PROTOCOL>(handle);
  if (!drive || !HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return std::nullopt;
  const auto label = LabelOf(handle, *drive, index);
  uint16_t status = 0;
  if (!label || EFI_ERROR(drive->GetStatus(drive, &status))) return std::nullopt;
  return DRIVE_SECURITY_RECORD{.protocol = drive,
                               .controller = handle,
                               .package = gEngineHiiHandle,
                               .name = NewDriveString(ModelOf(*drive)),
                               .label = NewDriveString(label->substr(0, kLongestLabel)),
                               .locked = (status & kSecurityLocked) != 0};
}

}  // namespace

DrivePassword::DrivePassword(std::u16string_view text) {
  std::copy_n(text.begin(), std::min({text.find(u'\0'), text.size(), kDrivePasswordLength}), bytes);
}

uint16_t EnumerateSecuredDrives() {
  std::vector<EFI_HANDLE> handles = LocateHandles<DRIVE_SECURITY_PROTOCOL>();
  if (std::is_permutation(handles.begin(), handles.end(), gKnownHandles.begin(), gKnownHandles.end()))
    return gDrives.size();
  std::vector<DRIVE_SECURITY_RECORD> drives;
  for (EFI_HANDLE handle : handles) {
    if (const auto record = RecordFor(handle, drives.size())) drives.push_back(*record);
  }
  gDrives = std::move(drives);
  gKnownHandles = std::move(handles);
  return gDrives.size();
}

// Always through an enumeration, so that no caller gets the protocol of a drive that has gone.
DRIVE_SECURITY_RECORD* GetDriveRecord(size_t index) {
  return index < EnumerateSecuredDrives() ? &gDrives[index] : nullptr;
}

uint16_t GetDriveStatus(const DRIVE_SECURITY_RECORD& drive) {
  uint16_t status = 0;
  return EFI_ERROR(drive.protocol->GetStatus(drive.protocol, &status)) ? 0 : status;
}

uint32_t GetDrivePasswordFlags(const DRIVE_SECURITY_RECORD& drive) {
  uint32_t flags = 0;
  return EFI_ERROR(drive.protocol->GetPasswordFlags(drive.protocol, &flags)) ? 0 : flags;
}

EFI_STATUS UnlockDrive(std::u16string_view text, DRIVE_SECURITY_RECORD& drive, DrivePasswordKind kind) {
  const DrivePassword password(text);
  if (EFI_ERROR(drive.protocol->Unlock(drive.protocol, kind, password.bytes))) return EFI_ACCESS_DENIED;
  drive.password = password;
  drive.locked = false;
  if (kind == DrivePasswordKind::User) drive.user_unlocked = true;
  return EFI_SUCCESS;
}

void FreezeSecuredDrives() {
  for (DRIVE_SECURITY_RECORD& drive : gDrives) WipeMemory(drive.password.bytes, sizeof(drive.password.bytes));
  if (gFrozen) return;
  for (EFI_HANDLE handle : LocateHandles<DRIVE_SECURITY_PROTOCOL>()) {
    auto* drive = HandleProtocol<DRIVE_SECURITY_PROTOCOL>(handle);
    if (drive && !EFI_ERROR(drive->FreezeLock(drive))) gFrozen = true;
  }
}

bool AreDrivesFrozen() { return gFrozen; }
