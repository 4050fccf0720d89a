// What the board contributes to the power-on screen, and the ways in which it can spoil it.
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/variable.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/board_version.h"
#include "platform/uefi/boot_flow.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/firmware_volume.h"
#include "refboard/boot/boot.h"
#include "refboard/boot/drive_kind.h"
#include "refboard/options.h"
#include "refboard/volume.h"

namespace refboard {
namespace {

constexpr EFI_GUID kLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");

EFI_STATUS GetVersionRecord(uint32_t kind, const char** record) {
  if (kind != BOARD_VERSION_PROTOCOL::kSetupVersion) return EFI_NOT_FOUND;
  *record = "1.00.0100.2026";
  return EFI_SUCCESS;
}

BOARD_VERSION_PROTOCOL gBoardVersion{GetVersionRecord};

void ShowMessage(const std::u16string& text) {
  if (auto* engine = LocateProtocol<ENGINE_SERVICE_PROTOCOL>()) engine->ShowPostMessage(text.c_str());
}

}  // namespace

void InstallBoardVersion() { InstallOnNewHandle(&gBoardVersion); }

void ShowEarlyMessages() {
  ShowMessage(u"Koru Reference Board");
  ShowMessage(u"Press DEL or F2 for setup, F8 for the boot menu");
}

void ShowDriveMessages() {
  for (EFI_HANDLE drive : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const EFI_BLOCK_IO_MEDIA& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(drive)->Media;
    const DriveKind* kind = KindOfDrive(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(drive));
    if (!kind || media.LogicalPartition || !media.MediaPresent) continue;
    ShowMessage(Format(u"Found: %s, %d MB", kind->name, (media.LastBlock + 1) * media.BlockSize >> 20));
  }
}

void ShowManyMessages() {
  for (int line = 1; line <= 30; ++line) ShowMessage(Format(u"Message %d", line));
  ShowMessage(std::u16string(80, u'=') + std::u16string(20, u'#'));
}

// The headers stay sound, so the damage shows only in the middle of decoding.
void DamageLogo() {
  const MutableByteSpan logo = SectionInVolume(kLogoFile, EFI_SECTION_RAW);
  std::fill(logo.begin() + logo.size() / 2, logo.end(), 0xFF);
}

void RequestBootFlow() {
  const auto flow = static_cast<uint32_t>(ParseUnsigned(*Option("boot-flow"), 16).value_or(BOOT_FLOW_NORMAL));
  SetVariableData(u"BootFlow", kBootFlowGuid, kVariableBoot, BytesOf(flow));
}

void RequestBootNext() {
  const auto number = static_cast<uint16_t>(ParseUnsigned(*Option("boot-next"), 16).value_or(0));
  SetVariableData(u"BootNext", kGlobalVariableGuid, kVariableStoredRuntime, BytesOf(number));
}

}  // namespace refboard
