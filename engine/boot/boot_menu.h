// Boot menus list entries, not options: an EFI option is one entry, and a legacy option one for each of its devices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/boot/boot_options.h"
#include "platform/uefi/engine_service.h"

// LaunchBootMenuEntry counts in list order, so a menu that boots must list in that order.
enum class EntryOrder { List, CachedBootOrder };
// Whether "disabled" goes by the option as it was saved or by the user's unsaved changes.
enum class JudgedBy { Option, Cache };

struct BootMenuEntry {
  const BOOT_OPTION* option;
  size_t device;  // position in LegacyDevices
};

struct BOOT_NOW_ENTRY {
  std::u16string Name;
  uint32_t Index;
};

// The entries of the power-on boot menu, filled by BuildBootNowList.
extern std::vector<BOOT_NOW_ENTRY> gBootNowList;
// The entry chosen in a boot popup. None, as after Esc, means: boot using defaults.
extern std::optional<uint16_t> gBootNowChoice;

uint16_t GetBootMenuEntryCount();
std::optional<BootMenuEntry> FindBootMenuEntry(size_t index, EntryOrder order = EntryOrder::List);
// Null past the last entry. The text belongs to the option.
const char16_t* GetBootMenuEntryName(size_t index, EntryOrder order = EntryOrder::List);
bool IsBootMenuEntryDisabled(size_t index, EntryOrder order = EntryOrder::List, JudgedBy judge = JudgedBy::Option);
bool IsBootOptionEntryDisabled(const BOOT_OPTION& option, JudgedBy judge);
bool IsLegacyDeviceEntryDisabled(const BOOT_OPTION& option, size_t device, JudgedBy judge);

// Also does what precedes setup, so the setup password is asked here.
EFI_STATUS BuildBootNowList();
void RefreshBootNowList();

// Shows gBootNowList and "Enter Setup" with `show_menu`, and sets gBootNowChoice or gEnterSetupRequested.
EFI_STATUS ChooseBootDevice(ShowPopupMenuFunction* show_menu);

// Boots gBootNowChoice and then every other enabled entry, unless the user chose setup.
void BootChosenThenOthers();

// The handler and the default of HOOK_SHOW_BBS_POPUP.
void BootPopupMenuHook();
void ShowTextBootMenu();
