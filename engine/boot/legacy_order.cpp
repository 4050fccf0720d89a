#include "engine/boot/legacy_order.h"

#include <algorithm>

#include "engine/boot/names.h"
#include "engine/forms/ifr_access.h"
#include "engine/settings/save.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/device_paths.h"
#include "platform/base/protocol.h"
#include "platform/base/protocol_event.h"
#include "platform/base/variable.h"

EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios = nullptr;

namespace {

using Group = LEGACY_DEV_ORDER_GROUP;

size_t BbsIndex(uint16_t entry) { return entry & ~Group::kDisabled; }

// Nothing when any group is damaged.
std::optional<std::vector<Group>> ReadGroups(ByteSpan variable) {
  std::vector<Group> groups;
  for (size_t offset = 0; offset < variable.size(); offset += groups.back().Size()) {
    auto group = Group::At(variable, offset);
    if (!group) return std::nullopt;
    groups.push_back(std::move(*group));
  }
  return groups;
}

bool IsInsideTable(const std::vector<Group>& groups, const BbsInfo& bbs) {
  return std::all_of(groups.begin(), groups.end(), [&bbs](const Group& group) {
    return std::all_of(group.Entries.begin(), group.Entries.end(),
                       [&bbs](uint16_t entry) { return BbsIndex(entry) < bbs.table.size(); });
  });
}

bool IsOfType(const Group& group, const BOOT_OPTION& option) {
  return !group.Entries.empty() && group.Type == option.LegacyDeviceType();
}

bool IsSamePath(std::optional<ByteSpan> bytes, const EFI_DEVICE_PATH_PROTOCOL* path) {
  const auto* other = reinterpret_cast<const uint8_t*>(path);
  return bytes && std::equal(bytes->begin(), bytes->end(), other, other + EfiDevicePathSize(path));
}

// A BBS index says nothing about which drive it is this time, so a device stays disabled only if its path is listed.
void ReviewDisabledDevices(Group& group, const BbsInfo& bbs) {
  for (uint16_t& entry : group.Entries) {
    if (Group::IsDisabled(entry) &&
        (group.Type == BBS_EMBED_NETWORK || !IsDeviceInDisabledDevs(bbs.table[BbsIndex(entry)]))) {
      entry = static_cast<uint16_t>(BbsIndex(entry));
    }
  }
  SwapToBack(group.Entries, Group::IsDisabled);
}

void ListDevices(BOOT_OPTION& option, const Group& group, const BbsInfo& bbs) {
  option.LegacyDevices.clear();
  for (const uint16_t entry : group.Entries) {
    const size_t index = BbsIndex(entry);
    option.LegacyDevices.push_back(
        {static_cast<uint16_t>(index), BuildLegacyEntryName(bbs.table[index], index, bbs.channels)});
  }
}

// Removes the option's group from the list, so that no later option gets it too.
std::optional<Group> TakeGroup(std::vector<Group>& groups, const BOOT_OPTION& option, const BbsInfo& bbs) {
  const auto match = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
    return IsOfType(group, option) &&
           LegacyGroupMatchesOption(option, group, bbs.table[BbsIndex(group.Entries[0])].DeviceHandle);
  });
  if (match == groups.end()) return std::nullopt;
  Group group = std::move(*match);
  groups.erase(match);
  return group;
}

struct SyncedOrders {
  std::vector<uint16_t> boot_order;
  std::vector<uint8_t> legacy_dev_order;
  uint16_t group_count = 0;
};

// Keeps the EFI options of the order, and the legacy options that find a group; those get the group's devices.
SyncedOrders GiveGroupsToOptions(std::span<const uint16_t> order, std::vector<Group>& groups, const BbsInfo& bbs) {
  SyncedOrders synced;
  for (const uint16_t number : order) {
    BOOT_OPTION* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacy()) {
      auto group = TakeGroup(groups, *option, bbs);
      if (!group) continue;
      ReviewDisabledDevices(*group, bbs);
      ListDevices(*option, *group, bbs);
      option->LegacyGroupOffset = synced.legacy_dev_order.size();
      group->AppendTo(&synced.legacy_dev_order);
      ++synced.group_count;
    }
    synced.boot_order.push_back(number);
  }
  return synced;
}

void WriteGroupCount(uint16_t count) {
  SetVariableData(u"LegacyDev", kLegacyDevOrderGuid, kVariableBoot, BytesOf(count));
  SetVariableData(u"LegacyGroup", kLegacyDevOrderGuid, kVariableBoot, BytesOf(uint16_t{0}));
}

// The group of gCurrentBootOption in the cached variable, and the entry of it at a byte offset.
struct EditedEntry {
  Buffer variable;
  Group group;
  size_t position;
};

std::optional<EditedEntry> FindEditedEntry(size_t offset) {
  if (!gCurrentBootOption) return std::nullopt;
  Buffer variable = CacheCopyVariable(VARIABLE_ID_LEGACY_DEV_ORDER);
  auto group = Group::At(variable, gCurrentBootOption->LegacyGroupOffset);
  const size_t first = gCurrentBootOption->LegacyGroupOffset + Group::kHeaderSize;
  const size_t position = (offset - first) / sizeof(uint16_t);
  if (!group || offset < first || position >= group->Entries.size()) return std::nullopt;
  return EditedEntry{std::move(variable), std::move(*group), position};
}

}  // namespace

std::optional<Group> Group::At(ByteSpan variable, size_t offset) {
  ByteReader reader(variable);
  if (!reader.Seek(offset)) return std::nullopt;
  const auto type = reader.U32();
  const auto length = reader.U16();
  if (!type || !length || *length == 0 || *length % sizeof(uint16_t)) return std::nullopt;
  const auto entries = reader.Bytes(*length - sizeof(*length));
  if (!entries) return std::nullopt;
  return Group{*type, ToOrder(*entries)};
}

void Group::AppendTo(std::vector<uint8_t>* variable) const {
  const auto length = static_cast<uint16_t>(Size() - sizeof(Type));
  for (const ByteSpan field : {BytesOf(Type), BytesOf(length), ElementBytes(Entries)}) {
    variable->insert(variable->end(), field.begin(), field.end());
  }
}

EFI_STATUS GetLegacyBiosProtocol() {
  if (!gLegacyBios) gLegacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  return gLegacyBios ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS GetBbsInfo(BbsInfo* info) {
  EFI_STATUS status = GetLegacyBiosProtocol();
  if (EFI_ERROR(status)) return status;
  uint16_t channel_count = 0, entry_count = 0;
  HDD_INFO* channels = nullptr;
  BBS_TABLE* table = nullptr;
  status = gLegacyBios->GetBbsInfo(gLegacyBios, &channel_count, &channels, &entry_count, &table);
  if (!EFI_ERROR(status)) *info = {{channels, channel_count}, {table, entry_count}};
  return status;
}

Buffer ReadStoredLegacyDevOrder(uint32_t* attributes) {
  return GetVariableData(u"LegacyDevOrder", kLegacyDevOrderGuid, attributes);
}

void SyncLegacyDevOrder() {
  BbsInfo bbs;
  if (EFI_ERROR(GetBbsInfo(&bbs))) return;
  uint32_t attributes = kVariableStoredRuntime;
  const Buffer stored = ReadStoredLegacyDevOrder(&attributes);
  const std::vector<uint16_t> stored_order = kBootOptions.ReadStoredOrder();
  if (!stored || stored_order.empty()) return WriteGroupCount(0);
  auto groups = ReadGroups(stored);
  if (!groups || !IsInsideTable(*groups, bbs)) return;

  const SyncedOrders synced = GiveGroupsToOptions(stored_order, *groups, bbs);
  SetVariableData(u"LegacyDevOrder", kLegacyDevOrderGuid, attributes, synced.legacy_dev_order);
  kBootOptions.WriteStoredOrder(synced.boot_order);
  WriteGroupCount(synced.group_count);
}

bool LegacyGroupMatchesOption(const BOOT_OPTION& option, const Group& group, EFI_HANDLE device) {
  ByteReader paths(option.FilePath);
  ReadDevicePath(paths);
  const auto* device_path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device);
  if (paths.AtEnd() || !device_path) return true;
  return IsSamePath(ReadDevicePath(paths), device_path) || device_path->Type == group.Type;
}

bool IsDeviceInDisabledDevs(const BBS_TABLE& entry) {
  const auto* device_path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(entry.DeviceHandle);
  if (!device_path) return true;
  const Buffer disabled = GetVariableData(u"DisabledDevs", kBootManagerGuid);
  for (ByteReader paths(disabled); const auto path = ReadDevicePath(paths);) {
    if (IsSamePath(path, device_path)) return true;
  }
  return false;
}

void RebuildLegacyDevOrderCopy(Buffer* destination, ByteSpan source) {
  BbsInfo bbs;
  const std::vector<uint16_t> order = kBootOptions.ReadStoredOrder();
  const auto groups = ReadGroups(source);
  if (EFI_ERROR(GetBbsInfo(&bbs)) || order.empty() || !groups) return;
  // Offsets must not change unless the copy that they refer to does.
  if (!std::all_of(order.begin(), order.end(), FindBootOption)) return;

  std::vector<uint8_t> rebuilt;
  for (const uint16_t number : order) {
    BOOT_OPTION& option = *FindBootOption(number);
    if (option.LegacyDevices.empty()) continue;
    const auto match = std::find_if(groups->begin(), groups->end(), [&option](const Group& group) {
      return IsOfType(group, option) && OrderContains(group.Entries, option.LegacyDevices[0].BbsIndex);
    });
    if (match == groups->end()) continue;
    option.LegacyGroupOffset = rebuilt.size();
    match->AppendTo(&rebuilt);
  }
  rebuilt.resize(std::max(rebuilt.size(), source.size()));
  CacheReplaceEntry(*destination, Buffer::CopyOf(rebuilt));

  const Buffer stored = ReadStoredLegacyDevOrder();
  if (stored && !std::equal(stored.begin(), stored.end(), rebuilt.begin(), rebuilt.end())) {
    SignalProtocolEvent(ENGINE_EVENT_BOOT_ORDER_CHANGED);
  }
}

void SelectLegacyBootOption(size_t n) {
  for (BOOT_OPTION& option : gBootOptions) {
    if (!option.IsLegacy() || (gHideHiddenOptions && option.IsHidden()) || n-- != 0) continue;
    gCurrentBootOption = &option;
    return;
  }
}

uint16_t GetAdjacentLegacyOrderValue(const CONTROL_INFO* control, bool previous) {
  const auto edited = FindEditedEntry(GetIfrVarOffset(*control));
  if (!edited) return gBootOrderMarker;
  const std::vector<uint16_t>& entries = edited->group.Entries;
  const uint16_t current = entries[edited->position];
  const size_t neighbour = previous ? edited->position - 1 : edited->position + 1;
  if (current == gBootOrderMarker || neighbour >= entries.size() || entries[neighbour] == gBootOrderMarker)
    return current;
  return entries[neighbour];
}

EFI_STATUS SetLegacyOrderEntry(uint16_t value, size_t offset, Buffer* order) {
  auto edited = FindEditedEntry(offset);
  if (!edited) return EFI_INVALID_PARAMETER;
  ChangeOrderSlot(edited->group.Entries, edited->position, value, gBootOrderMarker);
  const ByteSpan entries = ElementBytes(edited->group.Entries);
  std::copy(entries.begin(), entries.end(),
            edited->variable.begin() + gCurrentBootOption->LegacyGroupOffset + Group::kHeaderSize);
  *order = std::move(edited->variable);
  return EFI_SUCCESS;
}
