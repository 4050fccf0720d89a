/*
 * Emulates a block-erase flash chip on a span of memory, which comes either from a PCI device's
 * memory BAR or from the caller of InstallFlashChipAt. Both ways store that span in one shared
 * variable, and block writes, the version text and the update check all work on it. The answers
 * therefore follow whatever the chip holds at the moment of the call, and installation has to come
 * first.
 */
#include "refboard/flash/flash_chip.h"

#include <algorithm>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/pci_io.h"
#include "refboard/flash/firmware_identity.h"
#include "refboard/flash/update_header.h"
#include "refboard/options.h"

namespace refboard {
namespace {

constexpr size_t kBlockSize = FLASH_CHIP_PROTOCOL::kBlockSize;
constexpr size_t kBlockMicroseconds = 60'000;
constexpr size_t kWornBlock = 3;

// The same size as in tools/koru/machine.py.
constexpr size_t kChipSize = 32 << 20;
constexpr uint32_t kSharedMemoryDevice = 0x1110'1AF4;

MutableByteSpan gMemory;

// Numbers past the last whole block are refused: 32 MiB in blocks of 64 KiB gives 512 blocks, 0 to
// 511. Bytes after the data become 0xFF, so a size of 0 only erases.
EFI_STATUS WriteBlock(size_t number, const uint8_t* data, size_t size) {
  if (number >= gMemory.size() / kBlockSize || size > kBlockSize) return EFI_INVALID_PARAMETER;
  gBS->Stall(kBlockMicroseconds);
  // Returns before memory is touched, so the worn block keeps its old contents.
  if (number == kWornBlock && Option("flash-fault")) return EFI_DEVICE_ERROR;
  const MutableByteSpan block = gMemory.subspan(number * kBlockSize, kBlockSize);
  std::fill(std::copy_n(data, size, block.begin()), block.end(), 0xFF);
  return EFI_SUCCESS;
}

MutableByteSpan MapSharedMemory(EFI_PCI_IO_PROTOCOL& device) {
  constexpr uint32_t kCommandRegister = 0x04;
  constexpr uint32_t kMemoryBar = 0x18;
  constexpr uint16_t kDecodeMemory = 0x0002;
  constexpr uint64_t kBarFlags = 0xF;
  uint32_t id = 0;
  device.Pci.Read(&device, EfiPciIoWidthUint32, 0, 1, &id);
  if (id != kSharedMemoryDevice) return {};
  // Two 32-bit reads fill the 64-bit address, and its low four bits are flags that must be masked
  // off. Memory decoding has to be on before the returned span is used.
  uint64_t address = 0;
  device.Pci.Read(&device, EfiPciIoWidthUint32, kMemoryBar, 2, &address);
  device.Pci.Write(&device, EfiPciIoWidthUint16, kCommandRegister, 1, &kDecodeMemory);
  return {reinterpret_cast<uint8_t*>(address & ~kBarFlags), kChipSize};
}

// An erased first block reads as 0xFF and carries no mark, so it counts as no update.
std::optional<UpdateHeader> WrittenHeader() {
  const auto header = ReadAt<UpdateHeader>(gMemory, 0);
  return header && header->IsMarked() ? header : std::nullopt;
}

}  // namespace

void InstallFlashChip() {
  for (EFI_HANDLE handle : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
    const MutableByteSpan memory = MapSharedMemory(*HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle));
    if (!memory.empty()) InstallFlashChipAt(memory);
  }
  DebugPrint("board: firmware version %a\n", InstalledFirmwareVersion());
}

void InstallFlashChipAt(MutableByteSpan memory) {
  // Static because the installed protocol is this very object, which must outlive the call.
  static FLASH_CHIP_PROTOCOL chip;
  gMemory = memory;
  chip = {memory.data(), memory.size(), WriteBlock};
  InstallOnNewHandle(&chip);
}

std::string InstalledFirmwareVersion() {
  const std::optional<UpdateHeader> header = WrittenHeader();
  if (!header) return std::string(kMajorVersion) + kMinorVersion;
  return AsciiFieldText(header->Major) + AsciiFieldText(header->Minor);
}

bool HoldsUpdate() { return WrittenHeader().has_value(); }

}  // namespace refboard
