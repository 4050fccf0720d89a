// Turns the boot order and the legacy device order into the priorities by which the legacy BIOS boots.
#include "engine/boot/legacy_order.h"

namespace {

class PriorityWriter {
 public:
  // Takes back the priorities of an earlier attempt.
  explicit PriorityWriter(std::span<BBS_TABLE> table) : table_(table), stored_(ReadStoredLegacyDevOrder()) {
    for (BBS_TABLE& entry : table_) {
      const uint16_t priority = entry.BootPriority;
      if (priority != BBS_DO_NOT_BOOT_FROM && priority != BBS_LOWEST_PRIORITY && priority != BBS_IGNORE_ENTRY) {
        entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
      }
    }
  }

  bool PutNext(size_t bbs_index) {
    if (bbs_index >= table_.size()) return false;
    table_[bbs_index].BootPriority = next_++;
    return true;
  }

  // Bars the option's disabled devices and ranks those of the others that `wants_rank`. False for a damaged group.
  bool AssignGroupBbsPriorities(const BOOT_OPTION* option, bool (*wants_rank)(uint16_t priority)) {
    if (!option || option->LegacyDevices.empty()) return true;
    const auto group = LEGACY_DEV_ORDER_GROUP::At(stored_, option->LegacyGroupOffset);
    if (!group) return false;

    for (const LEGACY_DEVICE_ENTRY& device : option->LegacyDevices) {
      if (device.BbsIndex >= table_.size()) return false;
      if (!OrderContains(group->Entries, device.BbsIndex)) table_[device.BbsIndex].BootPriority = BBS_DO_NOT_BOOT_FROM;
    }
    for (const uint16_t entry : group->Entries) {
      if (LEGACY_DEV_ORDER_GROUP::IsDisabled(entry)) continue;
      if (entry >= table_.size()) return false;
      if (wants_rank(table_[entry].BootPriority)) PutNext(entry);
    }
    return true;
  }

 private:
  std::span<BBS_TABLE> table_;
  Buffer stored_;
  uint16_t next_ = 0;
};

bool IsNeitherFirstNorBarred(uint16_t priority) { return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM; }

bool IsUnranked(uint16_t priority) { return priority == BBS_UNPRIORITIZED_ENTRY; }

void AssignBbsPriorities(PriorityWriter& priorities) {
  for (const uint16_t number : kBootOptions.ReadStoredOrder()) {
    if (!priorities.AssignGroupBbsPriorities(FindBootOption(number), IsUnranked)) return;
  }
}

}  // namespace

void PrepareLegacyBootPriorities(const BOOT_OPTION& option, std::span<const uint16_t> remaining) {
  BbsInfo bbs;
  if (EFI_ERROR(GetBbsInfo(&bbs))) return;
  PriorityWriter priorities(bbs.table);
  if (remaining.empty()) priorities.AssignGroupBbsPriorities(&option, IsNeitherFirstNorBarred);
  for (const uint16_t number : remaining) {
    priorities.AssignGroupBbsPriorities(FindBootOption(number), IsNeitherFirstNorBarred);
  }
}

EFI_STATUS PrioritizeLegacyDevice(const BOOT_OPTION& option, size_t device) {
  BbsInfo bbs;
  if (const EFI_STATUS status = GetBbsInfo(&bbs); EFI_ERROR(status)) return status;
  PriorityWriter priorities(bbs.table);
  if (device >= option.LegacyDevices.size() || !priorities.PutNext(option.LegacyDevices[device].BbsIndex)) {
    return EFI_INVALID_PARAMETER;
  }
  AssignBbsPriorities(priorities);
  return EFI_SUCCESS;
}
