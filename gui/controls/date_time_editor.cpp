#include "gui/controls/date_time_editor.h"

#include "gui/controls/value_text.h"
#include "gui/event_loop.h"
#include "platform/base/format.h"

namespace {

constexpr int32_t kSetTextLeft = 30;
constexpr int32_t kCancelTextLeft = 15;

struct ButtonPictures {
  ControlImage::Properties normal;
  ControlImage::Properties hovered;
  ControlImage::Properties focused;

  void Read(const PropertyRecord& record, CButton& button) const {
    button.Style().images.normal.Read(record, normal);
    button.Style().images.hovered.Read(record, hovered);
    button.Style().images.focused.Read(record, focused);
  }
};

constexpr ButtonPictures kUpArrow = {
    {Property::UpArrowFile, Property::UpArrowPackage, Property::UpArrowImage},
    {Property::HoverUpArrowFile, Property::HoverUpArrowPackage, Property::HoverUpArrowImage},
    {Property::FocusedUpArrowFile, Property::FocusedUpArrowPackage, Property::FocusedUpArrowImage}};
constexpr ButtonPictures kDownArrow = {
    {Property::DownArrowFile, Property::DownArrowPackage, Property::DownArrowImage},
    {Property::HoverDownArrowFile, Property::HoverDownArrowPackage, Property::HoverDownArrowImage},
    {Property::FocusedDownArrowFile, Property::FocusedDownArrowPackage, Property::FocusedDownArrowImage}};
constexpr ButtonPictures kSetButton = {
    {Property::SetButtonFile, Property::SetButtonPackage, Property::SetButtonImage},
    {Property::HoverSetButtonFile, Property::HoverSetButtonPackage, Property::HoverSetButtonImage},
    {Property::FocusedSetButtonFile, Property::FocusedSetButtonPackage, Property::FocusedSetButtonImage}};
constexpr ButtonPictures kCancelButton = {
    {Property::CancelButtonFile, Property::CancelButtonPackage, Property::CancelButtonImage},
    {Property::HoverCancelButtonFile, Property::HoverCancelButtonPackage, Property::HoverCancelButtonImage},
    {Property::FocusedCancelButtonFile, Property::FocusedCancelButtonPackage, Property::FocusedCancelButtonImage}};

}  // namespace

// The layout places the parts in the order in which they are made here.
CDateTimeEditor::CDateTimeEditor(CView* parent, Colour text_colour)
    : CValueField(parent), panel_(new CView(GetInnerView())), layout_(AttachLayout<CGridLayout>(panel_)) {
  UseSingleLine(text_colour);
  for (Field& field : fields_) field.up = AddButton();
  for (Field& field : fields_) {
    field.label = new CTextLabel(panel_);
    field.label->SetFontSize(ScaleY(kTextSize));
    field.label->SetHorizontalAlignment(Alignment::Centre);
  }
  for (Field& field : fields_) field.down = AddButton();
  set_button_ = AddButton();
  cancel_button_ = AddButton();
  panel_->SetVisible(false);
}

CButton* CDateTimeEditor::AddButton() {
  auto* button = new CButton(panel_);
  button->SetPartOwner(this);
  return button;
}

std::array<CView*, CDateTimeEditor::kFieldCount> CDateTimeEditor::GetFieldViews() const {
  return {fields_[0].label->GetView(), fields_[1].label->GetView(), fields_[2].label->GetView()};
}

void CDateTimeEditor::ApplyProperties(PropertyList properties) {
  CValueField::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    if (record.Id() == Property::FieldWidth) field_size_.x = record.Int();
    if (record.Id() == Property::FieldHeight) field_size_.y = record.Int();
    ReadPictures(record);
  }
  ShowBackground(*label_->GetView(), style_.background.normal);
  kAxisX.Resize(label_->GetView(), GetView()->GetWidth());
  layout_->SetAreaMetrics(style_);
}

void CDateTimeEditor::ReadPictures(const PropertyRecord& record) {
  for (const Field& field : fields_) {
    kUpArrow.Read(record, *field.up);
    kDownArrow.Read(record, *field.down);
  }
  kSetButton.Read(record, *set_button_);
  kCancelButton.Read(record, *cancel_button_);
}

// No property sizes the buttons: an arrow is as large as its field, and the other two wrap their texts.
void CDateTimeEditor::StylePanel() {
  for (const Field& field : fields_) {
    for (CView* view : {field.up->GetView(), field.label->GetView(), field.down->GetView()}) {
      kAxisX.Resize(view, field_size_.x);
      kAxisY.Resize(view, field_size_.y);
    }
    ShowBackground(*field.label->GetView(), style_.background.normal);
  }
  StyleButton(*set_button_, u"Set", kSetTextLeft);
  StyleButton(*cancel_button_, u"Cancel", kCancelTextLeft);
}

void CDateTimeEditor::StyleButton(CButton& button, std::u16string_view text, int32_t text_left) {
  button.Style().text = style_.text;
  button.Style().background.normal = style_.background.normal;
  ApplyFont(button.GetLabel());
  kAxisX.Resize(button.GetView(), GetView()->GetWidth());
  kAxisY.Resize(button.GetView(), field_size_.y);
  button.SetText(text);
  CView* text_view = button.GetTextView();
  text_view->SetLeft(text_left);
  text_view->SetVerticalAlignment(Alignment::Centre);
  kAxisX.Resize(button.GetView(), text_view->GetWidth() + 2 * text_left);
}

void CDateTimeEditor::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  if (GetValueData()) {
    if (const auto text = FormatValueText(GetValueData(), GetValueKind())) label_->SetText(*text);
  }
  if (!open_) FitToLabel();
}

void CDateTimeEditor::UpdateStateColors() {
  if (open_) return;
  const Look look = GetLookWithTextColour();
  ShowTextColour(*label_->GetView(), style_.text[look]);
}

void CDateTimeEditor::OnWidthChanged() {
  CValueField::OnWidthChanged();
  kAxisX.Resize(panel_, GetInnerView()->GetWidth());
}

void CDateTimeEditor::OnHeightChanged() {
  CValueField::OnHeightChanged();
  kAxisY.Resize(panel_, GetInnerView()->GetHeight());
}

void CDateTimeEditor::OnPointerUpElsewhere(const PointerEvent& event) {
  if (!open_ || !event.target) return;
  if (event.target != GetView() && !event.target->IsDescendantOf(GetView())) ClosePanel();
}

bool CDateTimeEditor::OnKeyAction(KEY_ACTION action) {
  if (!open_) {
    if (action != KEY_ACTION_SELECT) return CControl::OnKeyAction(action);
    if (!IsEnabled() || !GetValueData()) return false;
    OpenPanel();
    return true;
  }
  if (action != KEY_ACTION_SELECT && action != KEY_ACTION_ESCAPE) return OnArrowKey(action);
  if (action == KEY_ACTION_SELECT) OnSet();
  ClosePanel();
  return true;
}

bool CDateTimeEditor::OnArrowKey(KEY_ACTION action) {
  const bool sideways = action == KEY_ACTION_LEFT || action == KEY_ACTION_RIGHT;
  const CView* focused = QueryFocusChain(FocusQuery::Focused);
  if (!focused || !(sideways || action == KEY_ACTION_UP || action == KEY_ACTION_DOWN)) return false;

  if (focused == set_button_->GetView()) {
    CEventLoop::Instance().SetFocus(cancel_button_->GetView());
  } else if (focused == cancel_button_->GetView()) {
    CEventLoop::Instance().SetFocus(set_button_->GetView());
  } else if (sideways) {
    FocusField((current_field_ + (action == KEY_ACTION_RIGHT ? 1 : kFieldCount - 1)) % kFieldCount);
  } else {
    StepField(current_field_, action == KEY_ACTION_UP);
  }
  return true;
}

// The buttons turn their arrow keys into messages before the keys can reach this control.
void CDateTimeEditor::OnMessage(ViewMessage message) {
  if (!open_ || !OnArrowKey(KeyOfMessage(message))) CControl::OnMessage(message);
}

void CDateTimeEditor::OnPartEvent(CControl& part, ItemEvent event, const ItemArgument&) {
  if (event != ITEM_EVENT_ACTIVATE) return;
  if (&part == set_button_) return OnSet();
  if (&part == cancel_button_) {
    Send(ITEM_EVENT_ACTIVATE);
    return ClosePanel();
  }
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (&part == fields_[i].up || &part == fields_[i].down) StepField(i, &part == fields_[i].up);
  }
}

void CDateTimeEditor::OpenPanel() {
  open_ = true;
  closed_height_ = GetView()->GetHeight();
  Send(ITEM_EVENT_TICK, {.number = kTickPause});

  numbers_ = ReadNumbers(GetValueData().Time());
  for (size_t i = 0; i < kFieldCount; ++i) ShowField(i);
  StylePanel();
  ShowPanel(true);
  layout_->Layout(panel_);
  if (GetView()->GetFitHeight()) kAxisY.Resize(GetView(), layout_->GetExtent() + 2 * inset_y_);

  InsertFocusables(GetView(), GetFieldViews());
  FocusField(0);
}

void CDateTimeEditor::ClosePanel() {
  if (std::exchange(open_, false)) {
    ShowPanel(false);
    kAxisY.Resize(GetView(), closed_height_);
    CEventLoop::Instance().SetFocus(GetView());
    RemoveFocusables(GetView(), GetFieldViews());
  }
  Send(ITEM_EVENT_TICK, {.number = kTickResume});
}

void CDateTimeEditor::ShowPanel(bool shown) {
  for (const CView* part : ChildrenOf(panel_)) {
    if (CControl* button = CControl::Of(part)) button->SetState(shown ? ControlState::Normal : ControlState::Hidden);
  }
  panel_->SetVisible(shown);
  label_->GetView()->SetVisible(!shown);
}

void CDateTimeEditor::OnSet() {
  EFI_TIME time = GetValueData().Time();
  WriteNumbers(numbers_, time);
  const ValueData value = ValueData::FromTime(time);
  CControl::SetValueData(value);
  Send(ITEM_EVENT_ACTIVATE, {.bytes = value.Bytes()});
  ClosePanel();
}

void CDateTimeEditor::FocusField(size_t index) {
  current_field_ = index;
  const auto views = GetFieldViews();
  for (CView* view : views) {
    view->SetShadow(view == views[index]);
    view->SetSecondColour(view == views[index] && style_.text.focused != 0 ? style_.text.focused : style_.text.normal);
  }
  CEventLoop::Instance().SetFocus(views[index]);
}

// A number outside the range, such as day 31 after a change to February, wraps like the one at its edge.
void CDateTimeEditor::StepField(size_t index, bool up) {
  const FieldFormat format = GetFormat(index, numbers_);
  uint32_t& number = numbers_[index];
  const bool inside = number >= format.minimum && number <= format.maximum;
  if (up) {
    number = inside && number < format.maximum ? number + 1 : format.minimum;
  } else {
    number = inside && number > format.minimum ? number - 1 : format.maximum;
  }
  ShowField(index);
}

void CDateTimeEditor::ShowField(size_t index) {
  fields_[index].label->SetText(Format(GetFormat(index, numbers_).text, numbers_[index]));
}
