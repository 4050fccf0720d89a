// The easy mode's top panel, and the rotation that keeps its readings and the fans' up to date.
#include "app/easy/qv_look.h"
#include "app/easy/qv_mode_page.h"
#include "app/easy/qv_sections.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/system_info.h"
#include "gui/controls/line_chart.h"
#include "resources/strings.h"

namespace {

using namespace qv_look;
using namespace theme;

enum : StyleId {
  kInformationPanel = 45082,
  kBoardBox = 45083,
  kBoardTitle = 45084,
  kBoardLine = 45085,
  kCpuName = 45086,
  kCpuSpeed = 45087,
  kMemory = 45088,
  kTemperatureBox = 45089,
  kTemperatureTitle = 45090,
  kTemperatureGraph = 45091,
  kCpuTemperature = 45092,
  kReadingsBox = 45093,
  kVoltageName = 45094,
  kVoltage = 45095,
  kBoardTemperatureName = 45096,
  kBoardTemperature = 45097,

  kBoardHeadingIcon = 47104,
  kBoardLines,
  kSpeedRow,
  kMemoryRow,
  kCaption,
  kTemperatureHeadingIcon,
  kTemperatureGrid,
};

constexpr PictureId kTemperatureGridPicture = 8222;
// The grid has a line every 25 degrees, and the top band is left to the reading.
constexpr ChartRecord kTemperatureChart = {.sample_maximum = 125};

constexpr LayoutTemplateEntry kTemplate[] = {
    Panel(kInformationPanel, 0),
    Panel(kBoardBox, kInformationPanel),
    Image(kBoardHeadingIcon, kBoardBox),
    Label(kBoardTitle, kBoardBox, Str::QvInformation),
    Grid(kBoardLines, kBoardBox),
    Label(kBoardLine, kBoardLines, Str::NotAvailable),
    Label(kCpuName, kBoardLines, Str::NotAvailable),
    Grid(kSpeedRow, kBoardLines),
    Label(kCaption, kSpeedRow, Str::QvCpuSpeed),
    Label(kCpuSpeed, kSpeedRow, Str::NotAvailable),
    Grid(kMemoryRow, kBoardLines),
    Label(kCaption, kMemoryRow, Str::QvMemory),
    Label(kMemory, kMemoryRow, Str::NotAvailable),

    Panel(kTemperatureBox, kInformationPanel),
    Image(kTemperatureHeadingIcon, kTemperatureBox),
    Label(kTemperatureTitle, kTemperatureBox, Str::QvCpuTemperature),
    Image(kTemperatureGrid, kTemperatureBox),
    Widget(WidgetType::LineChart, kTemperatureGraph, kTemperatureBox).Kind(LayoutItemKind::Monitor).Reports(),
    Label(kCpuTemperature, kTemperatureBox, Str::NotAvailable),

    Panel(kReadingsBox, kInformationPanel),
    Label(kVoltageName, kReadingsBox, Str::QvCpuVoltage),
    Label(kVoltage, kReadingsBox, Str::NotAvailable),
    Label(kBoardTemperatureName, kReadingsBox, Str::QvBoardTemperature),
    Label(kBoardTemperature, kReadingsBox, Str::NotAvailable),
};

constexpr int32_t kLineWidth = 268;
constexpr int32_t kHeadline = 20;

constexpr auto FittedText(uint32_t colour) { return Height(19) + Set(Property::FitWidth, true) + Line(kSmall, colour); }

constexpr auto Reading(StyleId name, StyleId value, int32_t y) {
  return Style(name, Box(14, y, 204, 18), Line(kSmall, kSecondary)) +
         Style(value, Box(14, y + 18, 204, 28), Line(kHeadline));
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kInformationPanel, Box(0, 78, 726, 128)),
    Style(kBoardBox, Box(18, 0, 280, 127)),
    Heading(kBoardHeadingIcon, kBoardTitle, kBoardIcon, 4, kLineWidth),
    Style(kBoardLines, Box(4, 35, kLineWidth, 100)),
    Style(kBoardLine, Size(kLineWidth, 19), Line(kSmall)),
    Style(kCpuName, Paragraph(kLineWidth, kSmall), AlignText(Align::Start)),
    Style(kSpeedRow, Size(kLineWidth, 19)),
    Style(kMemoryRow, Size(kLineWidth, 19)),
    Style(kCaption, FittedText(kSecondary)),
    Style(kCpuSpeed, FittedText(kText)),
    Style(kMemory, FittedText(kText)),

    Style(kTemperatureBox, Box(298, 0, 200, 127)),
    Heading(kTemperatureHeadingIcon, kTemperatureTitle, kTemperatureIcon, 0, 200),
    Style(kTemperatureGrid, Box(0, 39, 200, 80), Picture(kTemperatureGridPicture)),
    Style(kTemperatureGraph, Box(0, 39, 200, 80), Set(Property::Chart, &kTemperatureChart),
          Set(Property::TickPeriod, 1)),
    Style(kCpuTemperature, Box(8, 41, 100, 28), Line(kHeadline)),

    Style(kReadingsBox, Box(508, 0, 218, 127)),
    Reading(kVoltageName, kVoltage, 14),
    Reading(kBoardTemperatureName, kBoardTemperature, 72));
// clang-format on

struct ReadingPlace {
  StyleId label;
  InfoItem item;
};

constexpr ReadingPlace kFixedTexts[] = {{kBoardLine, InfoItem::BoardLine},
                                        {kCpuName, InfoItem::CpuName},
                                        {kCpuSpeed, InfoItem::CpuFrequency},
                                        {kMemory, InfoItem::MemorySummary}};
// They follow the fans in the rotation.
constexpr ReadingPlace kRotatingReadings[] = {{kVoltage, InfoItem::CoreVoltage},
                                              {kBoardTemperature, InfoItem::BoardTemperature}};
constexpr ReadingPlace kCpuTemperatureReading = {kCpuTemperature, InfoItem::CpuTemperature};

NodePtr gPanel;
size_t gRotationPosition = 0;

size_t RotationLength() { return QvFanCount() + std::size(kRotatingReadings); }

void ShowReading(const ReadingPlace& place) {
  std::optional<std::u16string> text;
  GetSystemInfoText(place.item, text);
  LayoutNode* label = FindLayoutNodeByStyleId(gPanel, place.label);
  if (text) SetNodeText(label, *text);
  ProcessLayoutUpdates(label);
}

void TakeReading(size_t position) {
  if (position < QvFanCount()) return ReadQvFan(position);
  ShowReading(kRotatingReadings[position - QvFanCount()]);
}

void RecordCpuTemperature(CLineChart& graph) {
  const auto degrees = static_cast<int64_t>(ReadHwMonitorValue(Sensor::CpuTemperature));
  graph.AppendSample(static_cast<uint16_t>(std::clamp<int64_t>(degrees, 0, kTemperatureChart.sample_maximum)));
  ShowReading(kCpuTemperatureReading);
}

}  // namespace

LayoutNode& BuildQvInformationPanel() {
  gPanel = &BuildLayoutTree(kTemplate, kStyles);
  gRotationPosition = 0;
  for (const ReadingPlace& place : kFixedTexts) ShowReading(place);
  return *gPanel;
}

void ReadQvMonitor() {
  for (size_t position = 0; position < RotationLength(); ++position) TakeReading(position);
  ShowReading(kCpuTemperatureReading);
}

// One reading to a tick, since each costs the firmware some time.
void RotateQvMonitor(LayoutItem& item) {
  if (item.kind != LayoutItemKind::Monitor) return;
  TakeReading(gRotationPosition++);
  if (gRotationPosition < RotationLength()) return;
  gRotationPosition = 0;
  UpdateQvFanSpinners(true);
  RecordCpuTemperature(*item.node->As<CLineChart>());
}
