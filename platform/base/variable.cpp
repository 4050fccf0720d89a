#include "platform/base/variable.h"

Buffer GetVariableData(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes) {
  Buffer data;
  const EFI_STATUS status = ReadGrowing(data, 0, [&](size_t* size, void* block) {
    return gRT->GetVariable(name, &vendor, block ? attributes : nullptr, size, block);
  });
  return EFI_ERROR(status) ? Buffer() : std::move(data);
}

bool VariableExists(const char16_t* name, const EFI_GUID& vendor) {
  size_t size = 0;
  return gRT->GetVariable(name, &vendor, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}
