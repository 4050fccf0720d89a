#include "engine/boot/boot_menu.h"

#include <algorithm>

#include "engine/boot/launch.h"
#include "engine/boot/legacy_order.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "engine/power_on/boot_flow.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_ui.h"
#include "engine/text_ui.h"
#include "platform/base/protocol.h"
#include "resources/strings.h"

std::vector<BOOT_NOW_ENTRY> gBootNowList;
std::optional<uint16_t> gBootNowChoice;

namespace {

std::vector<uint16_t> ReadCachedOrder() {
  std::vector<uint16_t> order = ToOrder(CacheCopyVariable(VARIABLE_ID_BOOT_ORDER));
  order.resize(std::min(order.size(), gBootOptions.size()));
  return order;
}

// A null entry stands for an order that cannot be followed from there on.
std::vector<const BOOT_OPTION*> OptionsInOrder(EntryOrder entry_order) {
  std::vector<const BOOT_OPTION*> options;
  std::vector<uint16_t> order;
  if (entry_order == EntryOrder::CachedBootOrder) {
    order = ReadCachedOrder();
    if (order.empty()) return {nullptr};
    std::erase(order, gBootOrderMarker);
  }
  options.reserve(order.size() + gBootOptions.size());
  for (const uint16_t number : order) options.push_back(FindBootOption(number));
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!OrderContains(order, option.Number)) options.push_back(&option);
  }
  return options;
}

size_t EntryCount(const BOOT_OPTION& option) { return option.IsLegacy() ? option.LegacyDevices.size() : 1; }

// Nothing past the last entry; an entry without an option where the order breaks off.
std::optional<BootMenuEntry> WalkToEntry(size_t index, EntryOrder order) {
  for (const BOOT_OPTION* option : OptionsInOrder(order)) {
    if (!option || index < EntryCount(*option)) return BootMenuEntry{option, index};
    index -= EntryCount(*option);
  }
  return std::nullopt;
}

bool IsLeftOut(const BOOT_OPTION& option) { return gHideHiddenOptions && option.IsHidden(); }

void BootUsingDefaults() {
  for (const uint16_t number : kBootOptions.ReadStoredOrder()) {
    for (size_t index = 0; const auto entry = FindBootMenuEntry(index); ++index) {
      if (entry->option->Number == number && !IsBootMenuEntryDisabled(index)) LaunchBootMenuEntry(index);
    }
  }
}

}  // namespace

uint16_t GetBootMenuEntryCount() {
  size_t count = 0;
  for (const BOOT_OPTION& option : gBootOptions) count += EntryCount(option);
  return static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
}

std::optional<BootMenuEntry> FindBootMenuEntry(size_t index, EntryOrder order) {
  const auto entry = WalkToEntry(index, order);
  return entry && entry->option ? entry : std::nullopt;
}

const char16_t* GetBootMenuEntryName(size_t index, EntryOrder order) {
  const auto entry = FindBootMenuEntry(index, order);
  if (!entry || IsLeftOut(*entry->option)) return nullptr;
  const BOOT_OPTION& option = *entry->option;
  return (option.IsLegacy() ? option.LegacyDevices[entry->device].Name : option.Description).c_str();
}

bool IsBootMenuEntryDisabled(size_t index, EntryOrder order, JudgedBy judge) {
  const auto entry = WalkToEntry(index, order);
  if (!entry) return false;
  if (!entry->option || IsLeftOut(*entry->option)) return true;
  return entry->option->IsLegacy() ? IsLegacyDeviceEntryDisabled(*entry->option, entry->device, judge)
                                   : IsBootOptionEntryDisabled(*entry->option, judge);
}

bool IsBootOptionEntryDisabled(const BOOT_OPTION& option, JudgedBy judge) {
  return judge == JudgedBy::Cache ? !OrderContains(ReadCachedOrder(), option.Number) : !option.IsActive();
}

bool IsLegacyDeviceEntryDisabled(const BOOT_OPTION& option, size_t device, JudgedBy judge) {
  if (IsBootOptionEntryDisabled(option, judge) || device >= option.LegacyDevices.size()) return true;
  const auto group =
      LEGACY_DEV_ORDER_GROUP::At(CacheCopyVariable(VARIABLE_ID_LEGACY_DEV_ORDER), option.LegacyGroupOffset);
  if (!group || device >= group->Entries.size()) return true;
  if (judge == JudgedBy::Cache) return !OrderContains(group->Entries, option.LegacyDevices[device].BbsIndex);
  return group->Entries[device] == gBootOrderMarker;
}

EFI_STATUS BuildBootNowList() {
  BeforeEnterSetup();
  WriteBootNowCount();
  if (const EFI_STATUS status = CacheBuild(&gOptimalCache); EFI_ERROR(status)) return status;
  SetTextScreenSize(kMaxScreenColumns, kMaxScreenRows);
  RefreshBootNowList();
  return EFI_SUCCESS;
}

void RefreshBootNowList() {
  gBootNowList.clear();
  for (uint32_t index = 0, count = GetBootMenuEntryCount(); index < count; ++index) {
    const char16_t* name = GetBootMenuEntryName(index);
    gBootNowList.push_back({name ? name : u"", index});
  }
}

EFI_STATUS ChooseBootDevice(ShowPopupMenuFunction* show_menu) {
  gBootNowChoice.reset();
  // The menu counts its items in 16 bits, and one more is to come.
  if (gBootNowList.size() >= UINT16_MAX) return EFI_SUCCESS;

  std::vector<PopupMenuItem> items;
  for (const BOOT_NOW_ENTRY& entry : gBootNowList) {
    const bool disabled = IsBootMenuEntryDisabled(entry.Index);
    items.push_back(
        {.Text = disabled ? PopupMenuItem::kHidden : HiiNewStringAllLanguages(gEngineHiiHandle, entry.Name)});
  }
  items.push_back({.Text = Str::EnterSetup});

  uint16_t index = 0;
  const EFI_STATUS status = show_menu(gEngineHiiHandle, Str::SelectBootDevice, Str::BootMenuHelp, items.data(),
                                      static_cast<uint16_t>(items.size()), &index);
  const bool chosen = !EFI_ERROR(status) && index < items.size();
  gEnterSetupRequested = chosen && index == gBootNowList.size();
  if (chosen && !gEnterSetupRequested) gBootNowChoice = index;
  if (status == EFI_ABORTED) CallHook(HOOK_BEFORE_BOOT);
  return status;
}

void BootChosenThenOthers() {
  if (gEnterSetupRequested) return;
  if (!gBootNowChoice) return BootUsingDefaults();

  const uint16_t choice = *gBootNowChoice;
  LaunchBootMenuEntry(choice);
  for (size_t index = 0; index < gBootNowList.size(); ++index) {
    if (index != choice && !IsBootMenuEntryDisabled(index)) LaunchBootMenuEntry(index);
  }
}

void BootPopupMenuHook() {
  const auto* service = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  if (!service) return;
  ClearTextScreen();
  ApplyScreenLayout();
  ChooseBootDevice(service->ShowPopupMenu);
  gPendingBootFlow = BOOT_FLOW_NORMAL;
  WriteBootFlow(BOOT_FLOW_NORMAL);
}
