// The engine's copies of the Boot#### and Driver#### variables. Everything that lists, orders or boots options works on
// these lists, which are read once per boot flow.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

struct LEGACY_DEVICE_ENTRY {
  uint16_t BbsIndex;
  std::u16string Name;
};

struct BOOT_OPTION {
  static constexpr uint32_t kActive = 0x1;
  static constexpr uint32_t kHidden = 0x8;

  uint16_t Number = 0;
  uint32_t Attributes = 0;
  std::u16string Description;
  // One or more device paths. The nodes of the first have been checked.
  std::vector<uint8_t> FilePath;
  std::vector<uint8_t> OptionalData;
  // A legacy option stands for a group of devices in LegacyDevOrder.
  size_t LegacyGroupOffset = 0;
  std::vector<LEGACY_DEVICE_ENTRY> LegacyDevices;

  bool IsActive() const { return Attributes & kActive; }
  bool IsHidden() const { return Attributes & kHidden; }
  bool IsLegacy() const;
  // The BBS device type of a legacy option.
  uint16_t LegacyDeviceType() const;
  uint16_t LegacyDeviceCount() const { return static_cast<uint16_t>(LegacyDevices.size()); }
  const EFI_DEVICE_PATH_PROTOCOL* Path() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(FilePath.data());
  }
};

// When set, hidden options go to the end of the orders and are left out of menus and lists.
inline constexpr bool gHideHiddenOptions = false;

// In discovery order. Only discovery, deleting an option and taking that back move the records.
extern std::vector<BOOT_OPTION> gBootOptions;
extern std::vector<BOOT_OPTION> gDriverOptions;

// Numbers that no option has: the highest free one, counting down from kHighestOptionNumber. They stand for a disabled
// slot in the cached orders; the boot marker also serves LegacyDevOrder.
inline constexpr uint16_t kHighestOptionNumber = 0xFFFF;
extern uint16_t gBootOrderMarker;
extern uint16_t gDriverOrderMarker;

// The legacy option whose devices the legacy order page edits, or null.
extern BOOT_OPTION* gCurrentBootOption;

inline constexpr EFI_GUID kBootManagerGuid = Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");

// What differs between boot and driver options, for code that serves both.
struct OptionKind {
  std::vector<BOOT_OPTION>& options;
  uint16_t& marker;
  const char16_t* prefix;
  const char16_t* order_name;
  uint32_t order_variable_id;
  uint32_t count_variable_id;

  BOOT_OPTION* Find(uint16_t number) const;
  std::u16string VariableName(uint16_t number) const;
  // Empty when the variable is absent.
  std::vector<uint16_t> ReadStoredOrder() const;
  EFI_STATUS WriteStoredOrder(std::span<const uint16_t> order) const;
};

extern const OptionKind kBootOptions;
extern const OptionKind kDriverOptions;

BOOT_OPTION* FindBootOption(uint16_t number);
BOOT_OPTION* FindDriverOption(uint16_t number);

// Nothing for a damaged variable. The operating system can write these, so nothing in them is trusted.
std::optional<BOOT_OPTION> ParseLoadOption(uint16_t number, std::span<const uint8_t> variable);

// Rebuilds both lists and the hot-key list, and brings the order variables in line with them.
EFI_STATUS DiscoverBootOptions();
void NormalizeBootOrder();
void NormalizeDriverOrder();
void MoveHiddenOptionsBack(const OptionKind& kind, std::span<uint16_t> order);
void WriteBootNowCount();

// The words of an order variable; an odd last byte is dropped.
std::vector<uint16_t> ToOrder(std::span<const uint8_t> bytes);
bool OrderContains(std::span<const uint16_t> order, uint16_t value);

// The user's edit of one slot of an order, in which disabled slots hold `marker` and follow the enabled ones.
void ChangeOrderSlot(std::span<uint16_t> order, size_t slot, uint16_t value, uint16_t marker);

// Swaps each entry that belongs at the back with the next one that does not. The others keep their order.
template <typename Predicate>
void SwapToBack(std::span<uint16_t> order, Predicate belongs_at_back) {
  size_t front = 0;
  for (uint16_t& entry : order) {
    if (!belongs_at_back(entry)) std::swap(order[front++], entry);
  }
}
