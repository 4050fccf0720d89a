/*
 * Prepares the firmware's surroundings for an update: it hides the launch file system, unpacks
 * CRC-32 sections and announces a special boot mode. Both mode functions first ask the flash chip
 * whether it already holds an update and do nothing if so, which means the chip must be installed
 * before them. Otherwise they replace the firmware's HOB list and set the boot flow variable, with
 * or without a capsule.
 */
#include "refboard/flash/update_support.h"

#include "platform/base/byte_reader.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/hob.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/section_codecs.h"
#include "refboard/flash/flash_chip.h"
#include "refboard/options.h"

namespace refboard {
namespace {

EFI_STATUS ExtractCrc32Section(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* start, void** output,
                               size_t* output_size, uint32_t* authentication) {
  constexpr uint32_t kSizeFollows = 0xFFFFFF;
  const auto* bytes = static_cast<const uint8_t*>(start);
  ByteReader header({bytes, 2 * sizeof(uint32_t)});
  // The low 24 bits are the section size and the top byte is its type. A size of 0xFFFFFF means
  // that the real one is in the next 32-bit word.
  uint32_t size = *header.U32() & kSizeFollows;
  if (size == kSizeFollows) size = *header.U32();

  ByteReader section({bytes, size});
  // The GUID-defined fields start at byte 4 or 8, depending on which size form was read.
  section.Seek(header.Position());
  const auto fields = section.Read<GUID_DEFINED_SECTION_FIELDS>();
  const auto expected = section.U32();
  // DataOffset counts from the start of the section, not from the end of these fields.
  if (!fields || !expected || !section.Seek(fields->DataOffset)) return EFI_INVALID_PARAMETER;
  uint32_t crc = 0;
  if (EFI_ERROR(gBS->CalculateCrc32(section.Rest().data(), section.Remaining(), &crc)) || crc != *expected) {
    return EFI_CRC_ERROR;
  }
  // The caller receives its own copy. Release gives up ownership, as the buffer would otherwise
  // free the data on return; the outputs are set only on success.
  Buffer data = Buffer::CopyOf(section.Rest());
  if (!data) return EFI_OUT_OF_RESOURCES;
  *authentication = 0;
  *output_size = data.size();
  *output = data.Release();
  return EFI_SUCCESS;
}

// The first drive that yields the whole file wins. One that cannot be opened, lacks the file or
// fails to read it is passed over.
Buffer ReadFromAnyDrive(const std::u16string& name) {
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle);
    ScopedFile root, file;
    if (EFI_ERROR(volume->OpenVolume(volume, Out(root)))) continue;
    if (EFI_ERROR(root->Open(root.get(), Out(file), name.c_str(), EFI_FILE_MODE_READ, 0))) continue;
    size_t size = 0;
    // UEFI takes this position as the end of the file, so the position read back is the size.
    file->SetPosition(file.get(), UINT64_MAX);
    file->GetPosition(file.get(), &size);
    file->SetPosition(file.get(), 0);
    Buffer contents = Buffer::Allocate(size);
    if (contents && !EFI_ERROR(file->Read(file.get(), &size, contents.data()))) return contents;
  }
  return {};
}

// The generic firmware always reports an ordinary start, so its list is replaced.
void PublishBootMode(uint32_t mode, ByteSpan capsule) {
  // Static because the configuration table keeps a pointer to the list.
  static struct {
    EFI_HOB_HANDOFF_INFO_TABLE handoff;
    EFI_HOB_UEFI_CAPSULE capsule;
    EFI_HOB_GENERIC_HEADER end;
  } list;
  // Readers walk the list by each entry's length until they meet the end entry.
  list = {{{EFI_HOB_TYPE_HANDOFF, sizeof list.handoff, 0}, 0, mode, {}},
          {{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof list.capsule, 0},
           reinterpret_cast<uintptr_t>(capsule.data()),
           capsule.size()},
          {EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof list.end, 0}};
  gBS->InstallConfigurationTable(&kHobListGuid, &list);
  SetVariableData(u"BootFlow", kBootFlowGuid, kVariableBoot, BytesOf(BOOT_FLOW_ENTER_SETUP));
}

}  // namespace

void HideLaunchVolume() {
  // Taking the protocol off the device removes the volume from later searches for file systems.
  const EFI_HANDLE device = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle;
  if (auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(device)) UninstallProtocol(device, volume);
}

void InstallCrc32SectionExtractor() {
  static constexpr EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL kExtractor = {ExtractCrc32Section};
  if (!IsProtocolInstalled(kCrc32SectionGuid)) InstallOnNewHandle(&kExtractor, kCrc32SectionGuid);
}

void EnterFlashUpdateMode() {
  if (HoldsUpdate()) return;
  // Static because the published list holds the address of this memory. If no drive has the file,
  // the mode is still published, with an empty capsule.
  static Buffer capsule;
  capsule = ReadFromAnyDrive(Widen(Option("flash-update").value_or("")));
  PublishBootMode(BOOT_ON_FLASH_UPDATE, capsule);
}

void EnterRecoveryMode() {
  if (!HoldsUpdate()) PublishBootMode(BOOT_IN_RECOVERY_MODE, {});
}

}  // namespace refboard
