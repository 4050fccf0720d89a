// Configuration access over plain UEFI variables: a request's GUID and NAME are the variable's.
#include "engine/hii/config_routing.h"
#include "engine/hii/config_strings.h"
#include "engine/hii/hii_protocols.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/variable.h"

namespace {

bool LeadsToHandle(ByteSpan path_bytes) {
  ByteReader reader(path_bytes);
  if (!ReadDevicePath(reader)) return false;
  const auto* path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path_bytes.data());
  const bool known_type =
      (path->Type >= HARDWARE_DEVICE_PATH && path->Type <= BBS_DEVICE_PATH) || path->Type == END_DEVICE_PATH_TYPE;
  return known_type && LocateOnPath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path);
}

// Firmware reports a short block with one status or the other, according to its age.
EFI_STATUS ConfigToGrowingBlock(const char16_t* configuration, Buffer& block, const char16_t** progress) {
  while (true) {
    size_t size = block.size();
    const EFI_STATUS status =
        gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration, block.data(), &size, progress);
    if ((status != EFI_DEVICE_ERROR && status != EFI_BUFFER_TOO_SMALL) || size <= block.size()) return status;
    if (!block.Resize(size)) return EFI_OUT_OF_RESOURCES;
  }
}

EFI_STATUS VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                                 const char16_t** progress, char16_t** results) {
  if (!request || !progress || !results) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  const auto header = ParseConfigHeader(request);
  if (!header) return EFI_INVALID_PARAMETER;
  const Buffer value = GetVariableData(header->name.c_str(), header->guid);
  if (!value) return EFI_NOT_FOUND;

  const auto answer = [&](const char16_t* elements, const char16_t** reached) {
    return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, elements, value.data(), value.size(), results, reached);
  };
  if (header->rest.starts_with(u"&OFFSET=")) return answer(request, progress);
  *progress = header->rest.data();
  if (!header->rest.empty()) return EFI_INVALID_PARAMETER;

  std::u16string whole = request;
  AppendOffsetWidth(whole, 0, value.size());
  const char16_t* reached_in_copy = nullptr;
  return answer(whole.c_str(), &reached_in_copy);
}

EFI_STATUS VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                               const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  const auto header = ParseConfigHeader(configuration);
  if (!header || !header->device_path || !LeadsToHandle(*header->device_path)) return EFI_NOT_FOUND;

  uint32_t attributes = kVariableStoredBoot;
  Buffer block = GetVariableData(header->name.c_str(), header->guid, &attributes);
  // One that is there but cannot be read for want of memory must not be written over with only the routed bytes.
  if (!block && VariableExists(header->name.c_str(), header->guid)) return EFI_OUT_OF_RESOURCES;
  if (!block) block = Buffer::Allocate(0);
  const EFI_STATUS status = ConfigToGrowingBlock(configuration, block, progress);
  return EFI_ERROR(status) ? status : SetVariableData(header->name.c_str(), header->guid, attributes, block);
}

EFI_STATUS NoCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t,
                      EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;
}

}  // namespace

const EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess = {VariableExtractConfig, VariableRouteConfig, NoCallback};
