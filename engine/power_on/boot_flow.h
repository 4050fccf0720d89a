// Requests that change what happens at power-on. Each value of the BootFlow variable has a row in one table.
#pragma once

#include <optional>

#include "platform/uefi/boot_flow.h"
#include "platform/uefi/types.h"

struct BOOT_FLOW_ENTRY;
using BootFlowCallback = EFI_STATUS (*)(BOOT_FLOW_ENTRY* row);

struct BOOT_FLOW_ENTRY {
  uint32_t Value;
  // The setup page to open; class 0 is none.
  uint16_t Class = 0;
  uint16_t Subclass = 0;
  uint16_t FormId = 0;
  // A text box to show, closed after the timeout in seconds unless that is 0.
  EFI_STRING_ID Message = 0;
  uint16_t MessageTimeout = 0;
  bool OpenPage = false;
  // When clear, the flow never boots: every exit from setup enters it again.
  bool ReturnCallbackStatus = true;
  bool ReportNoBoot = false;
  bool RemovableFallback = false;
  // Skips the power-on wait and drops a request for setup.
  bool Leave = false;
  BootFlowCallback Callback = nullptr;
};

// The boot flow forbids booting.
extern bool gBootFlowBlocked;
// The page that the boot flow wants setup to open.
extern uint32_t gBootFlowPage;
// The option chosen by a Key#### hot key.
extern std::optional<uint16_t> gHotKeyBootOption;

// BOOT_FLOW_NORMAL when the variable is absent.
uint32_t ReadBootFlow();
EFI_STATUS WriteBootFlow(uint32_t value);

BOOT_FLOW_ENTRY* FindBootFlowEntry(uint32_t value);
void FindBootFlowPage(const BOOT_FLOW_ENTRY* row);

// EFI_UNSUPPORTED forbids booting; EFI_NOT_STARTED skips the power-on wait.
EFI_STATUS RunBootFlow();
// EFI_NOT_STARTED means that the user is to be told that nothing booted.
EFI_STATUS RunBootFlowAfterBoot();
void CloseBootFlowMessageBox(EFI_EVENT event, void* context);

EFI_STATUS RequestBootMenu(BOOT_FLOW_ENTRY* row);
EFI_STATUS BootHotKeyOption(BOOT_FLOW_ENTRY* row);
EFI_STATUS RequestBootOnce(BOOT_FLOW_ENTRY* row);
EFI_STATUS ShowBootFlowImage(BOOT_FLOW_ENTRY* row);

// Turns the operating system's request for the firmware's user interface into BOOT_FLOW_ENTER_SETUP.
EFI_STATUS SetOsIndicationsBootFlow();

// Hook handlers.
void ResetPostMessageArea();
void ApplyBootFlowAtSetupEntry();
void MarkBootMenuCalled();
void DeleteLastBootVariable();
