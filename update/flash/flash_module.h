// Setup never writes the flash itself: it starts the flash module that an update image carries, and calls that.
#pragma once

#include <string>

#include "platform/base/pool.h"
#include "platform/uefi/flash_module.h"

// The running firmware would not take the image, so none of its code was run.
constexpr EFI_STATUS kImageRefused = EFI_INCOMPATIBLE_VERSION;

struct FlashImageInfo {
  std::string model;
  std::string major;
  std::string minor;
  std::string date;
};

// Makes the image's module the only one. Call UnloadFlashModule afterwards, whatever the result.
EFI_STATUS LoadFlashModuleFromImage(ByteSpan image);
// Puts the running firmware's own module back.
void UnloadFlashModule();

// These three call whichever module is installed.
bool ValidateFlashImage(ByteSpan image);
// Empty texts without a module.
FlashImageInfo GetFlashImageInfo();
// Locks the console first. `progress` hears how much of `total` is written.
EFI_STATUS FlashBiosImage(ByteSpan image, void (*progress)(uint32_t done, uint32_t total), std::u16string& error);

void LockConsoleInput(bool verify_keyboard);
