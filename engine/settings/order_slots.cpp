#include "engine/settings/order_slots.h"

#include <algorithm>

#include "engine/boot/boot_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"

namespace {

constexpr uint32_t kBbsHardDisk = 2;
constexpr uint16_t kBbsIndexMask = 0xFF;

void MarkDisabledOptions(const OptionKind& kind) {
  if (kind.order_variable_id >= gCurrentCache.size()) return;
  for (uint16_t& number : gCurrentCache[kind.order_variable_id].AsArray<uint16_t>()) {
    const BOOT_OPTION* option = kind.Find(number);
    if (option && !option->IsActive() && !option->IsHidden()) number = kind.marker;
  }
}

// Up to the end, or to the first group that is damaged.
std::vector<LEGACY_DEV_ORDER_GROUP> ReadGroups(ByteSpan order) {
  std::vector<LEGACY_DEV_ORDER_GROUP> groups;
  size_t offset = 0;
  while (auto group = LEGACY_DEV_ORDER_GROUP::At(order, offset)) {
    offset += group->Size();
    groups.push_back(std::move(*group));
  }
  return groups;
}

void MarkDisabledLegacyDevices() {
  if (VARIABLE_ID_LEGACY_DEV_ORDER >= gCurrentCache.size()) return;
  Buffer& order = gCurrentCache[VARIABLE_ID_LEGACY_DEV_ORDER];
  std::vector<uint8_t> marked;
  for (LEGACY_DEV_ORDER_GROUP& group : ReadGroups(order)) {
    std::ranges::replace_if(
        group.Entries, [](uint16_t entry) { return entry > kBbsIndexMask; }, gBootOrderMarker);
    group.AppendTo(&marked);
  }
  std::ranges::copy(marked, order.begin());
}

bool StartsWithUsbDevice(const LEGACY_DEV_ORDER_GROUP& group, const BbsInfo& bbs) {
  if (group.Entries.empty()) return false;
  const size_t index = group.Entries.front() & kBbsIndexMask;
  return index < bbs.table.size() && IsUsbDevice(bbs.table[index].DeviceHandle);
}

// USB disks and other hard disks form two groups of the same type.
bool AreOfOneKind(const LEGACY_DEV_ORDER_GROUP& first, const LEGACY_DEV_ORDER_GROUP& second, const BbsInfo& bbs) {
  return first.Type == second.Type &&
         (first.Type != kBbsHardDisk || StartsWithUsbDevice(first, bbs) == StartsWithUsbDevice(second, bbs));
}

}  // namespace

std::vector<uint16_t> CachedOptionOrder(const OptionKind& kind) {
  std::vector<uint16_t> order = ToOrder(CacheOrNvramReadVariable(kind.order_variable_id));
  order.resize(kind.options.size(), kind.marker);
  return order;
}

Buffer OptionOrderSlotChange(const OptionKind& kind, uint32_t offset, ByteSpan values) {
  std::vector<uint16_t> order = CachedOptionOrder(kind);
  size_t slot = offset / sizeof(uint16_t);
  if (slot >= order.size()) return {};
  if (values.size() == 1) ChangeOrderSlot(order, slot, values[0], kind.marker);
  for (uint16_t value : ToOrder(values)) {
    if (slot < order.size()) ChangeOrderSlot(order, slot++, value, kind.marker);
  }
  return Buffer::CopyOf(ElementBytes(order));
}

void MarkDisabledOrderSlots() {
  MarkDisabledOptions(kBootOptions);
  MarkDisabledOptions(kDriverOptions);
  MarkDisabledLegacyDevices();
}

Buffer ArrangeDefaultLegacyDevOrder(ByteSpan defaults) {
  BbsInfo bbs;
  if (defaults.empty() || EFI_ERROR(GetBbsInfo(&bbs))) return {};
  const Buffer stored = NvramReadVariable(VARIABLE_ID_LEGACY_DEV_ORDER);
  const std::vector<LEGACY_DEV_ORDER_GROUP> groups = ReadGroups(defaults);
  size_t covered = 0;
  for (const LEGACY_DEV_ORDER_GROUP& group : groups) covered += group.Size();
  if (stored.size() != defaults.size() || covered != defaults.size()) return {};

  std::vector<uint8_t> arranged;
  for (const LEGACY_DEV_ORDER_GROUP& wanted : ReadGroups(stored)) {
    const auto match =
        std::ranges::find_if(groups, [&](const auto& group) { return AreOfOneKind(group, wanted, bbs); });
    if (match != groups.end()) match->AppendTo(&arranged);
  }
  return Buffer::CopyOf(arranged.size() == defaults.size() ? arranged : defaults);
}

bool IsUsbDevice(EFI_HANDLE handle) {
  for (const EFI_DEVICE_PATH_PROTOCOL* node : DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle))) {
    if (node->Type != MESSAGING_DEVICE_PATH) continue;
    if (node->SubType == MSG_USB_DP || node->SubType == MSG_USB_CLASS_DP || node->SubType == MSG_USB_WWID_DP) {
      return true;
    }
  }
  return false;
}
