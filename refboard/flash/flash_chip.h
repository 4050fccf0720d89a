// The board's scratch flash chip. Updates are written here, never to the firmware that is running.
#pragma once

#include <string>

#include "platform/base/pool.h"

namespace refboard {

struct FLASH_CHIP_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6B0F4C52-8E17-4D3A-B6A9-4B6F72754643");
  static constexpr size_t kBlockSize = 0x10000;

  const uint8_t* Contents;
  size_t Size;
  // Erases the block and programs its first `Size` bytes.
  EFI_STATUS (*WriteBlock)(size_t Block, const uint8_t* Data, size_t Size);
};

// Over the machine's shared-memory device, which is a file of the host. The option "flash-fault" wears a block out.
void InstallFlashChip();
void InstallFlashChipAt(MutableByteSpan memory);

// Of the update in the chip; the build's own while there is none.
std::string InstalledFirmwareVersion();
bool HoldsUpdate();

}  // namespace refboard
