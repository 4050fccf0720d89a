// Access to the store by variable id.
#include "engine/hii/config_routing.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"
#include "platform/base/variable.h"

namespace {

uint32_t& AttributesOf(VARIABLE_INFO& info) {
  if (info.Attributes == 0) info.Attributes = kVariableStoredRuntime;
  return info.Attributes;
}

}  // namespace

bool IsEngineVariable(uint32_t id, const VARIABLE_INFO& info) {
  return info.Has(kVariablePlain) || IsInRanges(id, kPlainVariableIds);
}

Buffer NvramReadVariable(uint32_t variable_id) {
  Buffer value;
  return EFI_ERROR(NvramReadVariable(variable_id, value)) ? Buffer() : std::move(value);
}

EFI_STATUS NvramReadVariable(uint32_t variable_id, Buffer& value) {
  value = {};
  VARIABLE_INFO* info = GetVariableInfo(variable_id);
  if (!info) return EFI_NOT_FOUND;
  if (info->Has(kVariableCacheOnly)) {
    value = CacheCopyVariable(variable_id);
    return value ? EFI_SUCCESS : EFI_NOT_FOUND;
  }
  if (IsEngineVariable(variable_id, *info)) {
    // Later writes must name the attributes that the variable really has.
    value = GetVariableData(info->Name, info->Guid, &AttributesOf(*info));
    if (value) return EFI_SUCCESS;
    return VariableExists(info->Name, info->Guid) ? EFI_OUT_OF_RESOURCES : EFI_NOT_FOUND;
  }
  if (info->Size == 0) return EFI_NOT_FOUND;
  const EFI_STATUS status = ExtractConfigByVarInfo(*info, value, 0, info->Size);
  if (EFI_ERROR(status)) value = {};
  return status;
}

EFI_STATUS StoreVariable(uint32_t variable_id, ByteSpan data) {
  VARIABLE_INFO* info = GetVariableInfo(variable_id);
  if (!info || !data.data()) return EFI_INVALID_PARAMETER;
  if (info->Has(kVariableNeverSaved)) return EFI_SUCCESS;
  if (IsEngineVariable(variable_id, *info)) return SetVariableData(info->Name, info->Guid, AttributesOf(*info), data);
  return RouteConfigByVarInfo(*info, data);
}

EFI_STATUS NvramWriteVariable(uint32_t variable_id, ByteSpan data) {
  const EFI_STATUS status = StoreVariable(variable_id, data);
  if (!EFI_ERROR(status)) CacheRefreshVariable(variable_id);
  return status;
}
