#include "board/hooks/power_on_hooks.h"

#include <algorithm>
#include <string>

#include "engine/firmware_files.h"
#include "engine/power_on/logo.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_services.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/console.h"

namespace {

ScopedEvent gConInWatch;
bool gConInAnnounced = false;

bool IsPromptUnwanted() {
  const auto items = GetVariableAs<BOARD_ITEM_CONTROL>(kBoardItemControlName, kBoardItemControlGuid);
  return items && !items->ShowSetupPrompt;
}

void OnConInInstalled(EFI_EVENT, void*) {
  if (gConInAnnounced) return;
  if (gST->ConIn) {
    gConInAnnounced = true;
    SignalEventGroup(kConInReadyGroup);
  } else if (!gConInWatch) {
    gConInWatch = ScopedEvent(WatchProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, OnConInInstalled));
  }
}

}  // namespace

void BlankPostPromptHook() {
  constexpr size_t kBlanks = 50;
  if (!IsPromptUnwanted() || GetScreenResolution() == ScreenSize() || IsUhdScreen()) return;
  DrawPromptText(std::u16string(kBlanks, u' ').c_str());
}

void BlankPostPromptPictureHook() {
  constexpr size_t kBmpHeadersSize = 54;
  Buffer file;
  if (!IsUhdScreen() || !IsPromptUnwanted() || EFI_ERROR(ReadFvFileByGuid(kUhdPromptFile, &file))) return;
  if (file.size() < kBmpHeadersSize) return;
  std::fill(file.begin() + kBmpHeadersSize, file.end(), 0);
  DrawPromptPicture(file);
}

void ResetOnRequestHook() {
  auto* request = LocateProtocol<RESET_REQUEST_PROTOCOL>();
  if (!request || !std::exchange(request->Requested, 0)) return;
  gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->ResetType), EFI_SUCCESS, 0, nullptr);
  HaltForever();
}

void SignalConInReadyGroup() {
  if (gST->ConIn) {
    SignalEventGroup(kConInReadyGroup);
  } else {
    OnConInInstalled(nullptr, nullptr);
  }
}

void PostHotKeyBoardHook() {
  if (auto* keys = LocateProtocol<BOARD_POST_KEY_PROTOCOL>()) keys->Poll(keys, 0);
}
