#include "update/files/drive_list.h"

#include <algorithm>

#include "platform/base/device_path_nodes.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"

namespace {

// Room for a label of 14 characters.
constexpr size_t kVolumeInfoSize = 66;
// The most rows that a list can have. It also ends the listing of a damaged folder that leads back into itself.
constexpr size_t kMaxDirectoryEntries = UINT16_MAX;

bool IsOnUsbDrive(EFI_HANDLE volume) {
  bool on_usb = false;
  for (const auto* node : DevicePathNodes(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(volume))) {
    if (IsNode(node, MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node->Type != MESSAGING_DEVICE_PATH) continue;
    if (node->SubType != MSG_USB_DP) break;
    on_usb = true;
  }
  return on_usb;
}

std::optional<uint64_t> GetMegabytes(EFI_HANDLE volume) {
  constexpr int kBytesToMegabytes = 20;
  const ScopedFile root = OpenVolumeRoot(volume);
  alignas(EFI_FILE_SYSTEM_INFO) uint8_t info[kVolumeInfoSize] = {};
  size_t size = sizeof info;
  if (!root || EFI_ERROR(root->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info))) return std::nullopt;
  return *ReadAt<uint64_t>(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeSize)) >> kBytesToMegabytes;
}

Drive DescribeVolume(EFI_HANDLE handle, size_t number) {
  const std::u16string root = Format(u"fs%d:\\", number);
  const std::optional<uint64_t> megabytes = GetMegabytes(handle);
  if (!megabytes) return {handle, root, root, root};
  return {handle, root, Format(u"%s [%d MB]", root, *megabytes), Format(u"%s [USB %d MB]", root, *megabytes)};
}

struct PlaceOnDrive {
  ScopedFile root;
  std::u16string path;
};

PlaceOnDrive Resolve(const DriveList& list, std::u16string_view path) {
  const uint64_t number = GetDriveIndexFromPath(path);
  const size_t start = path.find(u'\\');
  if (number >= list.volumes.size() || start == path.npos || path.find(u':') > start) return {};
  return {OpenVolumeRoot(list.volumes[number].handle), std::u16string(path.substr(start))};
}

// `buffer` grows as needed. Nothing at the folder's end or on failure.
std::optional<DirectoryEntry> ReadDirectoryEntry(EFI_FILE_PROTOCOL& folder, Buffer& buffer) {
  size_t size = buffer.size();
  EFI_STATUS status = folder.Read(&folder, &size, buffer.data());
  if (size > buffer.size()) {
    if (!buffer.Resize(size)) return std::nullopt;
    status = folder.Read(&folder, &size, buffer.data());
  }
  if (EFI_ERROR(status) || size < sizeof(EFI_FILE_INFO) || size > buffer.size()) return std::nullopt;
  const EFI_FILE_INFO& info = *buffer.As<EFI_FILE_INFO>();
  return DirectoryEntry{Ucs2FieldText(ByteSpan(buffer).first(size).subspan(sizeof info)),
                        (info.Attribute & EFI_FILE_DIRECTORY) != 0, info.FileSize, info.ModificationTime};
}

bool IsListed(const DirectoryEntry& entry, std::span<const std::u16string_view> patterns) {
  if (entry.is_folder) return entry.name != u".";
  return std::ranges::any_of(patterns, [&entry](auto pattern) { return entry.name.find(pattern) != entry.name.npos; });
}

}  // namespace

EFI_STATUS EnumerateDrives() { return ScanFileSystems(gDriveList) ? EFI_SUCCESS : EFI_UNSUPPORTED; }

void FreeDriveList() { gDriveList = {}; }

bool ScanFileSystems(DriveList& list) {
  list = {};
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const size_t number = list.volumes.size();
    if (IsOnUsbDrive(handle)) list.usb.push_back(number);
    list.volumes.push_back(DescribeVolume(handle, number));
  }
  return !list.volumes.empty();
}

uint64_t GetDriveIndexFromPath(std::u16string_view path) {
  const std::u16string_view number =
      StrTrimChar(StrTrimChar(StrTrimChar(path.substr(0, path.find(u':')), u'f'), u's'), u' ');
  const std::u16string_view digits = number.substr(0, number.find_first_not_of(u"0123456789"));
  return digits.empty() ? 0 : ParseUnsigned(digits).value_or(UINT64_MAX);
}

std::u16string_view StrTrimChar(std::u16string_view text, char16_t character) {
  while (text.starts_with(character)) text.remove_prefix(1);
  while (text.ends_with(character)) text.remove_suffix(1);
  return text;
}

ScopedFile OpenFileOnDrive(const DriveList& list, std::u16string_view path, uint64_t mode) {
  const PlaceOnDrive place = Resolve(list, path);
  return place.root ? OpenFile(*place.root, place.path, mode) : nullptr;
}

Buffer ReadFileOnDrive(const DriveList& list, std::u16string_view path) {
  const ScopedFile file = OpenFileOnDrive(list, path, EFI_FILE_MODE_READ);
  return file ? ReadWholeFile(*file) : Buffer();
}

SaveResult SaveFileOnDrive(const DriveList& list, std::u16string_view path, ByteSpan contents) {
  const PlaceOnDrive place = Resolve(list, path);
  return place.root ? SaveFile(*place.root, place.path, contents) : SaveResult::NotCreated;
}

std::optional<DirectoryListing> ListDirectory(const DriveList& list, std::u16string_view folder,
                                              std::span<const std::u16string_view> patterns) {
  const ScopedFile directory = OpenFileOnDrive(list, folder, EFI_FILE_MODE_READ);
  Buffer buffer = Buffer::Allocate(kUsualFileInfoSize);
  if (!directory || !buffer) return std::nullopt;
  DirectoryListing listing;
  for (size_t count = 0; count < kMaxDirectoryEntries; ++count) {
    std::optional<DirectoryEntry> entry = ReadDirectoryEntry(*directory, buffer);
    if (!entry) break;
    if (IsListed(*entry, patterns)) listing.push_back(std::move(*entry));
  }
  return listing;
}
