#include "update/flash/flashing.h"

#include "app/dialogs/message_box.h"
#include "app/entry/page_model.h"
#include "app/entry/update_capsule.h"
#include "engine/hii/hii_strings.h"
#include "platform/base/format.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"
#include "update/files/drive_list.h"
#include "update/flash/flash_page.h"

namespace {

constexpr uint64_t kResetDelay = 5 * kTimerSecond;

[[noreturn]] void FinishUpdate() {
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr uint8_t kAwaitingReset = 0x55;
  // Resets the machine if nobody answers the message. Nothing reads it, and it is never closed, as this never returns.
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
  const ScopedEvent reset = ScopedEvent::Timer(TimerRelative, kResetDelay, ColdResetTimerNotify);
  LockConsoleInput(true);
  RunMessageBox(u"", HiiText(Str::FlashSucceeded), kBoxOk);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) IoWrite8(kPostCodePort, kAwaitingReset);
}

// Returns only on failure, with the module's words for it.
std::u16string FlashAndReset(ByteSpan image) {
  std::u16string error;
  ShowFlashProgressPage();
  if (!EFI_ERROR(FlashBiosImage(image, ShowFlashProgress, error))) FinishUpdate();
  // Keys that were pressed meanwhile must not answer the message.
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  HideFlashProgress();
  return error;
}

// The message that turns the image down, or nothing when its module is ready to flash it.
std::optional<EFI_STRING_ID> LoadAndValidate(ByteSpan image) {
  const EFI_STATUS status = LoadFlashModuleFromImage(image);
  if (EFI_ERROR(status)) return status == kImageRefused ? Str::NotProperBios : Str::NotUefiBios;
  if (!ValidateFlashImage(image)) return Str::NotProperBios;
  return std::nullopt;
}

enum class Source { Drive, Internet };

void OfferImage(ByteSpan image, Source source) {
  const ScopeExit unload(UnloadFlashModule);
  if (const auto refusal = LoadAndValidate(image)) {
    MessageBoxByIds(Str::FlashTitle, *refusal);
    return;
  }
  const FlashImageInfo info = GetFlashImageInfo();
  ShowFlashFileInfo(info);
  std::u16string text = Format(HiiText(Str::BiosInformation), info.model, info.major, info.minor, info.date);
  if (source == Source::Internet) text = HiiText(Str::DownloadSucceeded) + u'\n' + text;
  if (MessageBoxIdText(Str::FlashQuestion, text, kBoxYesNo) != kChoiceYes) return;
  if (source == Source::Drive) ShowFlashedName(info);
  MessageBoxIdText(Str::FlashFailed, FlashAndReset(image));
}

// New firmware changes what the TPM measures, and a drive key that is sealed to the old values stays locked.
bool MayLockEncryptedDrives() {
  const BOARD_SETUP* live = GetCachedBoardSetup();
  const auto stored = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
  return live && live->TpmAbsent == 0 && stored && stored->TpmSupport == 1;
}

bool Agrees(EFI_STRING_ID title, EFI_STRING_ID question) {
  return MessageBoxByIds(title, question, kBoxYesNo) == kChoiceYes;
}

}  // namespace

void BiosFileCheck(std::u16string_view path) {
  if (MayLockEncryptedDrives() && !Agrees(Str::EncryptionNoticeTitle, Str::EncryptionNotice)) return;
  if (!Agrees(Str::FlashTitle, Str::ReadFileQuestion)) return;
  if (const Buffer image = ReadFileOnDrive(gDriveList, path)) return OfferImage(image, Source::Drive);
  MessageBoxByIds(Str::FlashTitle, Str::ReadingFailed);
}

void OfferDownloadedImage(ByteSpan image) { OfferImage(image, Source::Internet); }

void FlashFromCapsuleOnUpdateBoot() {
  if (!IsFlashUpdateBoot()) return;
  const ScopeExit unload(UnloadFlashModule);
  const ByteSpan capsule = FindFwUpdateCapsule();
  if (!capsule.empty() && !LoadAndValidate(capsule)) FlashAndReset(capsule);
  RunMessageBox(u"", HiiText(Str::CapsuleUpdateFailed), kBoxOk);
}
