#include "engine/power_on/post_and_boot.h"

#include <algorithm>
#include <atomic>

#include "engine/boot/boot_options.h"
#include "engine/engine_state.h"
#include "engine/hii/languages.h"
#include "engine/hook_invokers.h"
#include "engine/hooks.h"
#include "engine/power_on/boot_flow.h"
#include "engine/power_on/boot_loop.h"
#include "engine/power_on/video.h"
#include "engine/security/passwords.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_ui.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "engine/timer_event.h"
#include "platform/base/byte_reader.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/variable.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_setup.h"

bool gPostMessagesAllowed = true;

namespace {

// The wait is counted in tenths of a second.
constexpr uint16_t kTenthsPerSecond = 10;
constexpr uint64_t kTenth = kTimerSecond / kTenthsPerSecond;
constexpr uint16_t kWaitForever = 0xFFFF;
constexpr uint16_t kLongestWait = 0xFFFE;
constexpr uint16_t kDefaultTimeoutSeconds = 10;

constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint8_t kKeyboardOutputFull = 0x01;
constexpr uint16_t kPostCodePort = 0x80;
constexpr size_t kKeyboardSettleMicroseconds = 1'000'000;

constexpr uint8_t kPostDelayUntilKey = 11;
constexpr EFI_GUID kCmosFailFlagGuid = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");

// A fast boot has no wait in which to see a key, so one that the controller already holds gets time to arrive.
void CatchKeyHeldDuringFastBoot() {
  if (gEnterSetupRequested || ReadBootFlow() != BOOT_FLOW_BOOT_ONCE) return;
  const uint8_t keyboard_status = IoRead8(kKeyboardStatusPort);
  if (!(keyboard_status & kKeyboardOutputFull)) return;

  const ScopedEvent key_timer = ScopedEvent::Timer(TimerPeriodic, kTenth, OnPostKeyTimer);
  IoWrite8(kPostCodePort, keyboard_status);
  gBS->Stall(kKeyboardSettleMicroseconds);
  HookCheckPostKeys();
}

void PrepareForPost() {
  ReadPostEntryFlags();
  CallHook(HOOK_BOOT_FLOW_START);
  StartPostScreen();
  if (gCurrentCache.empty()) CacheBuild();
  CloseTimerEvent(&gPostKeyTimer);
  CatchKeyHeldDuringFastBoot();

  // Whatever priority the boot manager called at, pending notifications run now and the rest runs as an application.
  gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);

  DiscoverBootOptions();
  InitPlatformLanguages();
  UpdateVersionStrings();
  gPostState = POST_STATE_POST;
}

uint16_t ReadBootTimeout() {
  Buffer stored;
  const EFI_STATUS status = NvramReadVariable(VARIABLE_ID_BOOT_TIMEOUT, stored);
  auto seconds = ReadAt<uint16_t>(stored, 0);
  if (!seconds) {
    seconds = kDefaultTimeoutSeconds;
    if (status != EFI_OUT_OF_RESOURCES) NvramWriteVariable(VARIABLE_ID_BOOT_TIMEOUT, BytesOf(*seconds));
  }
  if (*seconds == kWaitForever) return kWaitForever;
  return *seconds >= kLongestWait / kTenthsPerSecond ? kLongestWait : *seconds * kTenthsPerSecond;
}

// What another driver put into BootFlow wins over a key. False when the key interrupts a fast boot, which the boot
// manager then has to start over as a full one.
bool SettleEarlyRequest() {
  if (gPendingBootFlow == BOOT_FLOW_NORMAL && !gEnterSetupRequested) return true;
  const uint32_t stored = ReadBootFlow();
  if (stored == BOOT_FLOW_BOOT_ONCE && (gPendingBootFlow != BOOT_FLOW_BOOT_ONCE || gEnterSetupRequested)) return false;
  if (stored == BOOT_FLOW_NORMAL) {
    WriteBootFlow(gPendingBootFlow);
  } else {
    gPendingBootFlow = BOOT_FLOW_NORMAL;
  }
  return true;
}

void AcknowledgeCmosFailure() {
  struct CmosFailFlag {
    uint8_t reserved;
    uint8_t failed;
  };
  auto flag = GetVariableAs<CmosFailFlag>(u"CMOSfailflag", kCmosFailFlagGuid);
  if (!flag || flag->failed != 1) return;
  flag->failed = 0;
  SetVariableData(u"CMOSfailflag", kCmosFailFlagGuid, kVariableStoredRuntime, BytesOf(*flag));
}

void ShowPostReport(const POST_REPORT_PROTOCOL& report) {
  TakeLogoOffScreen();
  uint8_t enter_setup = 0;
  if (report.Show(&enter_setup) == POST_REPORT_PROTOCOL::kEnterSetup || enter_setup == 1) {
    gEnterSetupRequested = true;
    gPendingBootFlow = BOOT_FLOW_NORMAL;
    WriteBootFlow(BOOT_FLOW_NORMAL);
  }
  AcknowledgeCmosFailure();
}

void ConsultPostReport() {
  auto* report = LocateProtocol<POST_REPORT_PROTOCOL>();
  if (!report) return;

  bool waits_for_key = false;
  if (ReadBootFlow() == BOOT_FLOW_BOOT_ONCE) {
    const auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
    if (setup && setup->CheckErrorsOnBootOnce) report->Collect();
    report->HasErrors = 0;
    waits_for_key = setup && setup->PostReport == 1 && setup->PostDelay == kPostDelayUntilKey;
  } else {
    report->Collect();
  }

  const auto* policy = LocateProtocol<POST_REPORT_POLICY_PROTOCOL>();
  if (!policy || policy->Review(report) != EFI_SUCCESS) return;
  if (report->HasErrors == 1 || report->MustShow == 1 || waits_for_key) ShowPostReport(*report);
}

// The timeout as the boot flow changes it.
uint16_t StartBootFlow(uint16_t timeout) {
  const EFI_STATUS status = RunBootFlow();
  if (gPendingBootFlow != BOOT_FLOW_BOOT_ONCE) gPendingBootFlow = BOOT_FLOW_NORMAL;
  if (status == EFI_NOT_STARTED) return 0;
  if (status != EFI_UNSUPPORTED) return timeout;
  gBootFlowBlocked = true;
  return kWaitForever;
}

bool FastBootWouldSkipPassword() {
  return gPendingBootFlow == BOOT_FLOW_BOOT_ONCE && gAccessLevel == AccessLevel::None && GetPasswordsInstalled().user;
}

void WaitForHotKeys(uint16_t timeout) {
  std::atomic<bool> expired = timeout == 0;
  ScopedEvent timer;
  if (!expired && timeout != kWaitForever) {
    timer = ScopedEvent::Timer(TimerRelative, timeout * kTenth, OnBootTimeout, &expired);
    if (!timer) expired = true;
  }

  SignalProtocolEvent(kEventPostWaitStart);
  while (!expired && !gEnterSetupRequested && gPendingBootFlow == BOOT_FLOW_NORMAL) {
    HookCheckPostKeys();
    CallHook(HOOK_POST_IDLE);
  }
  SignalProtocolEvent(kEventPostWaitEnd);
}

EFI_STATUS RunPostAndBoot() {
  PrepareForPost();
  uint16_t timeout = ReadBootTimeout();
  HookCheckPostKeys();
  if (!SettleEarlyRequest()) return EFI_UNSUPPORTED;

  SignalProtocolEvent(kEventBeforeBootDecision);
  ConsultPostReport();
  ReadSecureEraseRequest();
  timeout = StartBootFlow(timeout);
  if (FastBootWouldSkipPassword()) return EFI_UNSUPPORTED;

  WaitForHotKeys(timeout);
  if (!gBootFlowBlocked && gPendingBootFlow != BOOT_FLOW_NORMAL) {
    WriteBootFlow(gPendingBootFlow);
    RunBootFlow();
  }
  return RunSetupAndBootLoop();
}

}  // namespace

EFI_STATUS ProcessPostAndBoot() {
  if (++gPostNesting == 1) {
    const EFI_STATUS status = RunPostAndBoot();
    LeaveBootFlow();
    return status;
  }
  gEnterSetupRequested = true;
  const EFI_STATUS status = EnterSetupIfRequested().value_or(EFI_UNSUPPORTED);
  --gPostNesting;
  return status;
}

EFI_STATUS LeaveBootFlow() {
  gPendingBootFlow = BOOT_FLOW_NORMAL;
  --gPostNesting;
  return WriteBootFlow(BOOT_FLOW_NORMAL);
}

void OnBootTimeout(EFI_EVENT, void* expired) {
  if (expired) *static_cast<std::atomic<bool>*>(expired) = true;
}
