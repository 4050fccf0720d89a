#include "engine/boot/delete_option.h"

#include <algorithm>
#include <utility>

#include "engine/boot/boot_menu.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"

namespace {

struct DeletedOption {
  const OptionKind* kind;
  size_t position;
  BOOT_OPTION record;
};

std::vector<DeletedOption> deleted_options;

// Runs a change that moves the records, and then repairs whatever refers to them by address or position.
template <typename Change>
void ChangeLists(Change change) {
  const auto current = gCurrentBootOption ? std::optional(gCurrentBootOption->Number) : std::nullopt;
  change();
  gCurrentBootOption = current ? FindBootOption(*current) : nullptr;
  if (!gBootNowList.empty()) RefreshBootNowList();
}

bool WriteCachedCount(uint32_t variable_id, size_t count) {
  const auto value = static_cast<uint16_t>(count);
  return !EFI_ERROR(CacheWriteValue(variable_id, 0, sizeof(value), &value));
}

void RemoveFromCachedOrder(const OptionKind& kind, std::vector<uint16_t> order, uint16_t number) {
  std::erase(order, number);
  // A disabled option is in the order as a marker, and markers are at the end.
  order.resize(std::min(order.size(), kind.options.size()));
  if (gHideHiddenOptions) MoveHiddenOptionsBack(kind, order);
  CacheReplaceEntry(gCurrentCache[kind.order_variable_id], Buffer::CopyOf(ElementBytes(order)));
}

void DeleteOption(const OptionKind& kind, uint16_t number, const char16_t* message) {
  const auto* service = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  BOOT_OPTION* option = kind.Find(number);
  const std::vector<uint16_t> order = ToOrder(CacheCopyVariable(kind.order_variable_id));
  if (!service || !option || option->IsLegacy() || order.empty()) return;

  ChangeLists([&] {
    const size_t position = option - kind.options.data();
    deleted_options.push_back({&kind, position, std::move(*option)});
    kind.options.erase(kind.options.begin() + position);
  });
  RemoveFromCachedOrder(kind, order, number);

  bool counted = WriteCachedCount(kind.count_variable_id, kind.options.size());
  if (&kind == &kBootOptions) counted = WriteCachedCount(VARIABLE_ID_BOOT_NOW_COUNT, GetBootMenuEntryCount());
  uint8_t choice = 0;
  if (counted) service->ShowMessageBox(u"SUCCESS", message, kBoxOk, &choice);
}

}  // namespace

void DeleteBootOption(uint16_t number) { DeleteOption(kBootOptions, number, u"Boot Option Deleted Successfully"); }

void DeleteDriverOption(uint16_t number) { DeleteOption(kDriverOptions, number, u"Driver Deleted Successfully"); }

std::vector<std::u16string> CommitDeletedOptions() {
  std::vector<std::u16string> still_stored;
  for (const DeletedOption& deleted : std::exchange(deleted_options, {})) {
    const OptionKind& kind = *deleted.kind;
    const std::u16string name = kind.VariableName(deleted.record.Number);
    const EFI_STATUS status = DeleteVariable(name.c_str(), kGlobalVariableGuid);
    if (EFI_ERROR(status) && status != EFI_NOT_FOUND) still_stored.push_back(name);
    // The rest of the save takes an empty list for one that was never discovered, and leaves its order alone.
    if (kind.options.empty()) DeleteVariable(kind.order_name, kGlobalVariableGuid);
  }
  return still_stored;
}

void RestoreDeletedOptions() {
  ChangeLists([] {
    for (; !deleted_options.empty(); deleted_options.pop_back()) {
      auto& [kind, position, record] = deleted_options.back();
      kind->options.insert(kind->options.begin() + position, std::move(record));
    }
  });
}

void ForgetDeletedOptions() { deleted_options.clear(); }
