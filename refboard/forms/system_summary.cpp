/*
 * Builds three independent texts about the machine from the system table, the processor's brand
 * string and the firmware's memory map, with N/A where the processor or memory text cannot be had.
 */
#include "refboard/forms/system_summary.h"

#include <array>

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"

namespace refboard {
namespace {

constexpr char16_t kUnknown[] = u"N/A";
constexpr uint32_t kFirstBrandLeaf = 0x80000002;

constexpr uint32_t kLastRamType = EfiACPIMemoryNVS;
constexpr uint64_t kPagesPerMegabyte = 0x100000 / EFI_PAGE_SIZE;
// The map leaves out a few small holes and reserved ranges.
constexpr uint64_t kModuleGranularity = 64;
constexpr size_t kRoomForNewDescriptors = 512;

}  // namespace

std::u16string UefiRevisionText() {
  // The narrowing keeps the low half, which holds the minor revision times ten: 0x00020046 gives 2
  // and 70, shown as 2.7.
  const uint16_t minor = gST->Hdr.Revision;
  return Format(u"%d.%d", gST->Hdr.Revision >> 16, minor / 10);
}

std::u16string ProcessorText() {
  const std::array brand{Cpuid(kFirstBrandLeaf), Cpuid(kFirstBrandLeaf + 1), Cpuid(kFirstBrandLeaf + 2)};
  const std::string text = AsciiFieldText(BytesOf(brand));
  // The 48 brand characters may be padded with spaces at either end; a brand of nothing else
  // counts as unknown.
  const size_t first = text.find_first_not_of(' ');
  return first == text.npos ? kUnknown : Widen(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

std::u16string TotalMemoryText() {
  size_t size = 0, key = 0, stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, nullptr, &key, &stride, &version);
  // The first call fails by design and yields the size. Allocating the buffer can itself add
  // descriptors, hence the extra room.
  Buffer map = Buffer::Allocate(size += kRoomForNewDescriptors);
  if (!map || EFI_ERROR(gBS->GetMemoryMap(&size, map.As<EFI_MEMORY_DESCRIPTOR>(), &key, &stride, &version))) {
    return kUnknown;
  }
  uint64_t pages = 0;
  // Steps by the firmware's stride, which may exceed the size of the structure.
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto range = ReadAt<EFI_MEMORY_DESCRIPTOR>(map, offset);
    if (range && range->Type != EfiReservedMemoryType && range->Type <= kLastRamType) pages += range->NumberOfPages;
  }
  const uint64_t megabytes = pages / kPagesPerMegabyte;
  // Rounds up to the next multiple of 64: 8150 becomes 8192.
  return Format(u"%d MB", (megabytes + kModuleGranularity - 1) / kModuleGranularity * kModuleGranularity);
}

}  // namespace refboard
