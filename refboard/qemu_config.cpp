/*
 * Fetches a named file from QEMU through a selector port and a data port. The directory is read
 * first; the entry that bears the name gives the item to select and the size to read. The device
 * keeps the read position, so the order of the port accesses matters.
 */
#include "refboard/qemu_config.h"

#include "platform/base/strings.h"
#include "platform/hardware/instructions.h"

namespace refboard {
namespace {

constexpr uint16_t kSelectorPort = 0x510;
constexpr uint16_t kDataPort = 0x511;
constexpr uint16_t kDirectoryItem = 0x19;

// The numbers are big-endian.
struct DirectoryEntry {
  uint32_t size;
  uint16_t item;
  uint16_t reserved;
  uint8_t name[56];
};
// Entries are read as raw bytes, so the layout must match the device's: 4 + 2 + 2 + 56.
static_assert(sizeof(DirectoryEntry) == 64);

// Selecting an item also puts the read position back to its start.
void Select(uint16_t item) { ExecuteWrite(RegisterSpace::Port, kSelectorPort, sizeof(item), item); }

void Read(MutableByteSpan bytes) {
  for (uint8_t& byte : bytes) byte = ExecuteRead(RegisterSpace::Port, kDataPort, 1);
}

}  // namespace

Buffer ReadQemuFile(std::string_view name) {
  Select(kDirectoryItem);
  uint32_t count = 0;
  Read(MutableBytesOf(count));
  for (count = __builtin_bswap32(count); count > 0; --count) {
    DirectoryEntry entry{};
    Read(MutableBytesOf(entry));
    if (AsciiFieldText(entry.name) != name) continue;
    Buffer contents = Buffer::Allocate(__builtin_bswap32(entry.size));
    // This gives up the place in the directory, so the search cannot go on afterwards.
    Select(__builtin_bswap16(entry.item));
    Read(contents);
    return contents;
  }
  return {};
}

}  // namespace refboard
