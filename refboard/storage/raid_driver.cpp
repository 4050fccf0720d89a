#include <algorithm>
#include <bit>

#include "platform/base/debug.h"
#include "platform/base/drive_identity.h"
#include "platform/base/strings.h"
#include "platform/uefi/board_raid.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/ifr.h"
#include "platform/uefi/request_variables.h"
#include "refboard/forms/forms_driver.h"
#include "refboard/forms/raid_forms.h"
#include "refboard/options.h"
#include "refboard/storage/storage.h"

namespace refboard {
namespace {

constexpr char16_t kVolumesVariable[] = u"RaidVolumes";
constexpr uint64_t kDiskBytes = 500'107'862'016;
constexpr uint8_t kUsualStripSize = 16;

// It exists when it has ports.
struct Volume {
  uint8_t level;
  uint8_t ports;

  int DiskCount() const { return std::popcount(ports); }

  int LevelNumber() const {
    return level == kRaidLevel1 ? 1 : level == kRaidLevel5 ? 5 : level == kRaidLevel10 ? 10 : 0;
  }

  // 0 when the level cannot be built from so many disks.
  int DataDisks() const {
    switch (level) {
      case kRaidLevel1:
        return DiskCount() == 2 ? 1 : 0;
      case kRaidLevel5:
        return DiskCount() >= 3 ? DiskCount() - 1 : 0;
      case kRaidLevel10:
        return DiskCount() == 4 ? 2 : 0;
      default:
        return DiskCount() >= 2 ? DiskCount() : 0;
    }
  }
};
using Volumes = std::array<Volume, kRaidVolumeCount>;

std::optional<uint8_t> IndexOf(EFI_QUESTION_ID question, uint16_t first, uint8_t count) {
  const int distance = question - first;
  if (distance < 0 || distance % raid_question::kStep || distance / raid_question::kStep >= count) return std::nullopt;
  return distance / raid_question::kStep;
}

class RaidDriver final : public FormsDriver {
 public:
  RaidDriver() : FormsDriver(raid_forms::Forms()) {
    SetPathGuid(kRaidDriverPathGuid);
    disks_.resize(kRaidPortCount, '-');
    ResetChoices();
    Announce();
  }

 private:
  EFI_STATUS OnCallback(const FormCallback& call) override {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) {
      OnOpened(call.question);
    } else if (call.action == EFI_BROWSER_ACTION_CHANGED) {
      OnChanged(call.question, call.value->u8);
    } else {
      return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
  }

  void OnOpened(EFI_QUESTION_ID question) {
    using namespace raid_question;
    if (const auto port = IndexOf(question, kDisk, kRaidPortCount)) return DescribeDisk(*port);
    if (const auto port = IndexOf(question, kMember, kRaidPortCount)) return DescribeDisk(*port);
    if (const auto volume = IndexOf(question, kVolume, kRaidVolumeCount)) {
      DescribeVolume(*volume);
    } else if (question == kCreateForm) {
      ResetChoices();
    } else if (question == kCreate) {
      CreateVolume();
    } else if (question == raid_forms::Question::DeleteVolume) {
      Replace(volumes_[open_volume_], {});
    } else {
      return;
    }
    Announce();
  }

  void OnChanged(EFI_QUESTION_ID question, uint8_t value) {
    if (question == raid_question::kLevel) store_.Level = value;
    if (question == raid_question::kStripSize) store_.StripSize = value;
    if (const auto port = IndexOf(question, raid_question::kSelection, kRaidPortCount)) store_.Selection[*port] = value;
  }

  void ResetChoices() {
    store_.Level = kRaidLevel0;
    store_.StripSize = kUsualStripSize;
    std::ranges::fill(store_.Selection, 0);
  }

  void DescribeDisk(uint8_t port) {
    const bool sata = ToUpper(disks_[port]) == 'S';
    SetText(raid_string::kDiskPort, Format(u"Port %d", port + 1));
    SetText(raid_string::kDiskModel, sata ? u"KORU SATA SSD 500GB" : u"KORU PCIe SSD 500GB");
    SetText(raid_string::kDiskSize, GigabyteText(kDiskBytes));
    SetText(raid_string::kDiskInterface, sata ? u"SATA" : u"PCIe");
  }

  void DescribeVolume(uint8_t index) {
    const Volume& volume = volumes_[open_volume_ = index];
    store_.MemberPorts = volume.ports;
    SetText(raid_string::kVolumeName, Format(u"Volume%d", index + 1));
    SetText(raid_string::kVolumeLevel, Format(u"RAID %d", volume.LevelNumber()));
    SetText(raid_string::kVolumeSize, GigabyteText(kDiskBytes * volume.DataDisks()));
    SetText(raid_string::kVolumeStatus, u"Normal");
  }

  void CreateVolume() {
    Volume volume = {store_.Level, 0};
    for (uint8_t port = 0; port < kRaidPortCount; ++port) {
      if (store_.Selection[port] == kRaidPortSelected) volume.ports |= 1 << port;
    }
    const auto slot = std::ranges::find(volumes_, 0, &Volume::ports);
    const bool possible = slot != volumes_.end() && volume.DataDisks() && !(volume.ports & ~store_.UsablePorts);
    const bool created = possible && !Option("raid-fault");
    if (created) Replace(*slot, volume);
    DebugPrint("board: RAID %d on ports %02X with %d KB strips %s\n", volume.LevelNumber(), volume.ports,
               store_.StripSize, created ? "created" : "refused");
  }

  void Replace(Volume& slot, Volume volume) {
    slot = volume;
    SetVariableData(kVolumesVariable, kRaidFormSetGuid, kVariableStoredBoot, BytesOf(volumes_));
  }

  // Brings the masks up to date, in the variable and in the browser's copy of it.
  void Announce() {
    uint8_t taken = store_.Volumes = store_.DiskPorts = store_.UsablePorts = 0;
    for (uint8_t index = 0; index < kRaidVolumeCount; ++index) {
      taken |= volumes_[index].ports;
      if (volumes_[index].ports) store_.Volumes |= 1 << index;
    }
    for (uint8_t port = 0; port < kRaidPortCount; ++port) {
      if (IsLetter(disks_[port])) store_.DiskPorts |= 1 << port & ~taken;
      if (IsUpperLetter(disks_[port])) store_.UsablePorts |= 1 << port & ~taken;
    }
    Store(kRaidStoreName, BytesOf(store_));
    Show(kRaidStoreName, 0, BytesOf(store_));
  }

  std::string disks_ = Option("raid-disks").value_or("SS");
  Volumes volumes_ = GetVariableAs<Volumes>(kVolumesVariable, kRaidFormSetGuid).value_or(Volumes{});
  RAID_STORE store_ = {};
  uint8_t open_volume_ = 0;
};

}  // namespace

void ServeRaidRequest() {
  uint32_t attributes = 0;
  auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid, &attributes);
  if (!setup || !kWizardRaidFlag.Read()) return;
  setup->SataRaidMode = 1;
  SetVariableData(kSetupVariableName, kSetupVariableGuid, attributes, BytesOf(*setup));
}

void InstallRaidDriver() {
  const auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
  if (!setup || !setup->SataRaidMode) return;
  static RaidDriver driver;
  driver.Publish();
}

}  // namespace refboard
