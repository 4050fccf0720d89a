// The easy mode's middle panel: what is in the memory slots and on the drive ports.
#include "app/easy/qv_look.h"
#include "app/easy/qv_sections.h"
#include "app/entry/page_model.h"
#include "app/layout/layout_tree.h"
#include "app/system_info.h"
#include "platform/uefi/board_setup.h"
#include "resources/strings.h"

namespace {

using namespace qv_look;
using namespace theme;

enum : StyleId {
  kDevicesPanel = 45099,
  kMemoryBox = 45100,
  kMemoryTitle = 45101,
  kDrivesTitle = 45114,
  kDrivesBox = 45115,
  kPortList = 45116,

  kRule = 47150,
  kMemoryHeadingIcon,
  kDrivesHeadingIcon,
  kModulePicture,
  kSlotLine,
  kPortLine,
};

constexpr PictureId kMemoryModule = 8217;
constexpr size_t kMaxSlots = 8;
constexpr size_t kMaxPorts = 9;
constexpr int32_t kListTop = 39;
constexpr int32_t kLineHeight = 20;

constexpr LayoutTemplateEntry kTemplate[] = {
    Panel(kDevicesPanel, 0),
    Image(kRule, kDevicesPanel),
    Panel(kMemoryBox, kDevicesPanel),
    Image(kMemoryHeadingIcon, kMemoryBox),
    Label(kMemoryTitle, kMemoryBox, Str::QvDramStatus),
    Panel(kDrivesBox, kDevicesPanel),
    Image(kDrivesHeadingIcon, kDrivesBox),
    Label(kDrivesTitle, kDrivesBox, Str::QvSataInformation),
    Grid(kPortList, kDrivesBox),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kDevicesPanel, Box(0, 207, 726, 229)),
    Style(kRule, Rule()),
    Style(kMemoryBox, Box(18, 0, 353, 229)),
    Heading(kMemoryHeadingIcon, kMemoryTitle, kMemoryIcon, 4, 340),
    Style(kDrivesBox, Box(371, 0, 353, 229)),
    Heading(kDrivesHeadingIcon, kDrivesTitle, kDrivesIcon, 0, 340),
    Style(kPortList, Box(0, kListTop, 353, kMaxPorts * kLineHeight + 8)));
// clang-format on

LayoutNode& AppendStyled(LayoutNode& parent, const LayoutTemplateEntry& row, std::span<const StyleEntry> style) {
  LayoutNode& node = AppendTemplateNode(parent, row);
  AddNodeProperties(node, style);
  return node;
}

void AppendSlots(LayoutNode& box) {
  const size_t count = std::min(SystemInfoProviders.dimm_slot_count, kMaxSlots);
  const int32_t pitch = count > kMaxSlots / 2 ? kLineHeight : 2 * kLineHeight;
  for (uint8_t slot = 0; slot < count; ++slot) {
    const int32_t y = kListTop + pitch * slot + (pitch - kLineHeight) / 2;
    AppendStyled(box, Image(kModulePicture, 0), At(3, y + 1) + PictureSize(44, 18) + Picture(kMemoryModule));
    LayoutNode& line = AppendStyled(box, Label(kSlotLine, 0), Box(57, y, 292, kLineHeight) + Line(kMedium));
    SetNodeText(&line, GetDimmInfoText(slot));
  }
}

void AppendPorts(LayoutNode& list) {
  for (uint8_t row = 0; row < std::min(SystemInfoProviders.drive_row_count, kMaxPorts); ++row) {
    const auto style = Size(353, kLineHeight) + Line(kMedium);
    LayoutNode& line = AppendStyled(list, Label(kPortLine, 0, Str::NotAvailable), style);
    if (const auto text = GetDriveInfoText(row)) SetNodeText(&line, *text);
  }
}

// The ports then belong to the RAID driver, which shows its volumes only.
bool IsRaidMode() {
  const BOARD_SETUP* setup = GetCachedBoardSetup();
  return setup && setup->SataRaidMode == 1;
}

}  // namespace

LayoutNode& BuildQvDevicesPanel() {
  LayoutNode& panel = BuildLayoutTree(kTemplate, kStyles);
  AppendSlots(*FindLayoutNodeByStyleId(&panel, kMemoryBox));
  if (!IsRaidMode()) AppendPorts(*FindLayoutNodeByStyleId(&panel, kPortList));
  return panel;
}
