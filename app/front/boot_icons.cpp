#include "app/front/boot_icons.h"

#include <algorithm>

#include "app/front/front_page.h"
#include "app/layout/pages.h"
#include "engine/boot/boot_options.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/device_path_nodes.h"
#include "platform/uefi/legacy_bios.h"

BootIconKind BootOptionIconKind(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  if (!option) return BootIconKind::Disk;
  if (IsNode(option->Path(), MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return BootIconKind::Optical;
  switch (option->LegacyDeviceType()) {
    case BBS_FLOPPY:
      return BootIconKind::Floppy;
    case BBS_CDROM:
      return BootIconKind::Optical;
    case BBS_USB:
      return BootIconKind::Usb;
    default:
      return BootIconKind::Disk;
  }
}

PictureId BootIconPicture(BootIconKind kind) {
  enum : PictureId { kFloppy = 8200, kDisk, kOptical, kUsb };
  if (kind == BootIconKind::Floppy) return kFloppy;
  if (kind == BootIconKind::Optical) return kOptical;
  return kind == BootIconKind::Usb ? kUsb : kDisk;
}

// Hidden, disabled and unknown entries have no icon, and stay in their slots.
void SetPendingBootOrder(std::span<const uint16_t> shown_options) {
  std::vector<uint16_t> order =
      gShownPage == gQvModePage ? ToOrder(CacheCopyVariable(VARIABLE_ID_BOOT_ORDER)) : kBootOptions.ReadStoredOrder();
  const std::vector<uint16_t> before = order;
  auto next = shown_options.begin();
  for (uint16_t& slot : order) {
    if (next != shown_options.end() && OrderContains(shown_options, slot)) slot = *next++;
  }
  // The icons may be older than the order.
  if (std::ranges::is_permutation(order, before)) gPendingBootOrder = std::move(order);
}
