// LegacyDevOrder: the order of the devices that each legacy boot option stands for, and the BBS priorities that follow
// from it. Without the Legacy BIOS protocol none of this does anything.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/boot/boot_options.h"
#include "platform/base/pool.h"
#include "platform/uefi/legacy_bios.h"

struct CONTROL_INFO;

inline constexpr EFI_GUID kLegacyDevOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");

// One group of the variable: {u32 type; u16 length, counting itself; u16 entries}.
struct LEGACY_DEV_ORDER_GROUP {
  static constexpr size_t kHeaderSize = 6;
  // The high byte of a stored entry whose device is disabled; the cache holds gBootOrderMarker in its place.
  static constexpr uint16_t kDisabled = 0xFF00;

  uint32_t Type = 0;
  // BBS table indexes in boot order.
  std::vector<uint16_t> Entries;

  // Nothing when the group at `offset` is damaged or does not lie inside the variable.
  static std::optional<LEGACY_DEV_ORDER_GROUP> At(std::span<const uint8_t> variable, size_t offset);
  static bool IsDisabled(uint16_t entry) { return entry & kDisabled; }
  size_t Size() const { return kHeaderSize + sizeof(uint16_t) * Entries.size(); }
  void AppendTo(std::vector<uint8_t>* variable) const;
};

struct BbsInfo {
  std::span<const HDD_INFO> channels;
  std::span<BBS_TABLE> table;
};

extern EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios;

EFI_STATUS GetLegacyBiosProtocol();
EFI_STATUS GetBbsInfo(BbsInfo* info);
Buffer ReadStoredLegacyDevOrder(uint32_t* attributes = nullptr);

// Matches the stored groups to the legacy options, fills those options' device lists and rewrites both orders.
void SyncLegacyDevOrder();
bool LegacyGroupMatchesOption(const BOOT_OPTION& option, const LEGACY_DEV_ORDER_GROUP& group, EFI_HANDLE device);
bool IsDeviceInDisabledDevs(const BBS_TABLE& entry);

// Replaces `destination` with the groups of `source`, arranged as the stored BootOrder is.
void RebuildLegacyDevOrderCopy(Buffer* destination, std::span<const uint8_t> source);

// `remaining` is BootOrder from this option on, or empty when the option boots alone.
void PrepareLegacyBootPriorities(const BOOT_OPTION& option, std::span<const uint16_t> remaining);
EFI_STATUS PrioritizeLegacyDevice(const BOOT_OPTION& option, size_t device);

// Makes the n-th legacy option gCurrentBootOption.
void SelectLegacyBootOption(size_t n);

// The entry before or after the one that the control edits, among the enabled entries of the current group.
uint16_t GetAdjacentLegacyOrderValue(const CONTROL_INFO* control, bool previous);
// Gives the whole cached variable with the entry at byte `offset` set to `value`, for writing at offset 0.
EFI_STATUS SetLegacyOrderEntry(uint16_t value, size_t offset, Buffer* order);
