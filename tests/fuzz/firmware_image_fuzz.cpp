// An update image, which comes from a USB stick or over plain HTTP, up to the point where its code would be loaded.
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/flash_module.h"
#include "refboard/flash/update_support.h"
#include "tests/firmware/firmware.h"
#include "update/flash/image_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kBudget = 1 << 20;
  fake::Firmware();
  refboard::InstallCrc32SectionExtractor();
  const ByteSpan input(data, size);
  ImageSearch search(kBudget);
  for (const auto& code : {search.FindFileSection(SkipCapsuleHeader(input), kFlashModuleFile, EFI_SECTION_PE32),
                           search.FindFileSection(input, EFI_SECTION_PE32)}) {
    // The copy reads every byte that LoadImage would be given.
    if (code) Buffer::CopyOf(*code);
  }
  return 0;
}
