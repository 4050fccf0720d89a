/*
 * Operates the storage driver's setup form without showing it, by editing the driver's store and
 * sending it the callbacks that a form browser would send. Opening a page makes the driver refresh
 * the strings and store fields that describe it, so each reader opens first and reads afterwards.
 * Listing, describing and creating volumes are all built from Open, Set, Read and Text. If the
 * driver or its store cannot be found, reads give 0 and calls do nothing, so the lists come out
 * empty.
 */
#include "board/wizards/raid_request.h"

#include <algorithm>
#include <bit>

#include "board/service/setup_service.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/hii/callback_context.h"
#include "engine/hii/hii_strings.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/ifr.h"

namespace {

struct RaidTypeRules {
  uint8_t level;
  uint8_t disks;
};
// Indexed by RaidType, so the rows must keep the order of that enumeration. The second number is
// the least number of disks for the level.
constexpr RaidTypeRules kRules[] = {{kRaidLevel0, 2}, {kRaidLevel1, 2}, {kRaidLevel5, 3}, {kRaidLevel10, 4}};

// It keeps a disk or a volume from pushing the buttons off its page.
constexpr size_t kLongestDriverText = 60;

// Several drivers may offer this protocol. The right one is recognised by the vendor GUID in its
// device path; without a match the result is null.
const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindStorageDriver() {
  for (EFI_HANDLE handle : LocateHandles<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
    const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle);
    const auto node = NodeAs<VENDOR_DEVICE_PATH>(path, HARDWARE_DEVICE_PATH, HW_VENDOR_DP);
    if (node && node->Guid == kRaidDriverPathGuid) return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  }
  return nullptr;
}

// The search exports every package list, so its result is kept for as long as the handle answers.
EFI_HII_HANDLE FindStoragePackage() {
  // The program's own handle marks that nothing has been found yet. A package that no longer
  // reports a language is searched for again.
  static EFI_HII_HANDLE package = kOwnHiiHandle;
  if (size_t index = 0; package == kOwnHiiHandle || HiiGetSupportedLanguages(package).empty()) {
    package = FindHiiHandleByGuid(index);
  }
  return package == kOwnHiiHandle ? nullptr : package;
}

constexpr bool HasBit(uint8_t mask, uint8_t bit) { return mask >> bit & 1; }

// Questions of one kind lie kStep apart, so index 2 is the first question plus twice the step.
constexpr uint16_t NthQuestion(uint16_t first, uint8_t index) { return first + index * raid_question::kStep; }

// Disks on ports 0 and 3 make the mask 0x09. If the driver allows only port 0, 0x01 remains, and
// the caller must check that enough disks are left.
uint8_t SelectRaidPorts(const RaidDisks& disks, uint8_t usable_ports) {
  uint8_t ports = 0;
  for (const RaidDisk& disk : disks) ports |= 1 << disk.port;
  return ports & usable_ports;
}

}  // namespace

size_t DisksNeededFor(RaidType type) { return kRules[type].disks; }

RstRaidRequest::RstRaidRequest() : in_callback_(gInFormCallback, true), driver_(FindStorageDriver()) {}

// Looked up anew on each use, so no pointer is kept across a callback. A missing driver also gives
// null.
RAID_STORE* RstRaidRequest::Store() const {
  return driver_ ? GetVariableBufferAs<RAID_STORE>(kRaidStoreName, kRaidFormSetGuid) : nullptr;
}

uint8_t RstRaidRequest::Read(uint8_t RAID_STORE::*field) const {
  const RAID_STORE* store = Store();
  // As a mask, 0 means no port and no volume, so the loops over it simply find nothing.
  return store ? store->*field : 0;
}

std::u16string RstRaidRequest::Text(EFI_STRING_ID id) const {
  const EFI_HII_HANDLE package = FindStoragePackage();
  return package ? HiiText(package, id).substr(0, kLongestDriverText) : u"";
}

void RstRaidRequest::Call(EFI_BROWSER_ACTION action, uint16_t question, uint8_t type, uint8_t value) {
  EFI_IFR_TYPE_VALUE argument = {.ref = {}};
  // The argument is cleared first, so a driver that reads it as a reference finds zeros around
  // this byte.
  argument.u8 = value;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  // This check covers driver_ as well, since Store gives null without it.
  if (!Store()) return;
  const ScopedScreenLoan screen;
  driver_->Callback(driver_, action, question, type, &argument, &request);
}

void RstRaidRequest::Open(uint16_t question) { Call(EFI_BROWSER_ACTION_CHANGING, question, EFI_IFR_TYPE_REF, 0); }

void RstRaidRequest::Set(size_t offset, uint16_t question, uint8_t value) {
  // The store is changed before the callbacks, so the driver finds the new value there as well as
  // in the argument.
  if (RAID_STORE* store = Store()) MutableBytesOf(*store)[offset] = value;
  Call(EFI_BROWSER_ACTION_CHANGING, question, EFI_IFR_TYPE_NUM_SIZE_8, value);
  Call(EFI_BROWSER_ACTION_CHANGED, question, EFI_IFR_TYPE_NUM_SIZE_8, value);
}

RaidDisks RstRaidRequest::DescribeDisks(uint16_t first_question, uint8_t ports) {
  using namespace raid_string;
  RaidDisks disks;
  for (uint8_t port = 0; port < kRaidPortCount; ++port) {
    if (!HasBit(ports, port)) continue;
    // The same string ids describe every disk, so the page of this port must be opened before its
    // texts are read, and they must be read before the next one is opened.
    Open(NthQuestion(first_question, port));
    const std::u16string interface = Text(kDiskInterface);
    // Any other text, including an empty one, drops the port from the list.
    if (interface != u"SATA" && interface != u"PCIe") continue;
    disks.push_back({port, interface == u"SATA" ? kSataDisks : kPcieDisks,
                     Format(u"%s %s\n%s, %s", Text(kDiskPort), Text(kDiskModel), Text(kDiskSize), interface)});
  }
  return disks;
}

RaidDisks RstRaidRequest::ListDisks(DiskInterface interface) {
  RaidDisks disks = DescribeDisks(raid_question::kDisk, Read(&RAID_STORE::DiskPorts));
  // The interface is known only after a disk's page has been opened, so the filter has to come
  // last.
  std::erase_if(disks, [interface](const RaidDisk& disk) { return disk.interface != interface; });
  return disks;
}

// The numbers are bit positions in the store's mask: 0x05 gives volumes 0 and 2.
std::vector<uint8_t> RstRaidRequest::ListVolumes() const {
  std::vector<uint8_t> volumes;
  for (uint8_t volume = 0; volume < kRaidVolumeCount; ++volume) {
    if (HasBit(Read(&RAID_STORE::Volumes), volume)) volumes.push_back(volume);
  }
  return volumes;
}

RaidVolume RstRaidRequest::DescribeVolume(uint8_t volume) {
  using namespace raid_string;
  Open(NthQuestion(raid_question::kVolume, volume));
  // A braced list is evaluated from left to right, so the volume's texts are taken before the
  // member pages are opened.
  return {Text(kVolumeName), Text(kVolumeLevel), Text(kVolumeSize), Text(kVolumeStatus),
          DescribeDisks(raid_question::kMember, Read(&RAID_STORE::MemberPorts))};
}

// A port that is still selected, from the driver's own page or an earlier attempt, must not join the volume.
void RstRaidRequest::SetRaidPorts(uint8_t ports) {
  for (uint8_t port = 0; port < kRaidPortCount; ++port) {
    // Fetched in each round because Set calls the driver in between. A port that is neither wanted
    // nor selected is skipped; a wanted one is set even if it is selected already.
    const RAID_STORE* store = Store();
    if (!HasBit(ports, port) && !(store && store->Selection[port] == kRaidPortSelected)) continue;
    Set(offsetof(RAID_STORE, Selection) + port, NthQuestion(raid_question::kSelection, port),
        HasBit(ports, port) ? kRaidPortSelected : 0);
  }
}

std::optional<uint8_t> RstRaidRequest::CreateVolume(RaidType type, const RaidDisks& disks) {
  // Must be read before the creation, as the new volume is recognised by comparison with it.
  const uint8_t volumes_before = Read(&RAID_STORE::Volumes);
  Open(raid_question::kCreateForm);
  if (type != kRaid0) Set(offsetof(RAID_STORE, Level), raid_question::kLevel, kRules[type].level);
  // The usable ports are read after the level is set, so that the driver can take the level into
  // account.
  const uint8_t ports = SelectRaidPorts(disks, Read(&RAID_STORE::UsablePorts));
  // Giving up here leaves the port selection untouched. RAID 5 with three chosen disks, one of
  // them unusable, counts 2 against 3 and ends here.
  if (std::popcount(ports) < kRules[type].disks) return std::nullopt;
  SetRaidPorts(ports);
  if (type == kRaid0) Set(offsetof(RAID_STORE, StripSize), raid_question::kStripSize, kRaid0StripSize);
  Open(raid_question::kCreate);

  // With 0x01 before and 0x03 now, volume 1 is returned. If no new bit appears, the creation
  // counts as failed.
  for (const uint8_t volume : ListVolumes()) {
    if (!HasBit(volumes_before, volume)) return volume;
  }
  return std::nullopt;
}
