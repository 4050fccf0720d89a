// The fan tuning page. A profile or a drive mode reaches the chip as it is chosen, a manual curve with "Apply".
#include <algorithm>
#include <cmath>

#include "app/binding/refresh.h"
#include "app/easy/qv_mode_page.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/system_info.h"
#include "board/fans/fan_curves.h"
#include "board/fans/fan_page_look.h"
#include "gui/containers/fan_curve_container.h"
#include "gui/controls/image_button.h"
#include "gui/event_loop.h"
#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_fans.h"
#include "resources/strings.h"

namespace {

using namespace fan_page;

struct ListedFan {
  FanType type;
  EFI_STRING_ID name;
};

constexpr ListedFan kListedFans[] = {{kCpuFan, Str::QvCpuFan},
                                     {kChassisFan1, Str::QvChassisFan1},
                                     {kChassisFan2, Str::QvChassisFan2},
                                     {kChassisFan3, Str::QvChassisFan3}};

// By FanProfile.
constexpr StyleId kProfileButtons[] = {kStandard, kSilent, kTurbo, kManual, kFullSpeed};

constexpr uint64_t kSwitchAtPwm = 1;

struct FanRow {
  FanType type;
  NodePtr button;
  NodePtr editor;
};

std::vector<FanRow> gFanRows;
NodePtr gFanCurrentEditor;

LayoutNode* Node(StyleId style) { return FindLayoutNodeByStyleId(gFanPage, style); }
CFanCurveContainer* EditorOf(const LayoutNode* node) { return node ? node->As<CFanCurveContainer>() : nullptr; }
CFanCurveContainer* CurrentEditor() { return EditorOf(gFanCurrentEditor); }

void FanPixelsToCurve(FanCurve& curve) {
  for (int32_t& x : curve.temperature) x = static_cast<int32_t>(std::lround(x * 100.0f / kPlotWidth));
  for (int32_t& y : curve.duty)
    y = DutyFromPercent(static_cast<int32_t>(std::lround((kPlotHeight - y) * 100.0f / kPlotHeight)));
}

FanCurveBlock CurvesToPixels(FanCurveBlock block) {
  for (FanCurve& curve : block.curves) FanCurveToPixels(curve, kPlotWidth, kPlotHeight);
  return block;
}

// Whole-number arithmetic, so a point may start a pixel beside its curve.
FanCurve StartingPoints(FanCurve curve) {
  for (int32_t& x : curve.temperature) x = x * kPlotWidth / 100;
  for (int32_t& y : curve.duty) y = kPlotHeight - PercentFromDuty(y) * kPlotHeight / 100;
  return curve;
}

FanCurve EditedCurve(const CFanCurveContainer& editor) {
  FanCurve curve = editor.GetPoints();
  FanPixelsToCurve(curve);
  return curve;
}

bool IsManualCurveChanged(const CFanCurveContainer& editor) {
  FanCurveBlock saved = editor.GetBlock();
  FanPixelsToCurve(ManualCurve(saved));
  return ManualCurve(saved) != EditedCurve(editor) || editor.IsFanOff() != (saved.fan_off != 0);
}

// The working block, with its manual curve lifted to the fan's limits.
void ReloadEditor(CFanCurveContainer& editor, uint32_t type) {
  FanCurveBlock block = WorkingFanBlock(type);
  FanCurve& manual = ManualCurve(block);
  for (int32_t& temperature : manual.temperature)
    temperature = std::max<int32_t>(temperature, block.minimum_temperature);
  for (int32_t& duty : manual.duty) duty = std::max<int32_t>(duty, block.minimum_duty);
  manual.duty.back() = kFullFanDuty;
  editor.SetBlock(CurvesToPixels(block));
  editor.RestorePoints();
}

void SetState(StyleId style, ControlState state) {
  LayoutNode* node = Node(style);
  if (!node || !node->widget) return;
  node->item.state = state;
  node->widget->SetState(state);
  node->view->SetAcceptsPointer(state == ControlState::Normal);
  node->view->Redraw();
}

ControlState EnabledIf(bool enabled) { return enabled ? ControlState::Normal : ControlState::Disabled; }

void SetFanEditButtonsDisabled(bool disabled) {
  for (const StyleId button : {kUndo, kApply}) SetState(button, EnabledIf(!disabled));
}

// The marker keeps showing the profile after the focus has moved on.
void FocusProfileButton(FanProfile profile) {
  CView* button = Node(kProfileButtons[static_cast<size_t>(profile)])->view;
  CView* marker = Node(kProfileMarker)->view;
  marker->SetLeft(button->GetLeft() + (button->GetWidth() - marker->GetWidth()) / 2);
  CEventLoop::Instance().SetFocus(button);
}

void UpdateFanOffControls(const CFanCurveContainer& editor) {
  const ControlState state =
      editor.GetBlock().fan_off_allowed ? EnabledIf(editor.GetMode() == FanProfile::Manual) : ControlState::Hidden;
  Node(kFanOffBox)->As<CImageButton>()->SetToggled(editor.IsFanOff());
  for (const StyleId style : {kFanOffBox, kFanOffLabel}) SetState(style, state);
  Node(kFanOffBox)->widget->UpdateStateColors();
}

void ShowDriveModeToggle(const CFanCurveContainer& editor) {
  LayoutNode* toggle = Node(kDriveSwitch);
  toggle->item.data.value = editor.GetDriveMode() == kDrivePwm ? kSwitchAtPwm : 0;
  toggle->Raise(PendingUpdate::Reload);
  ProcessLayoutUpdates(toggle);
}

void ShowFanPageBackground(bool unlocked) {
  Node(kGrid)->view->SetVisible(unlocked);
  Node(kLockedGrid)->view->SetVisible(!unlocked);
}

void SetGreyed(StyleId style, bool greyed) {
  CControl* control = Node(style)->widget;
  control->SetGreyed(greyed);
  control->UpdateStateColors();
  control->GetView()->SetAcceptsPointer(!greyed);
  control->GetView()->Redraw();
}

// While the focus is in the fan list, the rest of the page belongs to a fan that is about to be left.
void SetFanPageLocked(bool locked) {
  ShowFanPageBackground(!locked);
  for (const StyleId style : {kDriveSwitch, kFanOffBox, kUndo, kApply}) SetGreyed(style, locked);
  for (const StyleId style : kProfileButtons) SetGreyed(style, locked);
  const CFanCurveContainer* editor = CurrentEditor();
  if (!editor) return;
  const bool manual = editor->GetMode() == FanProfile::Manual;
  for (CView* point : editor->GetPointViews()) {
    if (!manual || !point->IsVisible()) continue;
    CControl::Of(point)->SetState(EnabledIf(!locked));
    point->SetAcceptsPointer(!locked);
    point->Redraw();
  }
  if (!locked) return UpdateFanOffControls(*editor);
  if (editor->GetBlock().fan_off_allowed) SetState(kFanOffLabel, ControlState::Disabled);
}

void HideFanEditors() {
  for (const FanRow& row : gFanRows) row.editor->view->SetVisible(false);
}

void ShowFan(const FanRow& row) {
  HideFanEditors();
  gFanCurrentEditor = row.editor;
  row.editor->view->SetVisible(true);
  row.editor->view->BringToFront();
  Node(kFanMarker)->view->SetTop(row.button->view->GetAbsoluteY() - Node(kFanPanel)->view->GetAbsoluteY());
  FocusProfileButton(CurrentEditor()->GetMode());
  ShowDriveModeToggle(*CurrentEditor());
  UpdateFanOffControls(*CurrentEditor());
}

void ApplySelectedFan(CFanCurveContainer& editor) {
  editor.GetView()->Redraw();
  ApplyFanProfile(editor.GetFanType(), editor.GetMode(), EditedCurve(editor), editor.GetDriveMode(), editor.IsFanOff());
  UpdateQvFanGraph();
}

void OnFanListButton(LayoutItem& button, ItemEvent event) {
  if (event == ITEM_EVENT_FOCUS_GAINED) return SetFanPageLocked(true);
  if (event != ITEM_EVENT_FOCUS_LOST) return ShowFan(gFanRows[button.data.parameter]);
  // The focus also leaves when the page is taken down.
  if (!IsNodeShown(gFanPage) || !Node(kApply)->widget || !Node(kGrid)->view) return;
  SetState(kApply, ControlState::Normal);
  SetFanPageLocked(false);
}

void OnFanProfileButton(LayoutItem& button) {
  CFanCurveContainer* editor = CurrentEditor();
  if (!editor) return;
  const auto profile = static_cast<FanProfile>(button.data.parameter);
  if (profile == FanProfile::Manual) {
    SetFanCurvePreset(editor->GetFanType(), editor->GetDriveMode());
    FanCurveBlock pixels = CurvesToPixels(WorkingFanBlock(editor->GetFanType()));
    editor->SetPoints(ManualCurve(pixels));
  }
  editor->SetMode(profile);
  FocusProfileButton(profile);
  UpdateFanOffControls(*editor);
  SetFanEditButtonsDisabled(profile != FanProfile::Manual || !editor->IsChanged() || !IsManualCurveChanged(*editor));
  ApplySelectedFan(*editor);
}

void EndEditing(const CFanCurveContainer& editor) {
  FocusProfileButton(editor.GetMode());
  SetFanEditButtonsDisabled(true);
}

void ApplyFanCurve() {
  CFanCurveContainer* editor = CurrentEditor();
  if (!editor) return;
  if (editor->GetMode() == FanProfile::Manual) editor->SavePoints();
  ApplySelectedFan(*editor);
  EndEditing(*editor);
}

void OnFanUndo() {
  CFanCurveContainer* editor = CurrentEditor();
  if (!editor) return;
  // A tick that was never applied is taken back too.
  editor->SetFanOff(WorkingFanBlock(editor->GetFanType()).fan_off);
  editor->RestorePoints();
  UpdateFanOffControls(*editor);
  EndEditing(*editor);
}

void OnFanCurveEdited() {
  if (CurrentEditor()) SetFanEditButtonsDisabled(!IsManualCurveChanged(*CurrentEditor()));
}

void OnFanDriveModeToggle(LayoutItem& toggle) {
  CFanCurveContainer* editor = CurrentEditor();
  if (!editor) return;
  SetFanCurvePreset(editor->GetFanType(), toggle.data.value == kSwitchAtPwm ? kDrivePwm : kDriveDc);
  ReloadEditor(*editor, editor->GetFanType());
  UpdateFanOffControls(*editor);
  ApplyFanCurve();
}

void OnFanOffToggle() {
  CFanCurveContainer* editor = CurrentEditor();
  if (!editor) return;
  editor->SetFanOff(!editor->IsFanOff());
  editor->SetChanged(true);
  UpdateFanOffControls(*editor);
  SetFanEditButtonsDisabled(false);
}

void OnFanOptimizeAll() {
  InstallOnNewHandle<void>(nullptr, FAN_OPTIMIZE_REQUEST_PROTOCOL);
  InitFanTuning();
  UpdateQvFanGraph();
  for (const FanRow& row : gFanRows) {
    EditorOf(row.editor)->SetMode(WorkingFanBlock(row.type).selected_profile);
    ReloadEditor(*EditorOf(row.editor), row.type);
  }
  for (const FanRow& row : gFanRows) {
    if (row.editor == gFanCurrentEditor) ShowFan(row);
  }
}

void OnFanPageExit() {
  RefreshLayoutValues(gMainPage);
  ShowLayoutPage(gMainPage, gMainPageFocus);
}

constexpr LayoutTemplateEntry ProfileRow(FanProfile profile, EFI_STRING_ID name) {
  return Button(kProfileButtons[static_cast<size_t>(profile)], kProfilePanel, name, OnFanProfileButton)
      .Parameter(static_cast<uint32_t>(profile));
}

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::FanPage),
    Image(kHeader, kPage),
    Image(kHeaderIcon, kPage),
    Label(kTitle, kPage, Str::QvFanControl),
    Label(kDescription, kPage, Str::FanPageDescription),
    Panel(kFanPanel, kPage),
    Button(kOptimizeAll, kFanPanel, Str::FanOptimizeAll, OnFanOptimizeAll),
    Image(kFanRule, kFanPanel),
    Image(kFanMarker, kFanPanel),
    Widget(WidgetType::VerticalList, kFanList, kFanPanel),
    Panel(kDrivePanel, kPage),
    Widget(WidgetType::ToggleSwitch, kDriveSwitch, kDrivePanel)
        .Kind(LayoutItemKind::Switch)
        .Value(ValueKind::Boolean)
        .Handler(OnFanDriveModeToggle),
    Panel(kEditorHost, kPage),
    Image(kGrid, kEditorHost),
    Image(kLockedGrid, kEditorHost),
    Panel(kLowerPanel, kPage),
    Panel(kProfilePanel, kLowerPanel),
    Image(kProfileMarker, kProfilePanel),
    ProfileRow(FanProfile::Standard, Str::FanStandard),
    ProfileRow(FanProfile::Silent, Str::FanSilent),
    ProfileRow(FanProfile::Turbo, Str::FanTurbo),
    ProfileRow(FanProfile::FullSpeed, Str::FanFullSpeed),
    ProfileRow(FanProfile::Manual, Str::FanManual),
    Widget(WidgetType::ImageButton, kFanOffBox, kProfilePanel).Kind(LayoutItemKind::Button).Handler(OnFanOffToggle),
    Label(kFanOffLabel, kProfilePanel, Str::FanOff),
    Panel(kButtonPanel, kLowerPanel),
    Button(kUndo, kButtonPanel, Str::FanUndo, OnFanUndo),
    Button(kApply, kButtonPanel, Str::FanApply, ApplyFanCurve),
    Button(kExit, kButtonPanel, Str::FanExit, OnFanPageExit),
};

LayoutNode& BuildFanCurveEditorNode() {
  LayoutNode& editor = AppendTemplateNode(
      *Node(kEditorHost),
      Widget(WidgetType::FanCurve, kEditor, 0).Kind(LayoutItemKind::CurveEditor).Handler(OnFanCurveEdited));
  for (StyleId i = 0; i < kFanCurvePoints; ++i) {
    AppendTemplateNode(editor, Image(kFirstPoint + i, 0).Kind(LayoutItemKind::CurvePoint));
  }
  return editor;
}

constexpr int32_t kAxisLabelWidth = 50;
constexpr int32_t kAxisLabelHeight = 22;

void AppendAxisLabel(std::u16string_view text, int32_t x, int32_t y, Align align) {
  LayoutNode& label = AppendTemplateNode(*Node(kEditorHost), Label(kAxisLabel, 0));
  AddNodeProperties(
      label, FixedBox(x, y, kAxisLabelWidth, kAxisLabelHeight) + theme::Line(theme::kSmall, theme::kSecondary, align));
  SetNodeText(&label, text);
}

// Without the stores there are no curves to show.
size_t ListedFanCount() {
  return GetCpuFanCurveBlock() ? std::min(SystemInfoProviders.fan_count, std::size(kListedFans)) : 0;
}

void BuildFanPage() {
  gFanRows.clear();
  LayoutNode& page = RebuildLayoutTree(gFanPage, kTemplate, kStyles);
  for (const ListedFan& fan : std::span(kListedFans).first(ListedFanCount())) {
    const auto row =
        Button(kFanButton, 0, fan.name, OnFanListButton).Kind(LayoutItemKind::FocusButton).Parameter(gFanRows.size());
    gFanRows.push_back({fan.type, &AppendTemplateNode(*Node(kFanList), row), &BuildFanCurveEditorNode()});
  }
  ApplyStyleTable(&page, kStyles);
  // Both axes run from 0 to 100: degrees across, percent of full duty up.
  for (const int32_t share : {0, 20, 40, 60, 80, 100}) {
    const int32_t x = kEditorLeft + kPlotInset + kPlotWidth * share / 100;
    const int32_t y = kPlotInset + kPlotHeight * (100 - share) / 100;
    AppendAxisLabel(Format(u"%d°C", share), x - kAxisLabelWidth / 2, kPlotHeight + 2 * kPlotInset, Align::Centre);
    AppendAxisLabel(Format(u"%d%%", share), 0, y - kAxisLabelHeight / 2, Align::End);
  }
}

void ShowFanPage() {
  InitFanTuning();
  BuildFanPage();
  ShowLayoutPage(gFanPage);
  // The focus starts in the fan list and moves on to the profile, which unlocks the page and enables "Apply".
  if (!gFanRows.empty()) CEventLoop::Instance().SetFocus(gFanRows.front().button->view);
  for (const FanRow& row : gFanRows) {
    FanCurveBlock& block = WorkingFanBlock(row.type);
    CFanCurveContainer& editor = *EditorOf(row.editor);
    editor.SetBlock(CurvesToPixels(block));
    editor.SetPoints(StartingPoints(ManualCurve(block)));
    editor.SetMode(block.selected_profile);
  }
  if (!gFanRows.empty()) ShowFan(gFanRows.front());
  ShowFanPageBackground(true);
}

}  // namespace

void OpenFanTuningPage(LayoutItem&, ItemEvent event) {
  if (!UpdateTooltip(event, Str::FanTooltip)) ShowFanPage();
}

void OnFanTuningHotKey() {
  if (gShownPage && (gShownPage == gAdvancedFrame || gShownPage == gQvModePage)) ShowFanPage();
}
