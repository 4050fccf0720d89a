// The board's share of booting: its boot options, its start-up messages, and the odd boards that try the boot path.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/pool.h"
#include "platform/uefi/device_path.h"

namespace refboard {

// Adds an active option at the end of BootOrder.
void AddBootOption(std::u16string_view description, const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan optional_data = {});
bool HasBootOption(const EFI_DEVICE_PATH_PROTOCOL* path);

// The board's parts.
void TakeOverScreen();
void OfferLanguages();
void KeepBootOptions();
void InstallBoardVersion();
void ShowEarlyMessages();
void ShowDriveMessages();
void ShowManyMessages();
void DamageLogo();
void RequestBootFlow();
void RequestBootNext();
void InstallLegacyBios();
void InstallAilingDriver();
void TimeBootPath();

}  // namespace refboard
