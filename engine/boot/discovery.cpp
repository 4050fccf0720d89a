// Reads the options from the variable store and keeps the order variables in step with them.
#include <algorithm>

#include "engine/boot/boot_menu.h"
#include "engine/boot/boot_options.h"
#include "engine/boot/delete_option.h"
#include "engine/boot/key_options.h"
#include "engine/boot/legacy_order.h"
#include "engine/boot/names.h"
#include "engine/boot/numbered_variables.h"
#include "engine/power_on/boot_flow.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/collation.h"
#include "platform/base/debug.h"
#include "platform/base/variable.h"

namespace {

constexpr EFI_GUID kDriverManagerGuid = Guid("C0B4FB05-15E5-4588-9FE9-B3D39C067715");
constexpr EFI_GUID kBootNowCountGuid = Guid("052E6EB0-F240-42C5-8309-45874545C6B4");

// False when the option is there but could not be read.
bool AddOption(const OptionKind& kind, const NumberedVariable& variable) {
  const Buffer data = GetVariableData(variable.name.c_str(), kGlobalVariableGuid);
  if (!data) return !VariableExists(variable.name.c_str(), kGlobalVariableGuid);
  auto option = ParseLoadOption(variable.number, data);
  if (!option) {
    DebugPrint("%s is damaged and is passed over\n", variable.name);
    return true;
  }

  // Of two spellings of one number, the one that a save writes to holds.
  if (BOOT_OPTION* twin = kind.Find(variable.number); !twin) {
    kind.options.push_back(std::move(*option));
  } else if (variable.name == kind.VariableName(variable.number)) {
    *twin = std::move(*option);
  }
  return true;
}

// False when an option could not be read, so that the order lists are not pruned of it.
bool ReadAllOptions(EFI_UNICODE_COLLATION_PROTOCOL* collation) {
  const std::vector<std::u16string> names = ListVariableNames();
  bool complete = true;
  for (const OptionKind* kind : {&kBootOptions, &kDriverOptions}) {
    for (const auto& variable : MatchNumberedVariables(collation, names, kind->prefix)) {
      complete = AddOption(*kind, variable) && complete;
    }
  }
  for (const auto& variable : MatchNumberedVariables(collation, names, u"Key")) AddKeyOption(variable.name);
  return complete;
}

void ReadFirstBootOption() {
  const std::vector<uint16_t> order = ToOrder(CacheOrNvramReadVariable(VARIABLE_ID_BOOT_ORDER));
  if (!order.empty()) AddOption(kBootOptions, {kBootOptions.VariableName(order[0]), order[0]});
}

void AppendDiskSize(BOOT_OPTION& option) {
  const auto suffix = GetDevicePathSizeSuffix(option.Path());
  if (!suffix) return;
  TrimTrailingBlanks(&option.Description);
  option.Description += *suffix;
}

void ChooseMarker(const OptionKind& kind) {
  for (kind.marker = kHighestOptionNumber; kind.marker != 0 && kind.Find(kind.marker);) --kind.marker;
}

// The active options as they were ordered, then the active ones that are new, then the inactive ones. An order that is
// there but cannot be read stays as it is.
void NormalizeOrder(const OptionKind& kind) {
  std::vector<uint16_t> order;
  auto append = [&order](const BOOT_OPTION* option, bool active) {
    if (option && option->IsActive() == active && !OrderContains(order, option->Number))
      order.push_back(option->Number);
  };
  const Buffer stored = GetVariableData(kind.order_name, kGlobalVariableGuid);
  if (!stored && VariableExists(kind.order_name, kGlobalVariableGuid)) return;
  for (const uint16_t number : ToOrder(stored)) append(kind.Find(number), true);
  for (const BOOT_OPTION& option : kind.options) append(&option, true);
  for (const BOOT_OPTION& option : kind.options) append(&option, false);
  if (gHideHiddenOptions) MoveHiddenOptionsBack(kind, order);
  kind.WriteStoredOrder(order);
}

void WriteCount(const char16_t* name, const EFI_GUID& vendor, size_t count) {
  SetVariableData(name, vendor, kVariableBoot, BytesOf(static_cast<uint16_t>(count)));
}

}  // namespace

EFI_STATUS DiscoverBootOptions() {
  ForgetDeletedOptions();
  gCurrentBootOption = nullptr;
  for (const OptionKind* kind : {&kBootOptions, &kDriverOptions}) {
    kind->options.clear();
    ChooseMarker(*kind);
  }
  gKeyOptions.clear();
  // A fast boot has no time to go through the whole store.
  const bool first_only = ReadBootFlow() == BOOT_FLOW_BOOT_ONCE;
  bool complete = true;
  if (first_only) {
    ReadFirstBootOption();
  } else {
    complete = ReadAllOptions(LocateUnicodeCollation());
  }
  for (BOOT_OPTION& option : gBootOptions) AppendDiskSize(option);
  ChooseMarker(kBootOptions);
  ChooseMarker(kDriverOptions);
  if (first_only) return EFI_SUCCESS;
  if (!complete) return EFI_OUT_OF_RESOURCES;

  NormalizeBootOrder();
  NormalizeDriverOrder();
  return EFI_SUCCESS;
}

void NormalizeBootOrder() {
  NormalizeOrder(kBootOptions);
  SyncLegacyDevOrder();
  CacheRefreshVariable(VARIABLE_ID_BOOT_ORDER);
  CacheRefreshVariable(VARIABLE_ID_LEGACY_DEV_ORDER);
  WriteCount(u"BootManager", kBootManagerGuid, gBootOptions.size());
  WriteBootNowCount();
}

void NormalizeDriverOrder() {
  NormalizeOrder(kDriverOptions);
  WriteCount(u"DriverManager", kDriverManagerGuid, gDriverOptions.size());
  CacheRefreshVariable(VARIABLE_ID_DRIVER_ORDER);
}

void MoveHiddenOptionsBack(const OptionKind& kind, std::span<uint16_t> order) {
  auto is_hidden = [&kind](uint16_t number) { return kind.Find(number) && kind.Find(number)->IsHidden(); };
  SwapToBack(order, is_hidden);
}

void WriteBootNowCount() { WriteCount(u"BootNowCount", kBootNowCountGuid, GetBootMenuEntryCount()); }
