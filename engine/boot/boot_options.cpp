#include "engine/boot/boot_options.h"

#include <algorithm>

#include "engine/variable_id.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"
#include "platform/base/variable.h"
#include "platform/uefi/legacy_bios.h"

std::vector<BOOT_OPTION> gBootOptions;
std::vector<BOOT_OPTION> gDriverOptions;
uint16_t gBootOrderMarker = kHighestOptionNumber;
uint16_t gDriverOrderMarker = kHighestOptionNumber;
BOOT_OPTION* gCurrentBootOption = nullptr;

const OptionKind kBootOptions = {
    gBootOptions, gBootOrderMarker, u"Boot", u"BootOrder", VARIABLE_ID_BOOT_ORDER, VARIABLE_ID_BOOT_MANAGER,
};
const OptionKind kDriverOptions = {
    gDriverOptions, gDriverOrderMarker, u"Driver", u"DriverOrder", VARIABLE_ID_DRIVER_ORDER, VARIABLE_ID_DRIVER_MANAGER,
};

bool BOOT_OPTION::IsLegacy() const { return IsNode(Path(), BBS_DEVICE_PATH, BBS_BBS_DP); }

uint16_t BOOT_OPTION::LegacyDeviceType() const {
  return IsLegacy() ? NodeField<uint16_t>(Path(), offsetof(BBS_BBS_DEVICE_PATH, DeviceType)) : 0;
}

BOOT_OPTION* OptionKind::Find(uint16_t number) const {
  for (BOOT_OPTION& option : options) {
    if (option.Number == number) return &option;
  }
  return nullptr;
}

std::u16string OptionKind::VariableName(uint16_t number) const { return Format(u"%s%04X", prefix, number); }

std::vector<uint16_t> OptionKind::ReadStoredOrder() const {
  return ToOrder(GetVariableData(order_name, kGlobalVariableGuid));
}

EFI_STATUS OptionKind::WriteStoredOrder(std::span<const uint16_t> order) const {
  return SetVariableData(order_name, kGlobalVariableGuid, kVariableStoredRuntime, ElementBytes(order));
}

BOOT_OPTION* FindBootOption(uint16_t number) { return kBootOptions.Find(number); }

BOOT_OPTION* FindDriverOption(uint16_t number) { return kDriverOptions.Find(number); }

std::optional<BOOT_OPTION> ParseLoadOption(uint16_t number, ByteSpan variable) {
  ByteReader reader(variable);
  const auto attributes = reader.U32();
  const auto paths_size = reader.U16();
  auto description = reader.Ucs2Text();
  if (!attributes || !paths_size || !description) return std::nullopt;
  const auto paths = reader.Bytes(*paths_size);
  ByteReader first_path(paths.value_or(ByteSpan()));
  if (!ReadDevicePath(first_path)) return std::nullopt;

  BOOT_OPTION option;
  option.Number = number;
  option.Attributes = *attributes;
  option.Description = std::move(*description);
  option.FilePath.assign(paths->begin(), paths->end());
  option.OptionalData.assign(reader.Rest().begin(), reader.Rest().end());
  return option;
}

std::vector<uint16_t> ToOrder(ByteSpan bytes) {
  std::vector<uint16_t> order;
  for (ByteReader reader(bytes); const auto number = reader.U16();) order.push_back(*number);
  return order;
}

bool OrderContains(std::span<const uint16_t> order, uint16_t value) {
  return std::find(order.begin(), order.end(), value) != order.end();
}

void ChangeOrderSlot(std::span<uint16_t> order, size_t slot, uint16_t value, uint16_t marker) {
  if (slot >= order.size() || order[slot] == value) return;
  const auto edited = order.begin() + slot;
  const auto holder = std::find(order.begin(), order.end(), value);

  if (value == marker) {
    *edited = marker;
    std::rotate(edited, edited + 1, order.end());
  } else if (*edited != marker) {
    if (holder != order.end()) *holder = *edited;
    *edited = value;
  } else if (holder == order.end()) {
    *std::find(order.begin(), order.end(), marker) = value;
  } else {
    std::rotate(holder, holder + 1, std::find(holder, order.end(), marker));
  }
}
