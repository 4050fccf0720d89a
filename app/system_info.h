// The board's readings and descriptions of itself, and its tuning mode. The pages reach no hardware; the board's tools
// define all of this. The texts carry colour escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/uefi/types.h"

// How much of each thing the pages show.
struct SystemInfoCounts {
  size_t cpu_monitor_rows;
  size_t memory_monitor_rows;
  size_t voltage_monitor_rows;
  size_t fan_count;  // of fans with a curve
  size_t dimm_slot_count;
  size_t easy_mode_rotation_count;
  size_t drive_row_count;
  bool easy_mode_switch_present;
};

extern const SystemInfoCounts SystemInfoProviders;

enum class Sensor : uint32_t {
  CpuFrequency = 0,      // MHz
  BaseClock = 1,         // units of 10 Hz
  CpuRatio = 2,          // thousandths
  CoreVoltage = 3,       // all voltages in mV
  CpuTemperature = 4,    // degrees C, sign-extended
  BoardTemperature = 5,  // the same
  MemoryFrequency = 7,   // MHz
  MemoryVoltage = 8,
  MemorySize = 10,  // MB
  Rail12V = 11,
  Rail5V = 12,
  Rail3V3 = 13,
  CpuFan = 14,  // all fans in RPM; these numbers are also the fan types
  ChassisFan1 = 15,
  ChassisFan2 = 16,
  ChassisFan3 = 17,
  CpuOptionalFan = 19,
  WaterPump = 20,
  AioPump = 21,
};

enum class InfoItem : uint32_t {
  BoardLine = 0,
  CpuName = 1,  // one or two lines
  CpuFrequency = 2,
  BaseClock = 3,
  CpuRatio = 4,
  CoreVoltage = 5,
  CpuTemperature = 6,
  BoardTemperature = 7,
  MemorySummary = 8,
  MemoryFrequency = 9,
  MemoryVoltage = 10,
  SpareVoltage = 11,  // has no sensor
  MemorySize = 12,
  Rail3V3 = 13,
  Rail5V = 14,
  Rail12V = 15,
  CpuFan = 16,
  ChassisFan1 = 17,
  ChassisFan2 = 18,
  ChassisFan3 = 19,
  SpareFan = 20,  // has no text
  CpuOptionalFan = 21,
  WaterPump = 22,
  AioPump = 23,
};

// 0 for a sensor that the board lacks.
uint64_t ReadHwMonitorValue(Sensor sensor);

// `text` stays as it is when the settings cannot be reached, and is emptied for an item without one. `raw` gets a fan's
// speed and is left alone for other items.
void GetSystemInfoText(InfoItem item, std::optional<std::u16string>& text, uint64_t* raw = nullptr);

// "DIMM_A1: " and the module in that slot.
std::u16string GetDimmInfoText(uint8_t slot);

void BuildDriveInfoList();
// "SATA6G_1: " and the drive on that port. Nothing for a row that the list lacks.
std::optional<std::u16string> GetDriveInfoText(uint8_t row);

// A board may put one switch of its own on the easy-mode page.
bool ReadEasyModeSwitch();
EFI_STATUS WriteEasyModeSwitch(uint8_t state);

// Three presets, and what the mode becomes when their settings are changed by hand.
enum TuningMode : uint8_t { kTuningPowerSaving, kTuningNormal, kTuningOptimal, kTuningManual, kTuningModeCount };

// The mode is the stored byte, which may be out of range. On failure both are left alone.
EFI_STATUS GetTuningMode(uint8_t& mode, uint8_t& count);
// A mode other than the current one makes setup end with a reset.
EFI_STATUS SetTuningMode(uint8_t mode);
// What is set now no longer counts as tuned by hand.
void SnapshotOcmrSettings();
// Makes the mode kTuningManual if a preset's settings were changed by hand.
void CheckOcmrManualChange();

// Whether the question with this prompt has live readings: one for each column up to `level`, or a single one.
constexpr uint8_t kVoltageReadingLevel = 255;
bool LookupDramTimingItem(EFI_STRING_ID prompt, uint8_t& level);
// For a question that has been looked up.
void FormatDramTimingValue(EFI_STRING_ID prompt, uint8_t column, std::u16string& text);
