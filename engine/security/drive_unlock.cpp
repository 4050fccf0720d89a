// Asks at power-on for the passwords of locked drives.
#include <algorithm>
#include <vector>

#include "engine/hii/hii_strings.h"
#include "engine/hii/string_columns.h"
#include "engine/hook_invokers.h"
#include "engine/power_on/video.h"
#include "engine/security/drive_security.h"
#include "engine/text_strings.h"
#include "engine/text_ui.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/status_code.h"
#include "platform/uefi/console.h"
#include "platform/uefi/password_events.h"
#include "resources/strings.h"

namespace {

constexpr size_t kUserTries = 3;
constexpr size_t kMasterTries = 5;

EFI_EVENT gReadyEvent;
void* gReadyRegistration;
EFI_HANDLE gDoneHandle;
bool gFirstPassDue = false;

// A question above the input line, and a hint below it.
class UnlockPrompt {
 public:
  enum class Result { Unlocked, Skipped, Wrong, NeedsPowerCycle };

  explicit UnlockPrompt(DRIVE_SECURITY_RECORD& drive) : drive_(drive) {
    for (EFI_STRING_ID text : {Str::EnterDriveUserPassword, Str::EnterDriveMasterPassword, Str::EscForMasterPassword,
                               Str::DriveNeedsPowerCycle, Str::DriveStaysLocked}) {
      width_ = std::max(width_, GetStringColumns(kOwnHiiHandle, text));
    }
    ClearScreenBuffer();
    DrawPasswordBox(drive.label, width_, &column_, &row_);
  }
  ~UnlockPrompt() { WipeMemory(typed_, sizeof(typed_)); }

  Result Ask(DrivePasswordKind kind) {
    const bool user = kind == DrivePasswordKind::User;
    for (size_t tries = user ? kUserTries : kMasterTries; tries > 0; --tries) {
      if (GetDriveStatus(drive_) & kSecurityAttemptsExhausted) return Result::NeedsPowerCycle;
      ShowPasswordMessage(width_, user ? Str::EnterDriveUserPassword : Str::EnterDriveMasterPassword, column_, row_ - 1,
                          false);
      ShowHint(user ? EFI_STRING_ID{Str::EscForMasterPassword} : kNoText);
      if (EFI_ERROR(ReadPasswordText(typed_, kDrivePasswordLength, column_, row_))) return Result::Skipped;
      // Setup gives the drive its passwords in capitals.
      StrToUpper(typed_);
      if (!EFI_ERROR(UnlockDrive({typed_, kDrivePasswordLength}, drive_, kind))) return Result::Unlocked;
      Tell(Str::InvalidPassword);
    }
    return Result::Wrong;
  }

  void Tell(EFI_STRING_ID message) const { ShowPasswordMessage(width_, message, column_, row_, true); }
  void ShowHint(EFI_STRING_ID hint) const { ShowPasswordMessage(width_, hint, column_, row_ + 1, false); }

  static constexpr EFI_STRING_ID kNoText = 0;

 private:
  DRIVE_SECURITY_RECORD& drive_;
  size_t width_ = kDrivePasswordLength;
  size_t column_ = 0;
  size_t row_ = 0;
  char16_t typed_[kDrivePasswordLength + 1] = {};
};

void AskForDrivePasswords(DRIVE_SECURITY_RECORD& drive) {
  using enum UnlockPrompt::Result;
  UnlockPrompt prompt(drive);
  UnlockPrompt::Result result = prompt.Ask(DrivePasswordKind::User);
  if ((result == Skipped || result == Wrong) && (GetDrivePasswordFlags(drive) & kDriveUserPasswordInstalled)) {
    result = prompt.Ask(DrivePasswordKind::Master);
  }
  if (result == Unlocked || result == Skipped) return;
  if (result == Wrong) ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kInvalidDrivePasswordCode);
  prompt.ShowHint(UnlockPrompt::kNoText);
  prompt.Tell(result == Wrong ? Str::DriveStaysLocked : Str::DriveNeedsPowerCycle);
}

void PromptDriveUnlock(DRIVE_SECURITY_RECORD& drive) {
  // A hot key that was pressed before the prompt still counts.
  HookCheckPostKeys();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  SignalProtocolEvent(kDrivePromptStartEvent);
  TextScreenBuffer* messages = SaveTextScreen();
  AskForDrivePasswords(drive);
  RestoreScreenBuffer(messages);
  SignalProtocolEvent(kDrivePromptEndEvent);
  ClearConsole(kWhiteOnBlack);
}

DRIVE_SECURITY_RECORD* NextDriveToPrompt() {
  for (size_t i = 0; DRIVE_SECURITY_RECORD* drive = GetDriveRecord(i); ++i) {
    if (drive->locked && !drive->prompted) return drive;
  }
  return nullptr;
}

void UnlockAllDrivesAtPost() {
  if (AreDrivesFrozen() || !NextDriveToPrompt()) return;
  const BltImage picture = SaveScreen();
  while (DRIVE_SECURITY_RECORD* drive = NextDriveToPrompt()) {
    drive->prompted = true;
    PromptDriveUnlock(*drive);
  }
  RestoreScreen(picture);
}

std::vector<EFI_HANDLE> NewlyReadyControllers() {
  std::vector<EFI_HANDLE> handles;
  EFI_HANDLE handle = nullptr;
  size_t size = sizeof(handle);
  while (!EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, gReadyRegistration, &size, &handle)))
    handles.push_back(handle);
  return std::exchange(gFirstPassDue, false) ? LocateHandles(kDriveSecurityReadyGuid) : handles;
}

void AnnounceDone() {
  if (gDoneHandle) {
    gBS->ReinstallProtocolInterface(gDoneHandle, &kDriveSecurityDoneGuid, nullptr, nullptr);
  } else {
    InstallProtocol<void>(gDoneHandle, nullptr, kDriveSecurityDoneGuid);
  }
}

void OnDriveSecurityReady(EFI_EVENT, void*) {
  const std::vector<EFI_HANDLE> controllers = NewlyReadyControllers();
  UnlockAllDrivesAtPost();
  StoreDriveSecurityVariable({.DriveCount = EnumerateSecuredDrives()});
  // The partitions of a drive that was locked could not be read so far.
  for (size_t i = 0; const DRIVE_SECURITY_RECORD* drive = GetDriveRecord(i); ++i) {
    gBS->ConnectController(drive->controller, nullptr, nullptr, true);
  }
  for (EFI_HANDLE controller : controllers) InstallProtocol<void>(controller, nullptr, kDrivePasswordsVerifiedGuid);
  AnnounceDone();
}

}  // namespace

uint8_t UnlockDrivesAtPost() {
  ScopedEvent event = ScopedEvent::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnDriveSecurityReady);
  if (gReadyEvent || !event ||
      EFI_ERROR(gBS->RegisterProtocolNotify(&kDriveSecurityReadyGuid, event.get(), &gReadyRegistration)))
    return 0;
  gReadyEvent = event.Release();
  gFirstPassDue = true;
  gBS->SignalEvent(gReadyEvent);
  return 0;
}
