// Tells the machine's drives apart by their device paths.
#pragma once

#include <string_view>

#include "platform/base/device_path_nodes.h"

namespace refboard {

struct DriveKind {
  uint8_t subtype;
  std::u16string_view name;
};

// In the order in which a new board boots them.
inline constexpr DriveKind kDriveKinds[] = {
    {MSG_SATA_DP, u"SATA disk"},
    {MSG_NVME_NAMESPACE_DP, u"NVMe disk"},
    {MSG_USB_DP, u"USB stick"},
};

// Null for anything else.
inline const DriveKind* KindOfDrive(const EFI_DEVICE_PATH_PROTOCOL* path) {
  for (const auto* node : DevicePathNodes(path)) {
    for (const DriveKind& kind : kDriveKinds) {
      if (IsNode(node, MESSAGING_DEVICE_PATH, kind.subtype)) return &kind;
    }
  }
  return nullptr;
}

}  // namespace refboard
