// Works the storage driver's RAID form as a form browser would: it writes into the form's store and calls the driver
// back for the questions concerned. Without the driver there are no disks and no volumes, and nothing is done.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/guards.h"
#include "platform/uefi/board_raid.h"
#include "platform/uefi/hii.h"

enum DiskInterface : uint8_t { kPcieDisks = 0, kSataDisks = 1 };
enum RaidType : uint8_t { kRaid0 = 0, kRaid1 = 1, kRaid5 = 2, kRaid10 = 3 };

struct RaidDisk {
  uint8_t port;
  DiskInterface interface;
  std::u16string text;  // two lines
};
using RaidDisks = std::vector<RaidDisk>;

struct RaidVolume {
  std::u16string name, level, size, status;
  RaidDisks disks;
};

// The fewest disks that a type needs. All but RAID 0 also take no more.
size_t DisksNeededFor(RaidType type);

// The engine counts as being inside a form callback while one exists, so keep it for one request only.
class RstRaidRequest {
 public:
  RstRaidRequest();

  // In the order of their ports.
  RaidDisks ListDisks(DiskInterface interface);
  std::vector<uint8_t> ListVolumes() const;
  RaidVolume DescribeVolume(uint8_t volume);

  // Wipes no disk but these, and none at all when too few of them can be used. Returns the new volume.
  std::optional<uint8_t> CreateVolume(RaidType type, const RaidDisks& disks);

 private:
  // The engine may move the store during any callback.
  RAID_STORE* Store() const;
  uint8_t Read(uint8_t RAID_STORE::*field) const;
  std::u16string Text(EFI_STRING_ID id) const;

  void Call(EFI_BROWSER_ACTION action, uint16_t question, uint8_t type, uint8_t value);
  void Open(uint16_t question);
  void Set(size_t offset, uint16_t question, uint8_t value);

  RaidDisks DescribeDisks(uint16_t first_question, uint8_t ports);
  void SetRaidPorts(uint8_t ports);

  const ScopedValue<bool> in_callback_;
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* const driver_;
};
