/*
 * Reads the hand-off block (HOB) list that early firmware leaves in the configuration table. The
 * boot mode in the hand-off block tells whether this start is for flashing or recovery.
 * FindFwUpdateCapsule walks the whole list for capsule blocks and unwraps each until one holds a
 * firmware capsule.
 */
#include "app/entry/update_capsule.h"

#include "platform/base/byte_reader.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/flash_module.h"
#include "platform/uefi/hob.h"

namespace {

// The operating system's updater wraps the capsule in a header of its own, whose GUID a board can choose.
constexpr EFI_GUID kDefaultWrapper = Guid("94810AD6-139C-573F-BC6A-DEB756B0DBDE");
constexpr EFI_GUID kWrapperVariableGuid = Guid("8E99C26B-2C18-44CE-9F89-1D934857CEA2");

const EFI_HOB_GENERIC_HEADER* HobList() {
  return static_cast<const EFI_HOB_GENERIC_HEADER*>(FindConfigurationTable(kHobListGuid));
}

const EFI_HOB_GENERIC_HEADER* NextHob(const EFI_HOB_GENERIC_HEADER& hob) {
  // A length shorter than the header ends the walk; a length of 0 would otherwise lead back to the
  // same block forever.
  if (hob.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || hob.HobLength < sizeof hob) return nullptr;
  return reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(&hob) + hob.HobLength);
}

template <typename Hob>
const Hob* HobAs(const EFI_HOB_GENERIC_HEADER* hob, uint16_t type) {
  // Null, another type or a block too short for the structure all give null, so callers need a
  // single test.
  return hob && hob->HobType == type && hob->HobLength >= sizeof(Hob) ? reinterpret_cast<const Hob*>(hob) : nullptr;
}

// The wrapper is optional. For 4000 bytes with a wrapper whose HeaderSize is 80, 3920 remain; an
// inner CapsuleImageSize of 3900 returns the first 3900 of them, while 3950 returns an empty span.
ByteSpan UnwrapFirmwareCapsule(ByteSpan bytes, const EFI_GUID& wrapper) {
  auto header = ReadAt<EFI_CAPSULE_HEADER>(bytes, 0);
  if (header && header->CapsuleGuid == wrapper) {
    if (header->HeaderSize > bytes.size()) return {};
    bytes = bytes.subspan(header->HeaderSize);
    header = ReadAt<EFI_CAPSULE_HEADER>(bytes, 0);
  }
  const bool is_firmware = header && header->CapsuleGuid == FIRMWARE_CAPSULE_HEADER::kGuid;
  return is_firmware && header->CapsuleImageSize <= bytes.size() ? bytes.first(header->CapsuleImageSize) : ByteSpan();
}

bool IsBootMode(uint32_t mode) {
  // The hand-off block is expected at the head of the list. Without a list, no boot mode matches.
  const auto* handoff = HobAs<EFI_HOB_HANDOFF_INFO_TABLE>(HobList(), EFI_HOB_TYPE_HANDOFF);
  return handoff && handoff->BootMode == mode;
}

}  // namespace

bool IsFlashBootMode() { return IsFlashUpdateBoot() || IsBootMode(BOOT_IN_RECOVERY_MODE); }

bool IsFlashUpdateBoot() { return IsBootMode(BOOT_ON_FLASH_UPDATE); }

ByteSpan FindFwUpdateCapsule() {
  const EFI_GUID wrapper = GetVariableAs<EFI_GUID>(u"FwUpdCapGuid", kWrapperVariableGuid).value_or(kDefaultWrapper);
  for (const EFI_HOB_GENERIC_HEADER* hob = HobList(); hob; hob = NextHob(*hob)) {
    const auto* place = HobAs<EFI_HOB_UEFI_CAPSULE>(hob, EFI_HOB_TYPE_UEFI_CAPSULE);
    if (!place) continue;
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(place->BaseAddress), place->Length);
    // A block that holds some other capsule gives an empty span, and the walk goes on.
    if (const ByteSpan capsule = UnwrapFirmwareCapsule(bytes, wrapper); !capsule.empty()) return capsule;
  }
  return {};
}
