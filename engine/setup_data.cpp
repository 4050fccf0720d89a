#include "engine/setup_data.h"

#include <algorithm>

#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/loaded_image.h"

SETUP_DATA gSetupData;
std::vector<std::unique_ptr<PAGE_INFO>> gPages;
std::vector<std::unique_ptr<VARIABLE_INFO>> gVariables;
std::vector<std::unique_ptr<CONTROL_INFO>> gControlData;
std::vector<PAGE_ID_INFO> gPageIds;

namespace {

constexpr EFI_GUID kSetupDataSection = Guid("FE612B72-203C-47B1-8560-A66D946EB371");

template <typename Record>
Record* EntryOrNull(const std::vector<std::unique_ptr<Record>>& table, size_t index) {
  return index < table.size() ? table[index].get() : nullptr;
}

EFI_STATUS LoadFromFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file) {
  for (size_t instance = 0;; ++instance) {
    PoolPtr<uint8_t[]> contents;
    size_t size = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status = volume.ReadSection(&volume, &file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance,
                                                 Out(contents), &size, &authentication);
    if (EFI_ERROR(status)) return status;
    ByteReader section({contents.get(), size});
    if (section.Read<EFI_GUID>() == kSetupDataSection) return IndexSetupData(section.Rest());
  }
}

}  // namespace

void VARIABLE_INFO::SetName(std::u16string_view name) {
  std::fill(Name + name.copy(Name, kVariableNameCapacity - 1), std::end(Name), 0);
}

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const auto* volume = loaded ? HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle) : nullptr;
  if (!volume) return EFI_UNSUPPORTED;
  const auto file =
      NodeAs<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(loaded->FilePath, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP);
  return file ? LoadFromFile(*volume, EFI_GUID(file->FvFileName)) : EFI_NOT_FOUND;
}

EFI_STATUS IndexSetupData(ByteSpan data) {
  auto parsed = ParseSetupData(data);
  if (!parsed) return EFI_VOLUME_CORRUPTED;
  gSetupData = std::move(*parsed);
  ResetSetupTables();
  return EFI_SUCCESS;
}

void ResetSetupTables() {
  gPages.clear();
  gControlData.clear();
  gVariables.clear();
  for (const PageTemplate& page : gSetupData.Pages) gPages.push_back(std::make_unique<PAGE_INFO>(page.Page));
  for (const VARIABLE_INFO& info : gSetupData.Variables) gVariables.push_back(std::make_unique<VARIABLE_INFO>(info));
  gPageIds = gSetupData.PageIds;
}

void FreeSetupData() {
  gSetupData = {};
  ResetSetupTables();
}

PAGE_INFO* GetPageInfo(uint32_t page_index) { return EntryOrNull(gPages, page_index); }

VARIABLE_INFO* GetVariableInfo(uint32_t variable_id) { return EntryOrNull(gVariables, variable_id); }

CONTROL_INFO* GetPageControl(uint32_t page_index, uint32_t position) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  return page && page->Handle && position < page->Controls.size() ? page->Controls[position] : nullptr;
}

const PAGE_ID_INFO* GetPageIdInfo(const PAGE_INFO& page) {
  return page.PageIdIndex < gPageIds.size() ? &gPageIds[page.PageIdIndex] : nullptr;
}

uint32_t GetPageControlCount(uint32_t page_index) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  return page ? static_cast<uint32_t>(page->Controls.size()) : 0;
}

bool IsModalPage(uint32_t page_index) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  return page && page->Has(kPageModal);
}

std::optional<uint32_t> FindVariableId(std::u16string_view name, const EFI_GUID& guid) {
  for (uint32_t id = 0; id < GetVariableCount(); ++id) {
    if (gVariables[id]->Guid == guid && gVariables[id]->Name == name) return id;
  }
  return std::nullopt;
}

std::vector<uint8_t> ExportVariableList() {
  constexpr size_t kAlignment = alignof(VARIABLE_INFO);
  const uint32_t count = GetVariableCount();
  const size_t records = (sizeof(uint32_t) * (1 + count) + kAlignment - 1) / kAlignment * kAlignment;
  std::vector<uint8_t> list(records + count * sizeof(VARIABLE_INFO));
  WriteAt(list, 0, count);
  for (uint32_t id = 0; id < count; ++id) {
    const auto offset = static_cast<uint32_t>(records + id * sizeof(VARIABLE_INFO));
    WriteAt(list, sizeof(uint32_t) * (1 + id), offset);
    WriteAt(list, offset, *gVariables[id]);
  }
  return list;
}
