#include "update/files/file_io.h"

#include <cstring>
#include <optional>

#include "platform/base/protocol.h"

namespace {

constexpr uint64_t kChange = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr uint64_t kCreate = kChange | EFI_FILE_MODE_CREATE;
constexpr char16_t kDraftSuffix[] = u".$$$";

std::optional<EFI_FILE_INFO> GetFileInfo(EFI_FILE_PROTOCOL& file) {
  size_t size = kUsualFileInfoSize;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Buffer info = Buffer::Allocate(size);
    if (!info.As<EFI_FILE_INFO>()) break;
    const EFI_STATUS status = file.GetInfo(&file, &EFI_FILE_INFO::kGuid, &size, info.data());
    if (!EFI_ERROR(status)) return *info.As<EFI_FILE_INFO>();
    if (status != EFI_BUFFER_TOO_SMALL) break;
  }
  return std::nullopt;
}

bool Delete(ScopedFile file) {
  EFI_FILE_PROTOCOL* doomed = file.release();
  return doomed && doomed->Delete(doomed) == EFI_SUCCESS;
}

bool Rename(EFI_FILE_PROTOCOL& file, std::u16string_view name) {
  std::optional<EFI_FILE_INFO> info = GetFileInfo(file);
  Buffer record = Buffer::Allocate(sizeof(EFI_FILE_INFO) + (name.size() + 1) * sizeof(char16_t));
  if (!info || !record) return false;
  info->Size = record.size();
  *record.As<EFI_FILE_INFO>() = *info;
  std::memcpy(record.data() + sizeof(EFI_FILE_INFO), name.data(), name.size() * sizeof(char16_t));
  return !EFI_ERROR(file.SetInfo(&file, &EFI_FILE_INFO::kGuid, record.size(), record.data()));
}

bool IsFolder(EFI_FILE_PROTOCOL& file) {
  const std::optional<EFI_FILE_INFO> info = GetFileInfo(file);
  return info && (info->Attribute & EFI_FILE_DIRECTORY);
}

}  // namespace

ScopedFile OpenVolumeRoot(EFI_HANDLE volume) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  return ScopedFile(file_system && !EFI_ERROR(file_system->OpenVolume(file_system, &root)) ? root : nullptr);
}

ScopedFile OpenFile(EFI_FILE_PROTOCOL& folder, const std::u16string& path, uint64_t mode) {
  EFI_FILE_PROTOCOL* file = nullptr;
  if (EFI_ERROR(folder.Open(&folder, &file, path.c_str(), mode, 0))) return nullptr;
  if (mode == EFI_FILE_MODE_READ) file->SetPosition(file, 0);
  return ScopedFile(file);
}

Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file) {
  file.SetPosition(&file, 0);
  const std::optional<EFI_FILE_INFO> info = GetFileInfo(file);
  if (!info || info->FileSize == 0) return {};
  Buffer contents = Buffer::AllocateUninitialized(info->FileSize);
  size_t size = contents.size();
  if (!contents || EFI_ERROR(file.Read(&file, &size, contents.data())) || size != contents.size()) return {};
  return contents;
}

size_t WriteFileBuffer(EFI_FILE_PROTOCOL& file, ByteSpan contents) {
  size_t size = contents.size();
  const bool failed = contents.empty() || EFI_ERROR(file.SetPosition(&file, 0)) ||
                      EFI_ERROR(file.Write(&file, &size, contents.data())) || EFI_ERROR(file.Flush(&file));
  return failed ? 0 : size;
}

SaveResult SaveFile(EFI_FILE_PROTOCOL& root, const std::u16string& path, ByteSpan contents) {
  const bool exists = OpenFile(root, path, EFI_FILE_MODE_READ) != nullptr;
  ScopedFile earlier = exists ? OpenFile(root, path, kChange) : nullptr;
  if (exists && (!earlier || IsFolder(*earlier))) return SaveResult::NotCreated;

  const std::u16string draft = exists ? path + kDraftSuffix : path;
  if (exists) Delete(OpenFile(root, draft, kChange));
  ScopedFile file = OpenFile(root, draft, kCreate);
  if (!file) return SaveResult::NotCreated;
  const bool written = !contents.empty() && WriteFileBuffer(*file, contents) == contents.size();
  if (!written || (exists && !Delete(std::move(earlier)))) {
    Delete(std::move(file));
    return SaveResult::NotWritten;
  }
  const std::u16string_view name = std::u16string_view(path).substr(path.rfind(u'\\') + 1);
  return !exists || Rename(*file, name) ? SaveResult::Saved : SaveResult::NotWritten;
}
