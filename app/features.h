// What the graphical setup needs of the board's tools and of the update tools, which define these functions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/layout/layout_node.h"

// Finds the setup service for the board's pages. Without it they have no settings to work on.
bool LocateSetupService();

// Hardware readings. `text` stays as it is when the settings cannot be reached, and is emptied for an item without one.
EFI_STATUS ReadHwMonitorValue(uint32_t index, uint64_t& value);
EFI_STATUS GetSystemInfoText(uint32_t item, std::optional<std::u16string>& text, uint64_t* raw = nullptr);
void BuildDriveInfoList();

// Whether the question with this prompt has live readings: one for each column up to `level`, or a single one.
constexpr uint8_t kVoltageReadingLevel = 255;
bool LookupDramTimingItem(EFI_STRING_ID prompt, uint8_t& level);
void FormatDramTimingValue(EFI_STRING_ID prompt, uint8_t column, std::u16string& text);

// A mode other than the current one makes setup end with a reset.
EFI_STATUS SetTuningMode(uint8_t mode);
// What is set now no longer counts as tuned by hand.
void SnapshotOcmrSettings();

void InitFanTuning();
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
