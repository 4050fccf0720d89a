#include "app/binding/widget_factory.h"

#include "app/binding/item_values.h"
#include "app/events/item_events.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "engine/control_info.h"
#include "gui/containers/fan_curve_container.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list_container.h"
#include "gui/containers/linear_page_container.h"
#include "gui/containers/reorder_list_container.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/slide_panel_container.h"
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/animated_image.h"
#include "gui/controls/button.h"
#include "gui/controls/clock.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/date_editor.h"
#include "gui/controls/dial_gauge.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/image_button.h"
#include "gui/controls/item_button.h"
#include "gui/controls/labeled_image.h"
#include "gui/controls/line_chart.h"
#include "gui/controls/link_item.h"
#include "gui/controls/popup_list.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/separator_line.h"
#include "gui/controls/spinner.h"
#include "gui/controls/text_item.h"
#include "gui/controls/time_editor.h"
#include "gui/controls/toggle_switch.h"
#include "gui/screen.h"

namespace {

template <typename Control>
CControl* Create(CView* parent) {
  return new Control(parent);
}

struct ControlClass {
  WidgetType type;
  CControl* (*create)(CView* parent);
  bool takes_focus = false;  // when it shows a static item
};

constexpr ControlClass kControlClasses[] = {
    {WidgetType::TextItem, Create<CTextItem>},
    {WidgetType::Button, Create<CButton>, true},
    {WidgetType::ToggleSwitch, Create<CToggleSwitch>, true},
    {WidgetType::PopupList, Create<CPopupList>, true},
    {WidgetType::Image, Create<CImage>},
    {WidgetType::EditBox, Create<CEditBox>, true},
    {WidgetType::ComboBox, Create<CComboBox>, true},
    {WidgetType::DialGauge, Create<CDialGauge>},
    {WidgetType::DateEditor, Create<CDateEditor>},
    {WidgetType::TimeEditor, Create<CTimeEditor>},
    {WidgetType::ProgressBar, Create<CProgressBar>},
    {WidgetType::LinkItem, Create<CLinkItem>, true},
    {WidgetType::Clock, Create<CClock>, true},
    {WidgetType::LineChart, Create<CLineChart>},
    {WidgetType::LabeledImage, Create<CLabeledImage>},
    {WidgetType::SeparatorLine, Create<CSeparatorLine>},
    {WidgetType::Spinner, Create<CSpinner>},
    {WidgetType::AnimatedImage, Create<CAnimatedImage>},
    {WidgetType::ImageButton, Create<CImageButton>, true},
    {WidgetType::ItemButton, Create<CItemButton>, true},
    {WidgetType::Page, Create<CPageContainer>},
    {WidgetType::VerticalList, Create<CVerticalListContainer>},
    {WidgetType::HorizontalList, Create<CHorizontalListContainer>},
    {WidgetType::Grid, Create<CGridContainer>},
    {WidgetType::SlidePanel, Create<CSlidePanelContainer>},
    {WidgetType::Flow, Create<CFlowContainer>},
    {WidgetType::ReorderList, Create<CReorderListContainer>},
    {WidgetType::TreeNode, Create<CTreeNodeContainer>, true},
    {WidgetType::FanCurve, Create<CFanCurveContainer>},
    {WidgetType::LinearPage, Create<CLinearPageContainer>},
    {WidgetType::KoruSetupPage, Create<CKoruSetupPageContainer>},
};

const ControlClass* FindControlClass(WidgetType type) {
  const auto found = std::ranges::find(kControlClasses, type, &ControlClass::type);
  return found == std::end(kControlClasses) ? nullptr : found;
}

bool IsEngineItemFocusable(const LayoutItem& item) {
  using enum ControlType;
  if (item.kind == LayoutItemKind::WholeControl) return true;
  if (!item.control || item.control->Has(kControlReadOnly)) return false;
  const ControlType type = item.control->Type;
  if (item.kind == LayoutItemKind::Prompt) return type == Ref || type == Password || type == Action;
  return item.kind == LayoutItemKind::Value && type != Text && type != Date && type != Time && type != Subtitle &&
         type != Action && type != Label;
}

bool IsFocusable(const LayoutNode& node) {
  const LayoutItem& item = node.item;
  if (item.origin == LayoutItemOrigin::Engine) return IsEngineItemFocusable(item);
  return item.origin == LayoutItemOrigin::Static && item.kind != LayoutItemKind::CurvePoint &&
         item.kind != LayoutItemKind::ArrowButton && FindControlClass(node.widget_type)->takes_focus;
}

void LoadValue(LayoutNode& node) {
  if (node.value_kind == ValueKind::None) return;
  ValueData value = ReadItemValue(node.item);
  // Laying a text out again is the dearest part of a refresh. Other controls may show an edit in place of their value.
  const bool shows_only_text = node.widget_type == WidgetType::TextItem || node.widget_type == WidgetType::Button;
  if (shows_only_text && value == node.item.value) return;
  node.item.value = value;
  node.widget->SetValueKind(node.value_kind);
  node.widget->SetValueData(std::move(value));
}

}  // namespace

void CreateControlForNode(LayoutNode& node, CView* parent) {
  if (node.widget_type == WidgetType::PlainView) {
    node.view = new CView(nullptr);
    node.view->SetGeometry(0, 0, CScreen::Instance().GetWidth(), CScreen::Instance().GetHeight());
  } else if (const ControlClass* control_class = FindControlClass(node.widget_type)) {
    node.widget = control_class->create(parent);
    node.view = node.widget->GetView();
  }
}

void BindNodeWidget(LayoutNode& node) {
  if (!node.widget) return;
  node.item.value = {};
  node.widget->SetItem(&node.item);
  if (!node.properties.empty()) node.widget->ApplyProperties(node.properties);
  const bool is_engine_text = node.item.origin == LayoutItemOrigin::Engine && node.widget_type == WidgetType::TextItem;
  if (node.has_callback || is_engine_text) node.widget->SetItemCallback(OnLayoutItemEvent);
}

void LoadNodeWidgetValue(LayoutNode& node) {
  node.pending = PendingUpdate::None;
  if (!node.widget) return;
  if (node.constraint_kind != ConstraintKind::None) {
    Constraints constraints = BuildValueConstraints(node);
    if (!node.widget) return;  // a list's handler may have rebuilt its page
    node.widget->SetConstraintKind(node.constraint_kind);
    node.widget->SetConstraints(std::move(constraints));
  }
  LoadValue(node);
  node.widget->SetFocusable(IsFocusable(node));
  ReloadNodeState(node);
}

void ReloadNodeValue(LayoutNode& node) {
  if (!node.widget) return;
  LoadValue(node);
  ReloadNodeState(node);
}

void ReloadNodeState(LayoutNode& node) {
  if (!node.widget) return;
  // A row's parts share the conditions of the row, which is always updated first.
  const LayoutItem* row = node.parent ? &node.parent->item : nullptr;
  const bool follows_row = row && row->IsEngine(LayoutItemKind::QuestionRow) && row->control == node.item.control;
  node.item.state = follows_row ? row->state : GetItemConditionState(node.item);
  node.widget->SetState(node.item.state);
  RegisterNodeFocusable(node);
}

void RegisterNodeFocusable(const LayoutNode& node) {
  if (node.widget && FindLayoutNodeByItem(&node.item, gShownPage)) node.widget->RegisterFocusable();
}
