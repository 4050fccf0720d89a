#include "platform/base/variable.h"

Buffer GetVariableData(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes) {
  size_t size = 0;
  if (gRT->GetVariable(name, &vendor, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer data = Buffer::Allocate(size);
  if (!data || EFI_ERROR(gRT->GetVariable(name, &vendor, attributes, &size, data.data()))) return {};
  return data;
}

bool VariableExists(const char16_t* name, const EFI_GUID& vendor) {
  size_t size = 0;
  return gRT->GetVariable(name, &vendor, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}
