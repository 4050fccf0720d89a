// What a boot manager does to the Boot#### variables before it calls the setup driver.
#include <algorithm>
#include <vector>

#include "platform/base/device_paths.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/variable.h"
#include "platform/uefi/file_system.h"
#include "refboard/boot/boot.h"
#include "refboard/boot/drive_kind.h"

namespace refboard {
namespace {

constexpr uint32_t kActive = 0x1;
constexpr size_t kKeyBootOptionOffset = 8;
// The firmware under the board, and the board itself, take the lowest free numbers.
constexpr uint16_t kNumbersInUse = 0x20;

constexpr EFI_GUID kInstalledGuid = Guid("5A2D7C61-0B8E-4F34-9C17-6B6F72754254");
constexpr std::u16string_view kLoaderFile = u"\\EFI\\KORU\\LOADER.EFI";
constexpr std::u16string_view kLoaderArguments = u"quiet splash";
constexpr std::u16string_view kStickPrefix = u"UEFI: ";

struct StoredOption {
  uint16_t number;
  std::u16string description;
  Buffer path_bytes;

  const EFI_DEVICE_PATH_PROTOCOL* Path() const { return path_bytes.As<EFI_DEVICE_PATH_PROTOCOL>(); }
};

std::u16string OptionName(uint16_t number) { return Format(u"Boot%04X", number); }

ByteSpan PathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return {reinterpret_cast<const uint8_t*>(path), EfiDevicePathSize(path)};
}

std::vector<uint16_t> ReadOrder() {
  const Buffer order = GetVariableData(u"BootOrder", kGlobalVariableGuid);
  return {order.AsArray<uint16_t>().begin(), order.AsArray<uint16_t>().end()};
}

void WriteOrder(const std::vector<uint16_t>& order) {
  SetVariableData(u"BootOrder", kGlobalVariableGuid, kVariableStoredRuntime, ElementBytes(order));
}

std::vector<StoredOption> ReadOptions() {
  std::vector<StoredOption> options;
  for (uint16_t number = 0; number < kNumbersInUse; ++number) {
    const Buffer variable = GetVariableData(OptionName(number).c_str(), kGlobalVariableGuid);
    ByteReader reader(variable);
    const auto description = reader.Skip(sizeof(uint32_t) + sizeof(uint16_t)) ? reader.Ucs2Text() : std::nullopt;
    const auto path = description ? ReadDevicePath(reader) : std::nullopt;
    if (path) options.push_back({number, *description, Buffer::CopyOf(*path)});
  }
  return options;
}

void RemoveOption(uint16_t number) {
  DeleteVariable(OptionName(number).c_str(), kGlobalVariableGuid);
  std::vector<uint16_t> order = ReadOrder();
  if (std::erase(order, number)) WriteOrder(order);
  for (uint16_t key = 0; key < kNumbersInUse; ++key) {
    const std::u16string name = Format(u"Key%04X", key);
    if (ReadAt<uint16_t>(GetVariableData(name.c_str(), kGlobalVariableGuid), kKeyBootOptionOffset) == number) {
      DeleteVariable(name.c_str(), kGlobalVariableGuid);
    }
  }
}

// The generic firmware adds its own menu and shell at every start, with hot keys that clash with ours.
bool IsOfGenericFirmware(const StoredOption& option) {
  return IsNode(option.Path(), MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP);
}

bool IsOfUnpluggedStick(const StoredOption& option) {
  return option.description.starts_with(kStickPrefix) &&
         !LocateOnPath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, option.Path());
}

// As an operating system's installer does: the partition by its signature, and the loader's file.
void AddInstalledSystem(const DriveKind& kind, const EFI_DEVICE_PATH_PROTOCOL* volume) {
  const DevicePathPtr path = AppendDevicePath(LastNode(volume), FileDevicePath(nullptr, kLoaderFile).get());
  AddBootOption(Format(u"Koru on the %s", kind.name), path.get(), ElementBytes(kLoaderArguments));
}

}  // namespace

void AddBootOption(std::u16string_view description, const EFI_DEVICE_PATH_PROTOCOL* path, ByteSpan optional_data) {
  uint16_t number = 1;
  while (GetVariableData(OptionName(number).c_str(), kGlobalVariableGuid)) ++number;

  std::vector<uint8_t> variable;
  const auto path_size = static_cast<uint16_t>(EfiDevicePathSize(path));
  const char16_t terminator = 0;
  for (const ByteSpan field : {BytesOf(kActive), BytesOf(path_size), ElementBytes(description), BytesOf(terminator),
                               PathBytes(path), optional_data}) {
    variable.insert(variable.end(), field.begin(), field.end());
  }
  SetVariableData(OptionName(number).c_str(), kGlobalVariableGuid, kVariableStoredRuntime, variable);

  std::vector<uint16_t> order = ReadOrder();
  order.push_back(number);
  WriteOrder(order);
}

bool HasBootOption(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const ByteSpan wanted = PathBytes(path);
  for (const StoredOption& option : ReadOptions()) {
    if (std::equal(wanted.begin(), wanted.end(), option.path_bytes.begin(), option.path_bytes.end())) return true;
  }
  return false;
}

void KeepBootOptions() {
  for (const StoredOption& option : ReadOptions()) {
    if (IsOfGenericFirmware(option) || IsOfUnpluggedStick(option)) RemoveOption(option.number);
  }

  // The disks' options are made once, so one that the user deletes stays deleted. A stick has one while it is in.
  const bool installed = GetVariableAs<uint8_t>(u"DisksInstalled", kInstalledGuid).has_value();
  for (const DriveKind& kind : kDriveKinds) {
    for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
      const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(volume);
      if (KindOfDrive(path) != &kind) continue;
      if (kind.subtype != MSG_USB_DP) {
        if (!installed) AddInstalledSystem(kind, path);
      } else if (!HasBootOption(path)) {
        AddBootOption(Format(u"%s%s", kStickPrefix, kind.name), path);
      }
    }
  }
  if (!installed) SetVariableData(u"DisksInstalled", kInstalledGuid, kVariableStoredBoot, BytesOf(uint8_t{1}));
}

}  // namespace refboard
