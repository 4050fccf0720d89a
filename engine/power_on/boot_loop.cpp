#include "engine/power_on/boot_loop.h"

#include <algorithm>

#include "engine/boot/launch.h"
#include "engine/boot/legacy_order.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hook_invokers.h"
#include "engine/hooks.h"
#include "engine/power_on/boot_flow.h"
#include "engine/power_on/hot_keys.h"
#include "engine/power_on/post_and_boot.h"
#include "engine/power_on/video.h"
#include "engine/security/passwords.h"
#include "engine/settings/defaults.h"
#include "engine/setup_ui.h"
#include "engine/startup.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/variable.h"
#include "resources/strings.h"

namespace {

bool IsBootOnce() { return gPendingBootFlow == BOOT_FLOW_BOOT_ONCE; }

void ResetKeyboard() {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

void ReportNothingToBoot() {
  SwitchConsoleToText();
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, HiiText(Str::NoOptionToBoot).c_str());
  size_t index = 0;
  if (gST->ConIn) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
  HookCheckPostKeys();
  // The poll leaves the key alone while a request stands, and it would end the next wait too.
  ResetKeyboard();
}

void CreateVariablesOnFirstBoot() {
  const SecretBuffer stored(CacheOrNvramReadVariable(VARIABLE_ID_ZEPLVX_SETUP));
  if (stored.size() < sizeof(PasswordVariable)) EngineExitCleanup(InitVariablesToDefaults());
}

std::optional<uint16_t> TakeBootNext() {
  const Buffer next = GetVariableData(u"BootNext", kGlobalVariableGuid);
  if (next.size() != sizeof(uint16_t)) return std::nullopt;
  DeleteVariable(u"BootNext", kGlobalVariableGuid);
  return *next.As<uint16_t>();
}

bool IsActiveOption(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option && option->IsActive();
}

// Disabled options are kept at the end of the order, so the first of them ends it.
std::vector<uint16_t> ReadActiveBootOrder() {
  std::vector<uint16_t> order = kBootOptions.ReadStoredOrder();
  order.erase(std::find_if_not(order.begin(), order.end(), IsActiveOption), order.end());
  return order;
}

bool IsWorthTrying(uint16_t number) {
  if (!IsActiveOption(number)) return false;
  const BOOT_OPTION& option = *FindBootOption(number);
  if (!option.IsLegacy()) return true;
  const auto group = LEGACY_DEV_ORDER_GROUP::At(ReadStoredLegacyDevOrder(), option.LegacyGroupOffset);
  return group && !group->Entries.empty() && !LEGACY_DEV_ORDER_GROUP::IsDisabled(group->Entries[0]);
}

// One round of boot attempts.
class BootPass {
 public:
  explicit BootPass(EFI_STATUS result) : result_(result) {}

  // False when the boot manager is to get control back.
  bool Run() {
    CreateVariablesOnFirstBoot();
    gPostState = POST_STATE_BOOT;
    CallHook(HOOK_BEFORE_BOOT);
    if (const auto next = TakeBootNext()) {
      if (IsBootOnce()) return false;
      BootOptionByNumber(*next);
    }
    return TryBootOrder(ReadActiveBootOrder());
  }

  EFI_STATUS result() const { return result_; }
  // Something was tried, or the user has been told that there is nothing to try.
  bool did_something() const { return attempted_ || reported_; }

 private:
  bool TryBootOrder(std::span<const uint16_t> order) {
    if (!gEnterSetupRequested) CancelPostKeyTimer();
    // A flow that reports "nothing booted" keeps trying until a key asks for setup.
    do {
      if (!TryEach(order)) return false;
      if (RunBootFlowAfterBoot() != EFI_NOT_STARTED) return TryLastResort();
      if (attempted_) {
        HookCheckPostKeys();
      } else {
        ReportNothingToBoot();
        reported_ = true;
        gPendingBootFlow = BOOT_FLOW_NORMAL;
      }
    } while (!gEnterSetupRequested);
    return true;
  }

  bool TryEach(std::span<const uint16_t> order) {
    for (; !order.empty(); order = order.subspan(1)) {
      if (!IsWorthTrying(order.front())) continue;
      result_ = BootOptionByNumber(order.front(), order);
      if (std::exchange(attempted_, true)) continue;
      SignalProtocolEvent(kEventAfterFirstBootAttempt);
      if (IsBootOnce()) return false;
    }
    return true;
  }

  // Setup is the last resort, but the user password does not open it.
  bool TryLastResort() {
    if (gAccessLevel != AccessLevel::User) {
      gEnterSetupRequested = true;
    } else if (!EFI_ERROR(GetLegacyBiosProtocol())) {
      gLegacyBios->LegacyBoot(gLegacyBios, nullptr, 0, nullptr);
      attempted_ = true;
    }
    return true;
  }

  EFI_STATUS result_;
  bool attempted_ = false;
  bool reported_ = false;
};

}  // namespace

std::optional<EFI_STATUS> EnterSetupIfRequested() {
  if (gAccessLevel == AccessLevel::User) gEnterSetupRequested = false;
  if (!gEnterSetupRequested) return std::nullopt;

  const ScopedValue no_messages(gPostMessagesAllowed, false);
  const ScopedValue running(gSetupGuiRunning, true);
  if (gPostState != POST_STATE_BOOT_MENU) gPostState = POST_STATE_SETUP;
  ResetKeyboard();
  const EFI_STATUS status = EnterSetupGui();
  SignalProtocolEvent(kEventSetupReturned);
  return status;
}

EFI_STATUS RunSetupAndBootLoop() {
  for (;;) {
    const auto setup_result = EnterSetupIfRequested();
    BootPass pass(setup_result.value_or(EFI_SUCCESS));
    if (gBootFlowBlocked) {
      gEnterSetupRequested = true;
    } else if (!pass.Run()) {
      return pass.result();
    }
    // With neither setup nor a boot attempt to slow it down, this loop would look like a dead machine.
    const bool no_setup = gAccessLevel == AccessLevel::User || EFI_ERROR(setup_result.value_or(EFI_SUCCESS));
    if (no_setup && !pass.did_something()) ReportNothingToBoot();
  }
}
