#include "gui/files/device_file.h"

#include "platform/base/strings.h"

namespace {

constexpr std::string_view kDigits = "0123456789";

struct Split {
  std::string_view before;
  std::optional<std::string_view> after;
};

Split SplitAtColon(std::string_view text) {
  const size_t colon = text.find(':');
  return colon == text.npos ? Split{text} : Split{text.substr(0, colon), text.substr(colon + 1)};
}

bool HasPrefix(std::string_view token, std::string_view prefix) {
  return EqualsIgnoringCase(token.substr(0, prefix.size()), prefix);
}

// The leading digits, after an optional "0x"; 0 without any.
uint64_t HexNumber(std::string_view text) {
  if (HasPrefix(text, "0x")) text.remove_prefix(2);
  return ParseUnsigned(text.substr(0, text.find_first_not_of("0123456789abcdefABCDEF")), 16).value_or(0);
}

// By the first decimal number anywhere in the path.
EFI_HANDLE NumberedDevice(const std::vector<EFI_HANDLE>& devices, std::string_view path) {
  path.remove_prefix(std::min(path.find_first_of(kDigits), path.size()));
  const std::optional<uint64_t> number = ParseUnsigned(path.substr(0, path.find_first_not_of(kDigits)));
  return number && *number < devices.size() ? devices[*number] : nullptr;
}

EFI_HANDLE LabelledVolume(const std::vector<EFI_HANDLE>& volumes, std::string_view token) {
  auto same = [](char wanted, char16_t found) {
    return static_cast<uint8_t>(wanted) == found || (wanted == '_' && found == u' ');
  };
  for (EFI_HANDLE volume : volumes) {
    const std::optional<std::u16string> label = ReadVolumeLabel(volume);
    if (label && label->size() >= token.size() && std::equal(token.begin(), token.end(), label->begin(), same))
      return volume;
  }
  return nullptr;
}

std::unique_ptr<FileDevice> OpenFirmwarePath(EFI_HANDLE volume, std::string_view rest, uint8_t section_type) {
  if (rest.starts_with('/') || rest.starts_with('\\')) rest.remove_prefix(1);
  const auto [name, type] = SplitAtColon(rest);
  return OpenFirmwareVolumeFile(volume, name, type ? HexNumber(*type) : section_type);
}

std::unique_ptr<FileDevice> OpenDevice(std::string_view path, uint64_t mode, uint8_t section_type) {
  const auto [token, rest] = SplitAtColon(path);
  if (!rest) return nullptr;  // There is no current directory.
  const FileDeviceLists devices = EnumerateFileDevices();

  // A label must not capture the paths that name a volume by its number.
  EFI_HANDLE volume = IsVolumeNumberToken(token) ? NumberedDevice(devices.file_systems, path) : nullptr;
  if (!volume) volume = LabelledVolume(devices.file_systems, token);
  if (!volume && HasPrefix(token, "fs")) volume = NumberedDevice(devices.file_systems, path);
  if (volume) return OpenFileSystemFile(volume, *rest, mode);

  const uint64_t start = HexNumber(*rest);
  const uint64_t length = HexNumber(SplitAtColon(*rest).after.value_or(""));
  if (HasPrefix(token, "a")) return OpenMemoryRange(start, length);

  auto numbered = [&, token = token](std::string_view prefix, const std::vector<EFI_HANDLE>& list) {
    return HasPrefix(token, prefix) ? NumberedDevice(list, path) : nullptr;
  };
  if (EFI_HANDLE device = numbered("fv", devices.firmware_volumes))
    return OpenFirmwarePath(device, *rest, section_type);
  if (EFI_HANDLE device = numbered("b", devices.block_devices)) return OpenBlockRange(device, start, length);
  if (EFI_HANDLE device = numbered("l", devices.load_file_devices)) return OpenLoadFile(device);
  return nullptr;
}

bool IsSound(const DeviceFile* file) {
  return file && file->head_tag == DeviceFile::kHeadTag && file->tail_tag == DeviceFile::kTailTag;
}

}  // namespace

bool IsVolumeNumberToken(std::string_view token) {
  return token.size() > 2 && HasPrefix(token, "fs") && token.find_first_not_of(kDigits, 2) == token.npos;
}

ScopedDeviceFile OpenDeviceFile(std::string_view path, uint64_t mode, uint8_t section_type) {
  std::unique_ptr<FileDevice> device = OpenDevice(path, mode, section_type);
  return ScopedDeviceFile(device ? new DeviceFile{.device = std::move(device)} : nullptr);
}

EFI_STATUS DeviceFileClose(DeviceFile* file) {
  if (!IsSound(file)) return EFI_INVALID_PARAMETER;
  delete file;
  return EFI_SUCCESS;
}

uint64_t DeviceFileGetSize(DeviceFile* file) { return IsSound(file) ? file->device->GetSize() : 0; }

EFI_STATUS DeviceFileSeek(DeviceFile* file, uint64_t offset, SeekOrigin origin) {
  if (!IsSound(file)) return EFI_INVALID_PARAMETER;
  if (!file->device->HasPosition() || (origin == SeekOrigin::End && offset != 0)) return EFI_UNSUPPORTED;
  const uint64_t size = file->device->GetSize();
  const uint64_t base = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::Current ? file->position : size;
  if (origin > SeekOrigin::End || offset > size - base) return EFI_NOT_FOUND;
  const EFI_STATUS status = file->device->SetPosition(base + offset);
  if (!EFI_ERROR(status)) file->position = base + offset;
  return status;
}

EFI_STATUS DeviceFileRead(DeviceFile* file, void* buffer, size_t& count) {
  if (!IsSound(file)) return EFI_INVALID_PARAMETER;
  if (count > file->device->GetSize() - file->position) return EFI_END_OF_FILE;
  const EFI_STATUS status = file->device->Read(file->position, buffer, count);
  if (!EFI_ERROR(status) && file->device->HasPosition()) file->position += count;
  return status;
}
