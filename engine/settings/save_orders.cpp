#include "engine/settings/save_orders.h"

#include <algorithm>

#include "engine/boot/boot_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/settings/order_slots.h"
#include "platform/base/byte_reader.h"
#include "platform/base/device_paths.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/variable.h"

namespace {

bool Contains(std::span<const uint16_t> numbers, uint16_t number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

void ActivateListedOptions(const OptionKind& kind) {
  const std::vector<uint16_t> listed = ToOrder(CacheOrNvramReadVariable(kind.order_variable_id));
  for (BOOT_OPTION& option : kind.options) {
    if (option.IsHidden()) continue;
    option.Attributes &= ~BOOT_OPTION::kActive;
    if (Contains(listed, option.Number)) option.Attributes |= BOOT_OPTION::kActive;
  }
}

std::optional<uint32_t> StoredAttributes(const OptionKind& kind, const BOOT_OPTION& option) {
  const std::u16string name = kind.VariableName(option.Number);
  return ReadAt<uint32_t>(GetVariableData(name.c_str(), kGlobalVariableGuid), 0);
}

bool LeavesUse(const OptionKind& kind, const BOOT_OPTION& option) {
  const auto stored = StoredAttributes(kind, option);
  return stored && (*stored & BOOT_OPTION::kActive) && !option.IsActive();
}

void StoreAttributes(const OptionKind& kind, const BOOT_OPTION& option, UnsavedVariables& unsaved) {
  const std::u16string name = kind.VariableName(option.Number);
  Buffer variable = GetVariableData(name.c_str(), kGlobalVariableGuid);
  const auto stored = ReadAt<uint32_t>(variable, 0);
  if (!stored) {
    // One that is there but cannot be read for want of memory keeps its attributes, which may not be the chosen ones.
    if (!variable && VariableExists(name.c_str(), kGlobalVariableGuid)) unsaved.push_back(name);
    return;
  }
  WriteAt(variable, 0, option.Attributes);
  const EFI_STATUS status = SetVariableData(name.c_str(), kGlobalVariableGuid, kVariableStoredRuntime, variable);
  if (EFI_ERROR(status) && *stored != option.Attributes) unsaved.push_back(name);
}

void ReplaceMarkersByDisabledOptions(const OptionKind& kind, std::span<uint16_t> order) {
  auto slot = order.begin();
  for (const BOOT_OPTION& option : kind.options) {
    if (option.IsActive() || option.IsHidden()) continue;
    slot = std::find(slot, order.end(), kind.marker);
    if (slot == order.end()) return;
    *slot = option.Number;
  }
}

void AppendDevicePathOf(uint16_t bbs_index, std::vector<uint8_t>& paths) {
  BbsInfo bbs;
  if (EFI_ERROR(GetBbsInfo(&bbs)) || bbs_index >= bbs.table.size()) return;
  const ByteSpan path = DevicePathBytes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(bbs.table[bbs_index].DeviceHandle));
  paths.insert(paths.end(), path.begin(), path.end());
}

// The store names a disabled device where the cache has only a marker.
void NameDisabledDevices(const BOOT_OPTION& option, LEGACY_DEV_ORDER_GROUP& group, std::vector<uint8_t>& paths) {
  for (const LEGACY_DEVICE_ENTRY& device : option.LegacyDevices) {
    if (Contains(group.Entries, device.BbsIndex)) continue;
    const auto marker = std::ranges::find(group.Entries, gBootOrderMarker);
    if (marker == group.Entries.end()) return;
    *marker = LEGACY_DEV_ORDER_GROUP::kDisabled | device.BbsIndex;
    AppendDevicePathOf(device.BbsIndex, paths);
  }
}

struct SortedLegacyOrder {
  std::vector<uint8_t> cached;
  std::vector<uint8_t> stored;
  std::vector<uint8_t> disabled_paths;
};

// Moves the options' group offsets along with their groups.
SortedLegacyOrder SortLegacyGroups(ByteSpan groups, std::span<const uint16_t> boot_order) {
  SortedLegacyOrder sorted;
  for (uint16_t number : boot_order) {
    BOOT_OPTION* option = FindBootOption(number);
    if (!option) break;
    if (!option->IsLegacy() || option->LegacyDevices.empty()) continue;
    auto group = LEGACY_DEV_ORDER_GROUP::At(groups, option->LegacyGroupOffset);
    if (!group) break;
    option->LegacyGroupOffset = sorted.cached.size();
    group->AppendTo(&sorted.cached);
    NameDisabledDevices(*option, *group, sorted.disabled_paths);
    group->AppendTo(&sorted.stored);
  }
  return sorted;
}

}  // namespace

// The options that come into use are written first, then the order, and the options that go out of use last, and only
// when everything before them was written. A save that stops anywhere, or fails, leaves the old options or the new ones
// to boot from, and never none.
void SaveOptionOrder(const OptionKind& kind, UnsavedVariables& unsaved) {
  // Without a single option, as before discovery, the order would be written empty, which deletes it.
  if (kind.options.empty()) return;
  ActivateListedOptions(kind);
  std::vector<const BOOT_OPTION*> leaving;
  const size_t failures = unsaved.size();
  for (const BOOT_OPTION& option : kind.options) {
    if (LeavesUse(kind, option)) {
      leaving.push_back(&option);
    } else {
      StoreAttributes(kind, option, unsaved);
    }
  }

  std::vector<uint16_t> order = CachedOptionOrder(kind);
  ReplaceMarkersByDisabledOptions(kind, order);
  const bool changed = order != kind.ReadStoredOrder();
  if (changed && kind.order_variable_id == VARIABLE_ID_BOOT_ORDER) SignalProtocolEvent(ENGINE_EVENT_BOOT_ORDER_CHANGED);
  if (EFI_ERROR(kind.WriteStoredOrder(order)) && changed) unsaved.push_back(kind.order_name);

  const bool written = unsaved.size() == failures;
  for (const BOOT_OPTION* option : leaving) {
    if (written) {
      StoreAttributes(kind, *option, unsaved);
    } else {
      unsaved.push_back(kind.VariableName(option->Number));
    }
  }
}

EFI_STATUS SaveBootOrders(Buffer& legacy_entry) {
  SortedLegacyOrder sorted = SortLegacyGroups(legacy_entry, kBootOptions.ReadStoredOrder());
  // Without a single group, as before discovery, the stored variable would be overwritten with zeros.
  if (sorted.cached.empty()) return EFI_SUCCESS;
  sorted.cached.resize(legacy_entry.size());
  sorted.stored.resize(legacy_entry.size());
  std::ranges::copy(sorted.cached, legacy_entry.begin());

  uint32_t attributes = kVariableStoredRuntime;
  const Buffer before = GetVariableData(u"LegacyDevOrder", kLegacyDevOrderGuid, &attributes);
  const bool changed = !std::ranges::equal(before, sorted.stored);
  if (before && changed) SignalProtocolEvent(ENGINE_EVENT_BOOT_ORDER_CHANGED);

  const EFI_STATUS order_status = SetVariableData(u"LegacyDevOrder", kLegacyDevOrderGuid, attributes, sorted.stored);
  const EFI_STATUS paths_status =
      SetVariableData(u"DisabledDevs", kBootManagerGuid, kVariableStoredBoot, sorted.disabled_paths);
  if (!changed) return EFI_SUCCESS;
  return EFI_ERROR(order_status) || sorted.disabled_paths.empty() ? order_status : paths_status;
}
