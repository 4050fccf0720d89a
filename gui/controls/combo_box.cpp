#include "gui/controls/combo_box.h"

#include <algorithm>

#include "gui/containers/child_views.h"
#include "gui/containers/page_container.h"
#include "gui/controls/option_marker.h"

namespace {

// Between the box and its open list.
constexpr int32_t kGapBelow = 2;
constexpr int32_t kGapAbove = 6;

// No property names a picture for the disabled button, so its usual one is dimmed.
constexpr uint8_t kDisabledButtonAlpha = 0x66;

}  // namespace

CComboBox::CComboBox(CView* parent)
    : CValueField(parent),
      button_(new CButton(GetInnerView())),
      popup_(new CPopupList(GetView())),
      plain_{style_.text, style_.fill} {
  GetInnerView()->SetClipping(false);
  UseSingleLine(style_.text.normal);
  button_->SetPartOwner(this);
  popup_->SetPartOwner(this);
  popup_->SetRowsOnDemand(true);
  SetPopupShown(false);
  border_colour_ = style_.border.normal;
  GetView()->SetFill(true);
  GetView()->SetBorder(true);
  GetView()->SetShadow(true);
}

void CComboBox::OnViewDestroyed() {
  CValueField::OnViewDestroyed();
  if (std::exchange(open_, false)) gPageAnimationIdle = true;
  // They count references, and one of them is this control's own view.
  raised_ = {};
}

void CComboBox::ApplyProperties(PropertyList properties) {
  style_.text = plain_.text;
  style_.fill = plain_.fill;
  CValueField::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) ReadProperty(record);
  plain_.text = style_.text;
  plain_.fill = style_.fill;
  button_->SetNormalImage(style_.images.normal);
  button_->Style().images.disabled = style_.images.normal;
  button_->SetFocusedImage(style_.images.focused);
  button_->SetHoverImage(style_.images.hovered);
  ShowBackground(*label_->GetView(), style_.background.normal);
  PlaceParts();
}

void CComboBox::ReadProperty(const PropertyRecord& record) {
  popup_->ReadListProperty(record);
  switch (record.Id()) {
    case Property::Border:
      plain_.border = record.Flag();
      break;
    case Property::Shadow:
      plain_.shadow = record.Flag();
      break;
    case Property::MayOpenUpward:
      may_open_upward_ = record.Flag();
      break;
    case Property::DropButtonWidth:
      button_->GetView()->SetWidth(record.Int());
      break;
    case Property::DropButtonHeight:
      button_->GetView()->SetHeight(record.Int());
      break;
    default:
      break;
  }
}

void CComboBox::PlaceParts() {
  const CView& box = *GetView();
  CView* button = button_->GetView();
  label_->GetView()->SetWidth(box.GetWidth() - 6 * box.GetMarginX() - button->GetWidth());
  MoveView(button, {box.GetWidth() - 3 * box.GetMarginX() - button->GetWidth(),
                    (box.GetHeight() - button->GetHeight()) / 2 - box.GetMarginY()});
  kAxisX.Resize(popup_->GetView(), box.GetWidth());
}

void CComboBox::SetValueKind(ValueKind kind) {
  CControl::SetValueKind(kind);
  popup_->SetValueKind(kind);
}

void CComboBox::SetConstraintKind(ConstraintKind kind) {
  CControl::SetConstraintKind(kind);
  popup_->SetConstraintKind(kind);
}

void CComboBox::SetValueData(ValueData value) {
  popup_->SetValueData(value);
  CControl::SetValueData(std::move(value));
  const size_t index = GetValueKind() == ValueKind::Option ? GetValueData().Number(sizeof(uint16_t)) : 0;
  const auto* list = popup_->GetConstraints<OptionList>();
  if (!list || index >= list->options.size() || list->options[index].text.empty()) return;

  const std::u16string_view text = ApplyMarkers(*list, list->options[index]);
  if (!text.empty() && text != label_->GetText()) label_->SetText(text);
  ShowFrameAndButton();
  UpdateStateColors();
}

// Sets the colours that the markers ask for, and returns the text to show.
std::u16string_view CComboBox::ApplyMarkers(const OptionList& list, const OptionEntry& chosen) {
  PerLook<uint32_t>& text = style_.text = plain_.text;
  PerLook<uint32_t>& fill = style_.fill = plain_.fill;
  const OptionEntry* reserved = GetValueKind() == ValueKind::Option ? FindReservedOption(list) : nullptr;
  const auto status = reserved ? ParseStatusMarker(reserved->text) : std::nullopt;
  status_shown_ = status.has_value();
  if (status) {
    text.normal = text.focused = text.hovered = text.hovered_focused = status->colour;
    return status->text;
  }
  const auto marker = ParseColourMarker(chosen.text);
  if (!marker) return list.title ? *list.title : chosen.text;
  if (!marker->text.empty()) {
    text.normal = text.focused = text.hovered = text.hovered_focused = marker->text_colour;
    fill.normal = fill.focused = fill.hovered_focused = marker->background_colour;
  }
  return marker->text;
}

// A status is no choice, so it does not look like one.
void CComboBox::ShowFrameAndButton() {
  CView& box = *GetView();
  const bool border = plain_.border && !status_shown_;
  const bool shadow = plain_.shadow && !status_shown_;
  if (box.HasBorder() != border) box.SetBorder(border);
  if (box.HasShadow() != shadow) box.SetShadow(shadow);
  button_->SetState(status_shown_ ? ControlState::Hidden : GetState());
  button_->GetView()->SetAlpha(IsEnabled() ? UINT8_MAX : kDisabledButtonAlpha);
}

void CComboBox::SetState(ControlState state) {
  if (state != ControlState::Normal) Close();
  CValueField::SetState(state);
  ShowFrameAndButton();
}

void CComboBox::UpdateStateColors() {
  const Look look = GetLookWithTextColour();
  const bool inherits = look == Look::HoveredFocused && style_.text[look] == 0;
  ShowTextColour(*label_->GetView(), style_.text[inherits ? Look::Hovered : look]);
  ShowFrameColours(look);
}

void CComboBox::OnPartEvent(CControl& part, ItemEvent event, const ItemArgument& argument) {
  if (&part == button_) {
    if (event == ITEM_EVENT_ACTIVATE) Toggle();
    return;
  }
  if (event == ITEM_EVENT_ACTIVATE || event == ITEM_EVENT_CANCEL) Close();
  if (event == ITEM_EVENT_ACTIVATE) Send(event, argument);
}

void CComboBox::OnClick(const PointerEvent&) {
  if (!IsEnabled()) return;
  UpdateStateColors();
  Toggle();
}

// The click that follows a release on the button or on a row needs the list still open.
void CComboBox::OnPointerUpElsewhere(const PointerEvent& event) {
  const CView* target = event.target;
  if (target && target != button_->GetView() && target->GetParent() != popup_->GetContentView()) Close();
}

bool CComboBox::OnKeyAction(KEY_ACTION action) {
  if (open_) {
    if (action != KEY_ACTION_LEFT && action != KEY_ACTION_RIGHT) return popup_->OnKeyAction(action);
    Close();
    return true;
  }
  if (action == KEY_ACTION_PLUS || action == KEY_ACTION_MINUS) return !IsEnabled() || popup_->OnKeyAction(action);
  if (action != KEY_ACTION_SELECT) return CControl::OnKeyAction(action);
  Open();
  return true;
}

void CComboBox::OnRelease() {
  Close();
  CValueField::OnRelease();
}

void CComboBox::Toggle() {
  if (open_) return Close();
  if (!focused_) CEventLoop::Instance().SetFocus(GetView());
  Open();
}

void CComboBox::Open() {
  if (open_ || !IsEnabled() || GetView()->IsDestroyed()) return;
  PlacePopup();
  popup_->ShowSelectedRow();
  SetPopupShown(true);
  // The list lies outside the box, where later controls and rows would cover it.
  raised_ = {Raise(FindWidgetAncestor(GetView())), Raise(GetView())};
  open_ = true;
  gPageAnimationIdle = false;
}

void CComboBox::Close() {
  if (!std::exchange(open_, false)) return;
  SetPopupShown(false);
  for (const RaisedView& raised : std::exchange(raised_, {})) Lower(raised);
  if (CView* parent = GetView()->GetParent(); parent && parent->GetLayout()) parent->GetLayout()->ApplyOrder(parent);
  GetView()->SendMessageUp(MSG_CONTENT_RESIZED);
  GetView()->SendMessageUp(MSG_REDRAW_UP);
  gPageAnimationIdle = true;
}

void CComboBox::SetPopupShown(bool shown) {
  CView* popup = popup_->GetView();
  popup->SetVisible(shown);
  popup->SetFocusable(shown);
  popup->SetAcceptsPointer(shown);
}

// The container around the box's own container decides the direction. Where the list would be clipped on that side it
// takes the roomier one, and scrolls within what room there is.
void CComboBox::PlacePopup() {
  const Rect box = GetView()->GetBounds();
  const int32_t below = box.bottom + ScaleY(kGapBelow);
  const int32_t above = box.top - ScaleY(kGapAbove);
  const int32_t wanted = popup_->GetFittedHeight();

  const CView* container = FindWidgetAncestor(GetView());
  const CView* bounding = container ? FindWidgetAncestor(container) : nullptr;
  bool upward = may_open_upward_ && bounding && below + wanted > bounding->GetBounds().bottom;

  int32_t height = wanted;
  if (const CView* clip = GetView()->GetClipAncestor(); clip && may_open_upward_) {
    const int32_t room_above = above - clip->GetBounds().top;
    const int32_t room_below = clip->GetBounds().bottom - below;
    if ((upward ? room_above : room_below) < wanted) upward = room_above > room_below;
    height = std::clamp(upward ? room_above : room_below, std::min(box.Height(), wanted), wanted);
  }
  kAxisY.Resize(popup_->GetView(), height);
  MoveView(popup_->GetView(), {0, (upward ? above - height : below) - box.top});
  kAxisY.Move(popup_->GetContentView(), 0);
}

CComboBox::RaisedView CComboBox::Raise(CView* view) {
  if (!view || !view->GetNextSibling()) return {};
  RaisedView raised = {view, view->GetNextSibling()};
  view->BringToFront();
  return raised;
}

// The stacking order is also the order in which the keys walk the controls, and not every parent has a layout that
// would restore it.
void CComboBox::Lower(const RaisedView& raised) {
  if (!raised.view || !raised.behind || raised.view->GetParent() != raised.behind->GetParent()) return;
  CView* parent = raised.view->GetParent();
  std::vector<CView*> order = ChildrenOf(parent);
  std::erase(order, raised.view.get());
  order.insert(std::find(order.begin(), order.end(), raised.behind.get()), raised.view);
  parent->ReorderChildren(order);
}
