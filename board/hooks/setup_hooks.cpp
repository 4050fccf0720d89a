#include "board/hooks/setup_hooks.h"

#include "board/service/setup_service.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"

namespace {

struct {
  uint8_t entry_state = kCsmOn;
  bool forced_on = false;
  ScopedEvent save_watch;
} gCsm;

void ChooseCsmAutomatically(BOARD_SETUP& setup, bool secure_boot) {
  constexpr uint8_t kUefiAndLegacy = 0, kUefiFirst = 2, kLegacyOnly = 5;
  setup.CsmState = secure_boot && !gCsm.forced_on ? kCsmOff : kCsmOn;
  setup.CsmBootFilter = kUefiAndLegacy;
  setup.CsmNetworkRom = setup.CsmStorageRom = setup.CsmOtherRom = kLegacyOnly;
  setup.CsmVideoRom = kUefiFirst;
}

// Runs before any variable is written, so what it changes is saved with the rest.
void OnSetupSavedSyncCsm(EFI_EVENT, void*) {
  gCsm.save_watch.Close();
  BOARD_SETUP* setup = CachedBoardSetup();
  const auto* secure_boot = GetVariableBufferAs<SECURE_BOOT_SETUP>(kSecureBootSetupName, kMainFormSetGuid);
  if (!setup || !secure_boot) return;
  setup->CsmState = setup->CsmChoice;
  if (setup->CsmChoice == kCsmAuto) ChooseCsmAutomatically(*setup, secure_boot->Enable == 1);

  // The default orders were made without the legacy devices.
  if (gCsm.entry_state != kCsmOff || setup->CsmState != kCsmOn) return;
  DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
  DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
}

struct TpmField {
  size_t setup_offset;
  uint8_t TPM_DEVICE_PROTOCOL::*source;
};

constexpr TpmField kTpmStateFields[] = {
    {offsetof(BOARD_SETUP, Tpm20Device), &TPM_DEVICE_PROTOCOL::Tpm20Device},
    {offsetof(BOARD_SETUP, TpmEnable), &TPM_DEVICE_PROTOCOL::TpmEnable},
    {offsetof(BOARD_SETUP, TpmOperation), &TPM_DEVICE_PROTOCOL::TpmOperation},
    {offsetof(BOARD_SETUP, TpmHardware), &TPM_DEVICE_PROTOCOL::TpmHardware},
    {offsetof(BOARD_SETUP, TpmEnabledState), &TPM_DEVICE_PROTOCOL::TpmEnabledState},
    {offsetof(BOARD_SETUP, TpmActiveState), &TPM_DEVICE_PROTOCOL::TpmActiveState},
    {offsetof(BOARD_SETUP, TpmOwnedState), &TPM_DEVICE_PROTOCOL::TpmOwnedState},
    {offsetof(BOARD_SETUP, TpmError), &TPM_DEVICE_PROTOCOL::TpmError},
    {offsetof(BOARD_SETUP, TpmSuppressed), &TPM_DEVICE_PROTOCOL::TpmSuppressed},
    {offsetof(BOARD_SETUP, SecurityDeviceSupport), &TPM_DEVICE_PROTOCOL::SecurityDeviceSupport},
};

constexpr size_t kPcrBanks = sizeof(BOARD_SETUP::PcrBankActive);

void WriteSetupByte(size_t offset, uint8_t value) { CacheWriteValue(VARIABLE_ID_SETUP, offset, sizeof(value), &value); }

void WriteBanks(size_t offset, uint32_t mask, size_t banks) {
  for (size_t bank = 0; bank < banks; ++bank) WriteSetupByte(offset + bank, mask & 1 << bank);
}

}  // namespace

void SetupEntryBoardHook() {
  if (const auto* service = LocateProtocol<OS_BOOT_FOLDER_PROTOCOL>()) service->BeforeSetup();
}

void InitCsmPolicyHook() {
  DeleteVariable(u"VgaNotFoundFlag", kSetupVariableGuid);
  const auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
  gCsm.entry_state = setup ? setup->CsmState : kCsmOn;
  gCsm.forced_on = GetVariableAs<uint8_t>(u"ForceCsmEnable", kSetupVariableGuid).has_value();
  gCsm.save_watch = ScopedEvent(WatchProtocol(ENGINE_EVENT_BEFORE_SAVE, OnSetupSavedSyncCsm));
}

void SyncTpmSetupFields() {
  const BOARD_SETUP* setup = CachedBoardSetup();
  const auto* device = LocateProtocol<TPM_DEVICE_PROTOCOL>();
  if (!setup || !device) return;
  const bool absent = setup->DiscreteTpm && MmioRead8(kTpmAccessRegister) == 0xFF;
  const PCR_BITMAP bitmap = GetVariableAs<PCR_BITMAP>(kPcrBitmapName, kPcrBitmapGuid).value_or(PCR_BITMAP());

  for (const TpmField& field : kTpmStateFields) WriteSetupByte(field.setup_offset, device->*field.source);
  WriteSetupByte(offsetof(BOARD_SETUP, TpmAbsent), absent);
  WriteBanks(offsetof(BOARD_SETUP, PcrBankSupported), bitmap.SupportedBanks, kPcrBanks);
  WriteSetupByte(offsetof(BOARD_SETUP, TpmInterface), device->TpmInterface);
  // Unlike all the others, the last active bank is stored as 0 or 1.
  constexpr size_t kLastBank = kPcrBanks - 1;
  WriteBanks(offsetof(BOARD_SETUP, PcrBankActive), device->ActivePcrBanks, kLastBank);
  WriteSetupByte(offsetof(BOARD_SETUP, PcrBankActive) + kLastBank, device->ActivePcrBanks >> kLastBank & 1);
}

void IncrementSetUpdateCount() {
  const uint32_t saves = GetVariableAs<uint32_t>(kSaveCountName, kSaveCountGuid).value_or(0) + 1;
  SetVariableData(kSaveCountName, kSaveCountGuid, kVariableStoredRuntime, BytesOf(saves));
}

void ClearExtendedCmosBitHook() {
  constexpr uint16_t kIndexPort = 0x72, kDataPort = 0x73;
  constexpr uint8_t kFlagsByte = 0x84, kFlag = 0x02;
  IoWrite8(kIndexPort, kFlagsByte);
  IoWrite8(kDataPort, IoRead8(kDataPort) & ~kFlag);
}
