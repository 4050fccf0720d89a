#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/protocol.h"
#include "platform/uefi/boot_logo.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/post_hot_key.h"
#include "refboard/probes/probes.h"
#include "refboard/volume.h"

namespace refboard {
namespace {

// The driver's package list has the GUID of its firmware file.
bool AreDriverStringsRegistered() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  size_t size = 0;
  database->ExportPackageLists(database, nullptr, &size, nullptr);
  Buffer lists = Buffer::Allocate(size);
  database->ExportPackageLists(database, nullptr, &size, lists.As<EFI_HII_PACKAGE_LIST_HEADER>());
  for (size_t offset = 0; const auto list = ReadAt<EFI_HII_PACKAGE_LIST_HEADER>(lists, offset);) {
    if (EFI_GUID(list->PackageListGuid) == kDriverFile) return true;
    offset += std::max<size_t>(list->PackageLength, sizeof(*list));
  }
  return false;
}

const char* BrowserOwner() {
  const auto browsers = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
  if (browsers.size() != 1) return browsers.empty() ? "none" : "several";
  return HandleHasProtocol(browsers[0], ENGINE_SERVICE_PROTOCOL::kGuid) ? "driver" : "other";
}

}  // namespace

void ReportDriver() {
  DebugPrint("driver report: service=%d hot-keys=%d boot-logo=%d strings=%d browser=%s\n",
             IsProtocolInstalled(ENGINE_SERVICE_PROTOCOL::kGuid), IsProtocolInstalled(POST_HOT_KEY_PROTOCOL::kGuid),
             IsProtocolInstalled(BOOT_LOGO_TABLE_PROTOCOL::kGuid), AreDriverStringsRegistered(), BrowserOwner());
}

}  // namespace refboard
