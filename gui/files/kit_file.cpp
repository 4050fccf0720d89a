#include "gui/files/kit_file.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/loaded_image.h"
#include "resources/built_in_font.h"

namespace {

constexpr std::string_view kUrlScheme = "file://";
constexpr size_t kMaxPathLength = 512;
// Only "fv" paths have a use for a section type.
constexpr uint8_t kDisposableSection = 3;

EFI_HANDLE LoaderDevice() {
  const auto* image = gImageHandle ? HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle) : nullptr;
  return image ? image->DeviceHandle : nullptr;
}

// What follows "fsN:\", when the text is such a path.
std::optional<std::string_view> PathOnNamedVolume(std::string_view text) {
  const size_t colon = text.find(":\\");
  if (colon == text.npos || !IsVolumeNumberToken(text.substr(0, colon)) || colon + 2 == text.size())
    return std::nullopt;
  return text.substr(colon + 2);
}

ScopedDeviceFile SearchVolumes(std::string_view rest, uint64_t mode) {
  auto open = [mode](std::string_view path) { return OpenDeviceFile(path, mode, kDisposableSection); };
  auto open_on = [&](size_t volume) { return open(Format("fs%d:\\", volume).append(rest)); };
  const std::vector<EFI_HANDLE> volumes = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  const size_t loader = std::find(volumes.begin(), volumes.end(), LoaderDevice()) - volumes.begin();

  ScopedDeviceFile file = loader < volumes.size() ? open_on(loader) : nullptr;
  if (const auto path = PathOnNamedVolume(rest); path && !file) {
    file = open(rest);
    rest = *path;
  }
  for (size_t volume = 0; volume < volumes.size() && !file; ++volume) {
    if (volume != loader) file = open_on(volume);
  }
  return file;
}

}  // namespace

ScopedKitFile FileOpen(std::string_view path, uint32_t mode) {
  if (path == kBuiltInFontName) {
    return ScopedKitFile(
        new KitFileHandle{ByteReader(BuiltInFont()), nullptr, static_cast<uint32_t>(BuiltInFont().size())});
  }
  if (path.size() > kMaxPathLength || !EqualsIgnoringCase(path.substr(0, kUrlScheme.size()), kUrlScheme))
    return nullptr;
  ScopedDeviceFile file =
      SearchVolumes(path.substr(kUrlScheme.size()), mode & (EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE));
  const uint64_t size = DeviceFileGetSize(file.get());
  if (!file || size > UINT32_MAX) return nullptr;
  return ScopedKitFile(new KitFileHandle{{}, std::move(file), static_cast<uint32_t>(size)});
}

ScopedKitFile FileOpenForRead(std::string_view path) { return FileOpen(path, EFI_FILE_MODE_READ); }

void FileClose(KitFileHandle* handle) { delete handle; }

uint32_t FileRead(KitFileHandle& handle, void* buffer, uint32_t count) {
  if (handle.file) {
    size_t read = count;
    return !EFI_ERROR(DeviceFileRead(handle.file.get(), buffer, read)) && read == count ? count : 0;
  }
  const std::optional<ByteSpan> bytes = handle.memory.Bytes(count);
  if (!bytes) return 0;
  std::copy(bytes->begin(), bytes->end(), static_cast<uint8_t*>(buffer));
  return count;
}

EFI_STATUS FileSeek(KitFileHandle& handle, uint32_t offset, SeekOrigin origin) {
  if (origin > SeekOrigin::End) return EFI_INVALID_PARAMETER;
  if (handle.file) return DeviceFileSeek(handle.file.get(), offset, origin);
  const bool moved = origin == SeekOrigin::Current
                         ? handle.memory.Skip(offset)
                         : handle.memory.Seek(origin == SeekOrigin::Start ? offset : handle.size);
  return moved ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

bool FileStream::Read(MutableByteSpan bytes) {
  return handle_ && bytes.size() <= handle_->size && FileRead(*handle_, bytes.data(), bytes.size()) == bytes.size();
}

bool FileStream::Skip(size_t count) {
  return handle_ && count <= handle_->size && !EFI_ERROR(FileSeek(*handle_, count, SeekOrigin::Current));
}

bool FileStream::Rewind() {
  if (handle_ && EFI_ERROR(FileSeek(*handle_, 0, SeekOrigin::Start))) handle_.reset();
  return IsOpen();
}
