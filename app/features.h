// What the graphical setup needs of the board's tools and of the update tools, which define these functions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/layout/layout_node.h"
#include "app/system_info.h"

// Finds the setup service for the board's pages. Without it they have no settings to work on.
bool LocateSetupService();

// Some platforms and processors have no power-saving preset.
bool IsTuningRestricted();

struct FanCurveBlock;

void InitFanTuning();
// Null before InitFanTuning has found the fans.
const FanCurveBlock* GetCpuFanCurveBlock();
void OpenFanTuningPage(LayoutItem& button, ItemEvent event);
void OnFanTuningHotKey();
inline NodePtr gFanPage;

// Three styled trees, which the caller puts behind the form's rows.
void BuildPcieSlotInfoPanel(std::array<LayoutNode*, 3>& panels);

void BuildTuningWizardPages();
void ShowTuningWizardOrTooltip(LayoutItem& button, ItemEvent event);
void OnTuningWizardHotKey();
// Goes on with the RAID set-up that asked for a restart.
void ResumeRaidWizard();

void BuildSecureErasePage();
void OpenSecureErase();
// Makes the page the main page, with the current one to return to. Does nothing when it could not be built.
void ResumeSecureErase();
// Where the page's questions lead.
void ShowSecureErasePage();
void CheckSecureEraseDriveState();
void RunSecureErase();

void OnScreenCaptureHotKey();
EFI_STATUS OpenFlashUtility();
