// A SATA drive is erased through its security feature set, which works only on a drive that has a password. The drive
// is given one for the occasion, and drops it again when the erase succeeds.
#include <algorithm>

#include "board/erase/erase_drives.h"
#include "board/platform/processor.h"
#include "platform/base/byte_reader.h"
#include "platform/base/drive_identity.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/drive_security.h"
#include "resources/build_settings.h"

namespace {

using enum SecureEraseResult;

enum IdentifyWord : size_t { kEraseTime = 89, kSecurityStatus = 128, kRotationRate = 217 };
constexpr uint16_t kSolidState = 1;

uint16_t WordOf(ByteSpan identify, IdentifyWord word) { return ReadAt<uint16_t>(identify, 2 * word).value_or(0); }

EraseDriveStatus StatusOf(uint16_t security) {
  if (!(security & kSecuritySupported)) return EraseDriveStatus::NotSupported;
  if (security & kSecurityFrozen) return EraseDriveStatus::Frozen;
  const bool locked = (security & kSecurityEnabled) && (security & kSecurityLocked);
  return locked ? EraseDriveStatus::Locked : EraseDriveStatus::Ready;
}

// Nothing on a processor whose bridges are unknown; empty for a port that is not one of the board's.
std::optional<std::u16string> PortLabel(const AHCI_DEVICE& device) {
  constexpr char16_t kM2Label[] = u"M.2: ";
  constexpr PciLocation kM2RootPort = {0, 1, 1};
  const auto cpu_bridge = GetCpuSataBridgeDevFunc();
  const auto chipset_bridge = GetChipsetBridgeDevFunc();
  if (!cpu_bridge || !chipset_bridge) return std::nullopt;

  const std::optional<PciLocation> node = FirstPciNode(device.DevicePath);
  const CpuGeneration cpu = GetCpuGenerationId();
  const bool has_m2_root_port = cpu == CpuGeneration::Family17hModel00h || cpu == CpuGeneration::Family17hModel10h;
  if (has_m2_root_port && node == kM2RootPort) return kM2Label;
  if (const auto socket = GetM2SataPort(); socket && node == socket->first_node) {
    return device.Port == socket->port ? kM2Label : u"";
  }
  return node == chipset_bridge ? Format(u"P%u", device.Port + 1) : u"";
}

class SataDrive final : public EraseDriveRecord {
 public:
  SataDrive(AHCI_BUS_PROTOCOL& bus, AHCI_DEVICE& device) : bus_(bus), device_(device) {}

  // Asks the drive again. False when it does not answer or is not one to list.
  bool BuildSataEraseRecord() {
    Buffer identify = Buffer::Allocate(kAtaSectorSize);
    if (!identify || EFI_ERROR(Transfer(kAtaIdentifyDevice, identify, AtaDirection::In))) return false;
    const std::optional<std::u16string> label = PortLabel(device_);
    if (WordOf(identify, kRotationRate) != kSolidState || !label) return false;
    port = *label;
    name = Widen(AtaModel(identify));
    capacity = IsAtapiDevice(identify) ? u"" : GigabyteText(AtaCapacityInBytes(identify));
    erase_time = WordOf(identify, kEraseTime);
    security_ = WordOf(identify, kSecurityStatus);
    status = StatusOf(security_);
    return true;
  }

  SecureEraseResult EraseDrive() override {
    // Allocated before the first command, so that taking the password off again needs no memory.
    SecretBuffer block = SecretBuffer::Allocate(sizeof(ATA_PASSWORD_BLOCK));
    if (!block) return PasswordNotSet;
    if (!BuildSataEraseRecord()) return IdentifyFailed;
    if (security_ & kSecurityFrozen) return Frozen;

    const bool sets_password = !(security_ & kSecurityEnabled);
    SecureEraseResult result = sets_password ? EnableSecurity(block) : Success;
    if (result == Success) result = EraseUnit(block);
    // Left on the drive, the password would lock the data away at the next power-on.
    if (result == Unsupported || (result != Success && sets_password)) SendPassword(kAtaSecurityDisablePassword, block);
    return result;
  }

 private:
  SecureEraseResult EnableSecurity(MutableByteSpan block) {
    if (EFI_ERROR(SendPassword(kAtaSecuritySetPassword, block))) return PasswordNotSet;
    if (!BuildSataEraseRecord()) return IdentifyFailed;
    return security_ & kSecurityEnabled ? Success : PasswordNotSet;
  }

  // No other command may come between the two.
  SecureEraseResult EraseUnit(MutableByteSpan block) {
    ATA_COMMAND_BLOCK prepare{.Command = kAtaSecurityErasePrepare};
    if (EFI_ERROR(bus_.ExecuteNonDataCommand(&device_, &prepare))) return PrepareFailed;
    const EFI_STATUS erased = SendPassword(kAtaSecurityEraseUnit, block);
    if (EFI_ERROR(erased)) return erased == EFI_DEVICE_ERROR ? Unsupported : EraseFailed;
    return BuildSataEraseRecord() ? Success : IdentifyFailed;
  }

  // A control word of 0 means the user password, high security and a normal erase.
  EFI_STATUS SendPassword(AtaCommand command, MutableByteSpan block) {
    static_assert(sizeof(kErasePassword) - 1 <= sizeof(ATA_PASSWORD_BLOCK::Password));
    std::ranges::fill(block, 0);
    std::ranges::copy(std::string_view(kErasePassword), block.begin() + offsetof(ATA_PASSWORD_BLOCK, Password));
    return Transfer(command, block, AtaDirection::Out);
  }

  EFI_STATUS Transfer(AtaCommand code, MutableByteSpan data, AtaDirection direction) {
    ATA_COMMAND_BLOCK command{.Buffer = data.data(), .ByteCount = static_cast<uint32_t>(data.size()), .Command = code};
    return bus_.ExecutePioDataCommand(&device_, &command, direction);
  }

  AHCI_BUS_PROTOCOL& bus_;
  AHCI_DEVICE& device_;
  uint16_t security_ = 0;
};

}  // namespace

void EnumerateSataDrives(EraseDriveList& drives) {
  for (EFI_HANDLE handle : LocateHandles<AHCI_BUS_PROTOCOL>()) {
    auto* bus = HandleProtocol<AHCI_BUS_PROTOCOL>(handle);
    if (!bus) continue;
    bus->ForEachDevice([&](AHCI_DEVICE& device) {
      if (device.Kind != AHCI_DEVICE::kKindConfigured || device.Type != AHCI_DEVICE::kTypeAta) return;
      auto drive = std::make_unique<SataDrive>(*bus, device);
      if (drive->BuildSataEraseRecord()) drives.push_back(std::move(drive));
    });
  }
}
