/*
 * Checks an update image and writes it to the flash chip, reporting through a protocol whose
 * information block points into this module's own state. Validate records the accepted header and
 * the number of blocks to write, and Flash runs it again before counting those blocks down to
 * zero. Callers set the flags through the published pointer before either call. A failure returns
 * 1 and leaves its reason in the information block; success returns 0.
 */
#include "refboard/flash/flash_module.h"

#include <algorithm>

#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "refboard/flash/firmware_identity.h"
#include "refboard/flash/flash_chip.h"
#include "refboard/flash/update_header.h"

namespace refboard {
namespace {

constexpr size_t kBlockSize = FLASH_CHIP_PROTOCOL::kBlockSize;

// The published version and date strings point into this copy, so the next accepted image changes
// them.
UpdateHeader gAccepted;
uint32_t gFlags;
uint32_t gRemaining;
KORU_FLASH_INFORMATION gInformation;

int32_t Fail(const char* reason) {
  gInformation.Error = reason;
  DebugPrint("flash module: %a\n", reason);
  return 1;
}

// Overwrites the last byte of the field in place, so a 4-byte field shows at most three
// characters.
template <size_t kSize>
const char* Terminated(uint8_t (&field)[kSize]) {
  field[kSize - 1] = 0;
  return reinterpret_cast<const char*>(field);
}

// Rounds up: 0x10000 bytes take one block and 0x10001 take two.
size_t BlockCount(size_t size) { return (size + kBlockSize - 1) / kBlockSize; }

int32_t Validate(const uint8_t* image, KORU_FLASH_PROTOCOL::Progress, uint32_t mode) {
  if (gFlags != KORU_FLASH_PROTOCOL::kUpdateFlags || mode != KORU_FLASH_PROTOCOL::kUpdateMode) {
    return Fail("This kind of update is not supported.");
  }
  // The image's size is known only from its header.
  const auto capsule = *ReadAt<FIRMWARE_CAPSULE_HEADER>({image, sizeof(FIRMWARE_CAPSULE_HEADER)}, 0);
  // A foreign GUID gives an empty span, so the header read that follows fails and the image is
  // refused.
  const ByteSpan file(image, capsule.CapsuleGuid == FIRMWARE_CAPSULE_HEADER::kGuid ? capsule.CapsuleImageSize : 0);
  const auto header = ReadAt<UpdateHeader>(file, 0);
  if (!header || !header->IsMarked()) return Fail("The file is no update for a Koru board.");
  if (AsciiFieldText(header->Model) != kModel) return Fail("The image is for another board.");
  if (Sha256(DigestedPart(file)) != header->Digest) return Fail("The image is damaged.");

  // State changes only after every check has passed, so a refused image leaves the previous
  // version strings and block count alone.
  gAccepted = *header;
  gInformation.VersionMajor = Terminated(gAccepted.Major);
  gInformation.VersionMinor = Terminated(gAccepted.Minor);
  gInformation.Date = Terminated(gAccepted.Date);
  gRemaining = static_cast<uint32_t>(BlockCount(file.size()));
  return 0;
}

// The last block may be short: block 2 of a 0x28000-byte file has 0x8000 bytes. Only the file's
// bytes are compared with the chip, not the fill after them.
bool WriteAndVerify(const FLASH_CHIP_PROTOCOL& chip, ByteSpan file, size_t block) {
  const size_t offset = block * kBlockSize;
  const ByteSpan data = file.subspan(offset, std::min(kBlockSize, file.size() - offset));
  return !EFI_ERROR(chip.WriteBlock(block, data.data(), data.size())) &&
         std::equal(data.begin(), data.end(), chip.Contents + offset);
}

int32_t Flash(const uint8_t* image, KORU_FLASH_PROTOCOL::Progress progress, uint32_t mode) {
  // Validating here ties the accepted header and the block count to this image, whatever was
  // validated before.
  if (const int32_t refusal = Validate(image, progress, mode)) return refusal;
  const ByteSpan file(image, gAccepted.Capsule.CapsuleImageSize);
  const auto* chip = LocateProtocol<FLASH_CHIP_PROTOCOL>();
  if (!chip) return Fail("The flash chip does not answer.");
  if (file.size() > chip->Size) return Fail("The image is larger than the flash chip.");

  // The header's block is erased first and written last, so that a broken update is never taken for a whole one.
  if (EFI_ERROR(chip->WriteBlock(0, image, 0))) return Fail("The flash chip could not be erased.");
  // Three blocks are written in the order 2, 1, 0. The count drops only after a block has been
  // verified and before progress is called, so the callback sees the new value, and a failed block
  // is still counted.
  while (gRemaining > 0) {
    if (!WriteAndVerify(*chip, file, gRemaining - 1)) return Fail("A block of the flash chip could not be written.");
    --gRemaining;
    progress();
  }
  DebugPrint("flash module: version %a%a written\n", Terminated(gAccepted.Major), Terminated(gAccepted.Minor));
  return 0;
}

constexpr KORU_FLASH_PROTOCOL kProtocol = {0, &gInformation, Flash, Validate};

}  // namespace

EFI_STATUS StartFlashModule(EFI_HANDLE image) {
  // Filled in before the protocol is installed, so no caller can find an empty information block.
  gInformation = {{}, kMajorVersion, kMinorVersion, {}, kBuildDate, {}, &gFlags, &gRemaining, kModel, ""};
  DebugPrint("flash module: started\n");
  return InstallProtocol(image, &kProtocol);
}

}  // namespace refboard
