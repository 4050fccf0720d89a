// The easy mode's bottom panel: the speed of each fan and the curve of the CPU's.
#include "app/advanced/frame_look.h"
#include "app/easy/qv_look.h"
#include "app/easy/qv_mode_page.h"
#include "app/easy/qv_sections.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "gui/controls/line_chart.h"
#include "gui/controls/spinner.h"
#include "gui/screen.h"
#include "platform/base/format.h"
#include "resources/strings.h"

namespace {

using namespace qv_look;
using namespace theme;

enum : StyleId {
  kFanPanel = 45133,
  kFanTitle = 45134,
  kFanList = 45136,
  kGraphTitle = 45142,
  kGraph = 45143,
  kControlButton = 45144,

  kRow = 47181,
  kSpinner,
  kName,
  kSpeed,
  kRule = 47190,
  kFanHeadingIcon,
  kGraphHeadingIcon,
  kGraphGrid,
  kAxisLabel,
};

constexpr PictureId kStoppedFan = 1837;
constexpr PictureId kPump = 2585;
constexpr PictureId kGraphGridPicture = 8223;
constexpr uint64_t kFastRpm = 1000;

constexpr ChartRecord kCurveChart = {.shows_fan_curve = true};
constexpr Rect kGraphBox = Rect::FromSize(371, 29, 270, 169);
constexpr Rect kPlot = Rect::FromSize(kGraphBox.left + 17, kGraphBox.top + 13, 236, 143);

struct Fan {
  InfoItem item;
  EFI_STRING_ID name;
  bool is_pump = false;
};

constexpr Fan kFans[] = {
    {InfoItem::CpuFan, Str::QvCpuFan},
    {InfoItem::ChassisFan1, Str::QvChassisFan1},
    {InfoItem::ChassisFan2, Str::QvChassisFan2},
    {InfoItem::ChassisFan3, Str::QvChassisFan3},
    {InfoItem::CpuOptionalFan, Str::QvCpuOptionalFan},
    {InfoItem::WaterPump, Str::QvWaterPump, true},
    {InfoItem::AioPump, Str::QvAioPump, true},
};

constexpr LayoutTemplateEntry kTemplate[] = {
    Panel(kFanPanel, 0),
    Image(kRule, kFanPanel),
    Image(kFanHeadingIcon, kFanPanel),
    Label(kFanTitle, kFanPanel, Str::QvFanProfile),
    Grid(kFanList, kFanPanel),
    Image(kGraphHeadingIcon, kFanPanel),
    Label(kGraphTitle, kFanPanel, Str::QvFanGraphTitle),
    Image(kGraphGrid, kFanPanel),
    Widget(WidgetType::LineChart, kGraph, kFanPanel),
    frame_look::TooltipButton(kControlButton, kFanPanel, Str::QvFanControl, OpenFanTuningPage),
};

constexpr auto GraphBox() { return Box(kGraphBox.left, kGraphBox.top, kGraphBox.Width(), kGraphBox.Height()); }

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFanPanel, Box(0, 437, 726, 246)),
    Style(kRule, Rule()),
    Heading(kFanHeadingIcon, kFanTitle, picture::kFan, 22, 340),
    Style(kFanList, Box(18, 36, 353, 195), GridLayout(0, 2, 0, 5)),
    Style(kRow, Size(175, 44)),
    Style(kSpinner, At(4, 6), PictureSize(31, 31)),
    Style(kName, Box(45, 3, 130, 18), Line(kSmall, kSecondary)),
    Style(kSpeed, Box(45, 20, 130, 22), Line(kLarge)),

    Heading(kGraphHeadingIcon, kGraphTitle, kCurveIcon, kGraphBox.left, 340),
    Style(kGraphGrid, GraphBox(), Picture(kGraphGridPicture)),
    Style(kGraph, GraphBox(), Set(Property::Chart, &kCurveChart), Set(Property::LineColour, kAccent),
          Set(Property::GraphOriginX, kPlot.left - kGraphBox.left),
          Set(Property::GraphOriginY, kPlot.top - kGraphBox.top, Scale::Vertical)),
    Style(kControlButton, Box(385, 208, 135, 33), FramedButton(), Set(Property::ReportPointer, true)));
// clang-format on

struct FanRow {
  const Fan* fan;
  NodePtr spinner;
  NodePtr speed;
  uint64_t rpm = 0;
};

std::vector<FanRow> gRows;
NodePtr gGraph;

void BuildQvFanRows(LayoutNode& list) {
  gRows.clear();
  for (const Fan& fan : std::span(kFans).first(QvFanCount())) {
    LayoutNode& row = AppendTemplateNode(list, Panel(kRow, 0));
    LayoutNode& spinner = AppendTemplateNode(row, Widget(WidgetType::Spinner, kSpinner, 0));
    AppendTemplateNode(row, Label(kName, 0, fan.name));
    gRows.push_back({&fan, &spinner, &AppendTemplateNode(row, Label(kSpeed, 0, Str::NotAvailable))});
  }
  ApplyStyleTable(&list, kStyles);
}

void AppendAxisLabel(LayoutNode& panel, std::u16string_view text, int32_t x, int32_t y, Align align) {
  LayoutNode& label = AppendTemplateNode(panel, Label(kAxisLabel, 0));
  AddNodeProperties(label, Box(x, y, 48, 18) + Line(kSmall, kDisabled, align));
  SetNodeText(&label, text);
}

void BuildQvFanGraph(LayoutNode& panel) {
  gGraph = FindLayoutNodeByStyleId(&panel, kGraph);
  for (const int32_t share : {0, 50, 100}) {
    const int32_t x = kPlot.left + kPlot.Width() * share / 100;
    const int32_t y = kPlot.bottom - kPlot.Height() * share / 100;
    AppendAxisLabel(panel, Format(u"%d°C", share), x - 24, kPlot.bottom + 3, Align::Centre);
    AppendAxisLabel(panel, Format(u"%d%%", share), kPlot.right + 8, y - 10, Align::Start);
  }
}

void UpdateSpinner(CSpinner& spinner, const FanRow& row, bool animate) {
  const PictureId still = row.fan->is_pump ? kPump : row.rpm == 0 ? kStoppedFan : 0;
  const bool turns = animate && still == 0;
  spinner.SetStaticImage(still);
  if (turns) spinner.SetSpeed(row.rpm < kFastRpm ? SpinnerSpeed::Slow : SpinnerSpeed::Fast);
  if (turns != spinner.IsRunning()) spinner.SetRunning(turns);
}

}  // namespace

LayoutNode& BuildQvFanPanel() {
  LayoutNode& panel = BuildLayoutTree(kTemplate, kStyles);
  BuildQvFanRows(*FindLayoutNodeByStyleId(&panel, kFanList));
  BuildQvFanGraph(panel);
  return panel;
}

size_t QvFanCount() { return std::min(SystemInfoProviders.easy_mode_rotation_count, std::size(kFans)); }

void ReadQvFan(size_t index) {
  FanRow& row = gRows[index];
  std::optional<std::u16string> text;
  GetSystemInfoText(row.fan->item, text, &row.rpm);
  if (text) SetNodeText(row.speed, *text);
  ProcessLayoutUpdates(row.speed);
}

void UpdateQvFanSpinners(bool animate) {
  for (const FanRow& row : gRows) {
    if (row.spinner && row.spinner->widget) UpdateSpinner(*row.spinner->As<CSpinner>(), row, animate);
  }
}

void UpdateQvFanGraph() {
  if (!gGraph || !gGraph->widget) return;
  const FanCurveBlock* fan = GetCpuFanCurveBlock();
  FanCurveBlock pixels = fan ? *fan : FanCurveBlock{};
  if (!fan) pixels.selected_profile = FanProfile{kFanProfiles};  // the graph has no curve for it
  for (FanCurve& curve : pixels.curves) FanCurveToPixels(curve, ScaleX(kPlot.Width()), ScaleY(kPlot.Height()));
  gGraph->As<CLineChart>()->SetFanCurve(pixels);
}
