#include "app/advanced/monitor_sidebar.h"

#include "app/advanced/frame.h"
#include "app/entry/pointer_adapter.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "resources/strings.h"

namespace {

using namespace theme;

enum : StyleId {
  kGroupTitleRow = 30779,
  kGroupTitle = 30759,
  kCell = 30760,
  kWideCell = 30761,  // the last of an odd number
  kName = 30762,
  kWideName = 30763,
  kValue = 30764,
  kWideValue = 30765,
  kRule = 30766,
  kGap = 30780,
};

struct Reading {
  EFI_STRING_ID name;
  InfoItem item;
};

struct ReadingGroup {
  EFI_STRING_ID title;
  std::span<const Reading> readings;
  size_t SystemInfoCounts::*rows;
};

constexpr Reading kCpuReadings[] = {{Str::SidebarFrequency, InfoItem::CpuFrequency},
                                    {Str::SidebarTemperature, InfoItem::CpuTemperature},
                                    {Str::SidebarApuFrequency, InfoItem::BaseClock},
                                    {Str::SidebarRatio, InfoItem::CpuRatio},
                                    {Str::SidebarCoreVoltage, InfoItem::CoreVoltage}};
constexpr Reading kMemoryReadings[] = {{Str::SidebarFrequency, InfoItem::MemoryFrequency},
                                       {Str::SidebarVoltage, InfoItem::MemoryVoltage},
                                       {Str::SidebarCapacity, InfoItem::MemorySize}};
constexpr Reading kRailReadings[] = {
    {Str::Sidebar12V, InfoItem::Rail12V}, {Str::Sidebar5V, InfoItem::Rail5V}, {Str::Sidebar3V3, InfoItem::Rail3V3}};

constexpr ReadingGroup kGroups[] = {{Str::SidebarCpu, kCpuReadings, &SystemInfoCounts::cpu_monitor_rows},
                                    {Str::SidebarMemory, kMemoryReadings, &SystemInfoCounts::memory_monitor_rows},
                                    {Str::SidebarVoltage, kRailReadings, &SystemInfoCounts::voltage_monitor_rows}};

constexpr int32_t kWidth = 168;
constexpr int32_t kCellWidth = 82;

constexpr auto CellStyles(StyleId cell, StyleId name, StyleId value, int32_t width) {
  return Style(cell, Size(width, 46)) + Style(name, Size(width, 17), Line(kSmall, kSecondary)) +
         Style(value, Size(width, 19), Line(kMedium));
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kRule, Size(156, 1), Background(kHairline)),
    Style(kGap, Size(kWidth, 19)),
    Style(kGroupTitleRow, Size(kWidth, 32)),
    Style(kGroupTitle, Size(kWidth, 32), Line(kMedium, kAccent)),
    CellStyles(kCell, kName, kValue, kCellWidth),
    CellStyles(kWideCell, kWideName, kWideValue, kWidth));
// clang-format on

NodePtr gHolder;
std::vector<NodePtr> gValues;
size_t gNextValue = 0;

void AppendGroup(LayoutNode& sidebar, const ReadingGroup& group, const SystemInfoCounts& counts) {
  const auto readings = group.readings.first(std::min(group.readings.size(), counts.*group.rows));
  if (readings.empty()) return;
  AppendTemplateNode(sidebar, Image(kRule, 0));
  AppendTemplateNode(AppendTemplateNode(sidebar, Grid(kGroupTitleRow, 0)), Label(kGroupTitle, 0, group.title));
  for (const Reading& reading : readings) {
    const bool wide = &reading == &readings.back() && readings.size() % 2 != 0;
    LayoutNode& cell = AppendTemplateNode(sidebar, Grid(wide ? kWideCell : kCell, 0));
    AppendTemplateNode(cell, Label(wide ? kWideName : kName, 0, reading.name));
    const auto value = Label(wide ? kWideValue : kValue, 0, Str::NotAvailable);
    gValues.push_back(&AppendTemplateNode(cell, value.Parameter(static_cast<uint32_t>(reading.item))));
  }
  AppendTemplateNode(sidebar, Image(kGap, 0));
}

void TakeReading(LayoutNode* value) {
  if (!value) return;
  std::optional<std::u16string> text;
  GetSystemInfoText(InfoItem{value->item.data.parameter}, text);
  if (text) SetNodeText(value, *text);
}

}  // namespace

void BuildMonitorSidebar() {
  gHolder = FindLayoutNodeByStyleId(gAdvancedFrame, frame_style::kSidebarHolder);
  gValues.clear();
  gNextValue = 0;
  LayoutNode* sidebar = FindLayoutNodeByStyleId(gHolder, frame_style::kSidebar);
  if (!sidebar) return;
  FillMonitorSidebar(*sidebar, SystemInfoProviders);
  for (LayoutNode* value : gValues) TakeReading(value);
}

void FillMonitorSidebar(LayoutNode& sidebar, const SystemInfoCounts& counts) {
  for (const ReadingGroup& group : kGroups) AppendGroup(sidebar, group, counts);
  ApplyStyleTable(&sidebar, kStyles);
}

const LayoutItem* GetSidebarItem() { return gHolder ? &gHolder->item : nullptr; }

void RotateMonitorSidebar() {
  if (gValues.empty() || IsPointerMoving()) return;
  if (gNextValue == gValues.size()) {
    ProcessLayoutUpdates(gHolder);
    gNextValue = 0;
  }
  TakeReading(gValues[gNextValue++]);
}
