// Turns an option into a boot attempt. A launch returns when loading fails or when what was started returns.
#pragma once

#include <span>
#include <string_view>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

inline constexpr std::u16string_view kRemovableMediaFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

// With `report`, a failure to load or start also goes out as a status code.
EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL* path, std::span<const uint8_t> optional_data, bool report);

// `remaining` is BootOrder from this option on; legacy options in it become the legacy BIOS's fallbacks.
EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> remaining = {});
// `index` counts boot menu entries in list order.
EFI_STATUS LaunchBootMenuEntry(size_t index);
EFI_STATUS BootFvFileByGuid(const EFI_GUID& file_name);
EFI_STATUS BootFileOnAnyFileSystem(std::u16string_view path);

// Tell the user that Secure Boot refused a boot; they do nothing for other results.
void ShowSecureBootViolation(EFI_STATUS legacy_boot_status);
void ShowImageLoadViolation(EFI_STATUS load_status);
