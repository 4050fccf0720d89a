// The names under which the user sees boot options and legacy devices.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/boot/boot_options.h"

struct BBS_TABLE;
struct HDD_INFO;

// Null for a legacy option whose group is damaged. The text belongs to the option.
const char16_t* GetBootOptionName(const BOOT_OPTION& option);
const char16_t* GetLegacyOptionName(const BOOT_OPTION& option);

// The full name of a BBS entry: its description or its place and type, then its size.
std::u16string BuildLegacyEntryName(const BBS_TABLE& entry, size_t bbs_index, std::span<const HDD_INFO> channels);
std::optional<std::u16string> GetLegacyDeviceName(EFI_HANDLE device, size_t bbs_index,
                                                  std::span<const HDD_INFO> channels);

// " (512MB) " for a path that leads to a disk with media in it.
std::optional<std::u16string> GetDevicePathSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path);
std::optional<std::u16string> GetDiskSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path);

// Adds the port and the drive's model to every option with a short-form hard-drive path. Handles HOOK_BEFORE_SETUP.
void LabelDriveBootOptions();
std::optional<std::u16string> BuildDriveBootName(const EFI_DEVICE_PATH_PROTOCOL* short_path,
                                                 const std::u16string& description);

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE block_device);
// As its driver names it, less the blanks that pad its fields; empty when no driver names the disk.
std::u16string GetDriveModelName(EFI_HANDLE disk);

inline constexpr uint8_t kDrivePortM2 = 8;
inline constexpr uint8_t kDrivePortUnknown = 0xFF;
// The board's SATA connector, counted from 0, or one of the two values above.
uint8_t GetDrivePortIndex(EFI_HANDLE disk);

std::u16string DevicePathToText(const EFI_DEVICE_PATH_PROTOCOL* path);

void TrimTrailingBlanks(std::u16string* text);
