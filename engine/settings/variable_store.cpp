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
  VARIABLE_INFO* info = GetVariableInfo(variable_id);
  if (!info) return {};
  if (info->Has(kVariableCacheOnly)) return CacheCopyVariable(variable_id);
  // Later writes must name the attributes that the variable really has.
  if (IsEngineVariable(variable_id, *info)) return GetVariableData(info->Name, info->Guid, &AttributesOf(*info));

  Buffer value;
  if (info->Size == 0 || EFI_ERROR(ExtractConfigByVarInfo(*info, value, 0, info->Size))) return {};
  return value;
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
