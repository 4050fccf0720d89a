#include "update/internet/internet_update.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/progress_dialog.h"
#include "engine/hii/hii_strings.h"
#include "gui/event_loop.h"
#include "platform/base/guards.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/request_variables.h"
#include "resources/build_settings.h"
#include "resources/strings.h"
#include "update/flash/flash_page.h"
#include "update/flash/flashing.h"
#include "update/internet/internet_pages.h"

namespace {

// With the compatibility module on, the network card needs its UEFI driver and not its legacy ROM.
constexpr uint8_t kNetworkRomUefi = 6;
constexpr uint64_t kProgressPeriod = 100 * kTimerMillisecond;

UpdateOffer gOffer;
ScopedEvent gProgressTimer;

template <typename Record>
struct Store {
  Store(const char16_t* name, const EFI_GUID& vendor)
      : name(name), vendor(vendor), value(GetVariableAs<Record>(name, vendor, &attributes)) {}

  bool Write() const { return !EFI_ERROR(SetVariableData(name, vendor, attributes, BytesOf(*value))); }

  const char16_t* name;
  EFI_GUID vendor;
  uint32_t attributes = 0;
  std::optional<Record> value;
};

// Enabling it takes a reset, after which the flash utility opens by itself.
bool EnsureNetworkStackEnabled() {
  Store<NETWORK_STACK_SETUP> stack(kNetworkStackName, kNetworkStackGuid);
  Store<BOARD_SETUP> setup(kSetupVariableName, kSetupVariableGuid);
  const bool legacy_card =
      setup.value && setup.value->CsmState == kCsmOn && setup.value->CsmNetworkRom != kNetworkRomUefi;
  if (stack.value && stack.value->Enable == 1 && !legacy_card) return true;

  if (stack.value && setup.value) {
    if (MessageBoxByIds(Str::UpdateMethodTitle, Str::EnableNetworkQuestion, kBoxYesNo) != kChoiceYes) return false;
    stack.value->Enable = 1;
    setup.value->CsmNetworkRom = kNetworkRomUefi;
    if (stack.Write() && setup.Write()) {
      kEnterQvUpdate.Write(1, kVariableStoredBoot);
      gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
      HaltForever();
    }
  }
  MessageBoxByIds(Str::UpdateMethodTitle, Str::NetworkSettingsFailed);
  return false;
}

// A session that the concentrator has ended is never dialled again by itself: the login is gone with it, so the next
// try asks for it as a fresh one does, and starts with discovery.
bool LetEndedLinkGo() {
  if (!HasUpdateLinkEnded()) return false;
  StopUpdateLink();
  ShowInternetState(false);
  return true;
}

void StopUpdateConnection(EFI_STRING_ID title, EFI_STRING_ID text) {
  StopUpdateLink();
  ShowInternetState(false);
  ShowUpdateResult(title, text);
}

// A fetch that failed because the link ended is a failed connection, not a missing file.
void StopAfterFailedFetch() {
  if (HasUpdateLinkEnded()) return StopUpdateConnection(Str::ConnectionFailed, Str::CheckNetwork);
  StopUpdateConnection(Str::FileNotFound, Str::ServerConnectionFailed);
}

// The network's waits read no keys, so a key typed during one would answer what it ends on before that was seen.
void DropKeysTypedWhileWaiting() { CEventLoop::Instance().DropTypedKeys(); }

uint64_t RunningVersion() { return ParseUnsigned(std::string(kFirmwareMajor) + kFirmwareMinor).value_or(0); }

void FetchUpdateIndex() {
  std::optional<UpdateOffer> offer = FetchNewestUpdate(kBoardModel);
  DropKeysTypedWhileWaiting();
  if (!offer) return StopAfterFailedFetch();
  ShowInternetState(true);
  if (offer->version <= RunningVersion()) return ShowUpdateResult(Str::UpToDateTitle, Str::UpToDate);
  gOffer = std::move(*offer);
  ShowUpdateOffer(gOffer.name);
}

// The next period starts only when the drawing is done, so a slow screen cannot starve the download.
void DownloadProgressTick() {
  if (!gProgressTimer.IsSignaled()) return;
  UpdateProgressDialog(HiiText(Str::DownloadTitle), HiiText(Str::DownloadMessage), DownloadPercent().value_or(0));
  gBS->SetTimer(gProgressTimer.get(), TimerRelative, kProgressPeriod);
}

EFI_STATUS DownloadWithProgress(Buffer& image) {
  OpenProgressDialog(HiiText(Str::DownloadTitle), HiiText(Str::DownloadMessage));
  gProgressTimer = ScopedEvent::Timer(TimerRelative, kProgressPeriod);
  const EFI_STATUS status = DownloadUpdate(gOffer, image, DownloadProgressTick);
  gProgressTimer.Close();
  CloseProgressDialog();
  return status;
}

}  // namespace

void StartInternetUpdate() {
  if (!EnsureNetworkStackEnabled()) return;
  LetEndedLinkGo();
  ShowConnectionTypes();
  if (!IsUpdateOnline()) return;
  ShowUpdateBusy(Str::Connecting);
  FetchUpdateIndex();
}

void ConnectAndFetchIndex(const ConnectionRequest& request) {
  ShowUpdateBusy(Str::Connecting);
  const EFI_STATUS status = ConnectUpdateServer(request);
  DropKeysTypedWhileWaiting();
  if (EFI_ERROR(status)) return StopUpdateConnection(Str::ConnectionFailed, Str::CheckNetwork);
  FetchUpdateIndex();
}

void OnUpdateDownloadOk() {
  if (LetEndedLinkGo()) return ShowConnectionTypes();
  ShowUpdateBusy(Str::Downloading);
  Buffer image;
  const EFI_STATUS status = DownloadWithProgress(image);
  DropKeysTypedWhileWaiting();
  if (EFI_ERROR(status)) return StopAfterFailedFetch();
  CloseInternetUpdatePages();
  OfferDownloadedImage(image);
}
