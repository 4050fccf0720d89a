#include "gui/files/file_devices.h"

#include "platform/base/byte_reader.h"
#include "platform/base/format.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/volume_file.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/firmware_volume_block.h"

namespace {

ScopedFile OpenRoot(EFI_HANDLE volume) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  return ScopedFile(file_system && !EFI_ERROR(file_system->OpenVolume(file_system, &root)) ? root : nullptr);
}

Buffer ReadInfo(EFI_FILE_PROTOCOL& file, const EFI_GUID& type) {
  size_t size = 0;
  if (file.GetInfo(&file, &type, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer info = Buffer::Allocate(size);
  return info && !EFI_ERROR(file.GetInfo(&file, &type, &size, info.data())) ? std::move(info) : Buffer();
}

class SizedDevice : public FileDevice {
 public:
  explicit SizedDevice(uint64_t size) : size_(size) {}
  uint64_t GetSize() final { return size_; }

 private:
  uint64_t size_;
};

class VolumeFile final : public SizedDevice {
 public:
  VolumeFile(ScopedFile file, uint64_t size) : SizedDevice(size), file_(std::move(file)) {}

  EFI_STATUS SetPosition(uint64_t position) override { return file_->SetPosition(file_.get(), position); }
  EFI_STATUS Read(uint64_t, void* buffer, size_t& count) override { return file_->Read(file_.get(), &count, buffer); }

 private:
  ScopedFile file_;
};

class MemoryRange final : public SizedDevice {
 public:
  MemoryRange(uint64_t start, uint64_t size) : SizedDevice(size), start_(start) {}
  explicit MemoryRange(Buffer contents)
      : SizedDevice(contents.size()),
        start_(reinterpret_cast<uintptr_t>(contents.data())),
        owned_(std::move(contents)) {}

  EFI_STATUS Read(uint64_t position, void* buffer, size_t& count) override {
    if (count != 0) std::memcpy(buffer, reinterpret_cast<const void*>(start_ + position), count);
    return EFI_SUCCESS;
  }

 private:
  uint64_t start_;
  Buffer owned_;
};

class BlockRange final : public SizedDevice {
 public:
  BlockRange(EFI_HANDLE device, uint32_t media_id, uint64_t start, uint64_t size)
      : SizedDevice(size), device_(device), media_id_(media_id), start_(start) {}

  EFI_STATUS Read(uint64_t position, void* buffer, size_t& count) override {
    auto* disk = HandleProtocol<EFI_DISK_IO_PROTOCOL>(device_);
    return disk ? disk->ReadDisk(disk, media_id_, start_ + position, count, buffer) : EFI_UNSUPPORTED;
  }

 private:
  EFI_HANDLE device_;
  uint32_t media_id_;
  uint64_t start_;
};

class LoadableFile final : public FileDevice {
 public:
  LoadableFile(EFI_LOAD_FILE_PROTOCOL* loader, const EFI_DEVICE_PATH_PROTOCOL* path) : loader_(loader), path_(path) {}

  uint64_t GetSize() override {
    size_t size = 0;
    return Read(0, nullptr, size) == EFI_BUFFER_TOO_SMALL ? size : 0;
  }
  EFI_STATUS Read(uint64_t, void* buffer, size_t& count) override {
    return loader_->LoadFile(loader_, path_, false, &count, buffer);
  }
  bool HasPosition() const override { return false; }

 private:
  EFI_LOAD_FILE_PROTOCOL* loader_;
  const EFI_DEVICE_PATH_PROTOCOL* path_;
};

std::unique_ptr<FileDevice> OpenWholeVolume(const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL& blocks) {
  EFI_PHYSICAL_ADDRESS base = 0;
  if (EFI_ERROR(blocks.GetPhysicalAddress(&blocks, &base))) return nullptr;
  uint64_t size = 0;
  size_t block_size = 0;
  size_t count = 0;
  for (EFI_LBA lba = 0; !EFI_ERROR(blocks.GetBlockSize(&blocks, lba, &block_size, &count)) && count != 0;
       lba += count) {
    size += block_size * count;
  }
  return std::make_unique<MemoryRange>(base, size);
}

// Hyphens and case do not count, and the comparison ends with the shorter text.
bool GuidMatches(const EFI_GUID& guid, std::string name) {
  std::string text = Format("%g", guid);
  std::erase(text, '-');
  std::erase(name, '-');
  const size_t length = std::min(text.size(), name.size());
  return EqualsIgnoringCase(text.substr(0, length), name.substr(0, length));
}

std::optional<EFI_GUID> FindFirmwareFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, std::string_view name) {
  Buffer key = Buffer::Allocate(volume.KeySize);
  while (key) {
    uint8_t type = EFI_FV_FILETYPE_ALL;
    EFI_GUID file{};
    uint32_t attributes = 0;
    size_t size = 0;
    if (EFI_ERROR(volume.GetNextFile(&volume, key.data(), &type, &file, &attributes, &size))) break;
    if (GuidMatches(file, std::string(name))) return file;
    const Buffer title = ReadVolumeSection(volume, file, EFI_SECTION_USER_INTERFACE);
    if (title && EqualsIgnoringCase(Ucs2FieldText(title), Widen(name))) return file;
  }
  return std::nullopt;
}

Buffer ReadWholeFirmwareFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file) {
  void* contents = nullptr;
  size_t size = 0;
  uint8_t type = 0;
  uint32_t attributes = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status = volume.ReadFile(&volume, &file, &contents, &size, &type, &attributes, &authentication);
  return EFI_ERROR(status) ? Buffer() : Buffer::Adopt(contents, size);
}

}  // namespace

FileDeviceLists EnumerateFileDevices() {
  return {LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(), LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>(),
          LocateHandles<EFI_BLOCK_IO_PROTOCOL>(), LocateHandles<EFI_LOAD_FILE_PROTOCOL>()};
}

std::optional<std::u16string> ReadVolumeLabel(EFI_HANDLE volume) {
  const ScopedFile root = OpenRoot(volume);
  const Buffer info = root ? ReadInfo(*root, EFI_FILE_SYSTEM_INFO::kGuid) : Buffer();
  ByteReader reader(info);
  if (!reader.Skip(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel))) return std::nullopt;
  return Ucs2FieldText(reader.Rest());
}

std::unique_ptr<FileDevice> OpenFileSystemFile(EFI_HANDLE volume, std::string_view path, uint64_t mode) {
  const ScopedFile root = OpenRoot(volume);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (!root || EFI_ERROR(root->Open(root.get(), &opened, Widen(path.empty() ? "\\" : path).c_str(), mode, 0)))
    return nullptr;
  ScopedFile file(opened);
  const std::optional<EFI_FILE_INFO> info = ReadAt<EFI_FILE_INFO>(ReadInfo(*file, EFI_FILE_INFO::kGuid), 0);
  return info ? std::make_unique<VolumeFile>(std::move(file), info->FileSize) : nullptr;
}

std::unique_ptr<FileDevice> OpenFirmwareVolumeFile(EFI_HANDLE handle, std::string_view name, uint8_t section_type) {
  const auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
  const auto* blocks = HandleProtocol<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(handle);
  if (!volume || !blocks) return nullptr;
  if (name.empty()) return OpenWholeVolume(*blocks);

  const std::optional<EFI_GUID> file = FindFirmwareFile(*volume, name);
  if (!file) return nullptr;
  Buffer contents =
      section_type ? ReadVolumeSection(*volume, *file, section_type) : ReadWholeFirmwareFile(*volume, *file);
  return contents ? std::make_unique<MemoryRange>(std::move(contents)) : nullptr;
}

std::unique_ptr<FileDevice> OpenMemoryRange(uint64_t start, uint64_t length) {
  const uint64_t room = start == 0 ? UINT64_MAX : 0 - start;
  return std::make_unique<MemoryRange>(start, length == 0 ? room : std::min(length, room));
}

std::unique_ptr<FileDevice> OpenBlockRange(EFI_HANDLE device, uint64_t start, uint64_t length) {
  const auto* blocks = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(device);
  if (!blocks || !blocks->Media) return nullptr;
  const uint64_t size = (blocks->Media->LastBlock + 1) * blocks->Media->BlockSize;
  if (start > size) return nullptr;
  return std::make_unique<BlockRange>(device, blocks->Media->MediaId, start, length == 0 ? size - start : length);
}

std::unique_ptr<FileDevice> OpenLoadFile(EFI_HANDLE device) {
  auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
  const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(device);
  return loader && path ? std::make_unique<LoadableFile>(loader, path) : nullptr;
}
