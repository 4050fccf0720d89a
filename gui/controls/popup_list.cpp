#include "gui/controls/popup_list.h"

#include <algorithm>

#include "gui/containers/linear_layout.h"
#include "gui/controls/option_marker.h"
#include "gui/controls/popup_choice.h"
#include "gui/scroll_view.h"
#include "gui/text_label.h"

namespace {

constexpr int32_t kTextIndent = 10;
constexpr int32_t kScrollBarRoom = 10;
// On every side: the frame's shadow inset and its border.
constexpr int32_t kFrame = 4;

constexpr Look kLooks[] = {Look::Normal, Look::Focused, Look::Disabled, Look::Hovered, Look::HoveredFocused};

enum class Colours : uint8_t { ListText, ListBackground, RowText, RowBackground };

// The list's own colours, and those that override them in every row.
struct ColourProperty {
  Property id;
  Colours colours;
  Look look;
};

constexpr ColourProperty kColourProperties[] = {
    {Property::ListTextColour, Colours::ListText, Look::Normal},
    {Property::ListBackground, Colours::ListBackground, Look::Normal},
    {Property::ListFocusedTextColour, Colours::ListText, Look::Focused},
    {Property::ListFocusedBackground, Colours::ListBackground, Look::Focused},
    {Property::ListHoverTextColour, Colours::ListText, Look::Hovered},
    {Property::ListHoverBackground, Colours::ListBackground, Look::Hovered},
    {Property::RowTextColour, Colours::RowText, Look::Normal},
    {Property::RowBackground, Colours::RowBackground, Look::Normal},
    {Property::RowFocusedTextColour, Colours::RowText, Look::Focused},
    {Property::RowFocusedBackground, Colours::RowBackground, Look::Focused},
    {Property::RowHoverTextColour, Colours::RowText, Look::Hovered},
    {Property::RowHoverBackground, Colours::RowBackground, Look::Hovered},
    {Property::RowHoverFocusedTextColour, Colours::RowText, Look::HoveredFocused},
    {Property::RowHoverFocusedBackground, Colours::RowBackground, Look::HoveredFocused},
};

PerLook<uint32_t> Overlay(PerLook<uint32_t> colours, const PerLook<uint32_t>& overrides) {
  for (const Look look : kLooks) {
    if (overrides[look] != 0) colours[look] = overrides[look];
  }
  return colours;
}

}  // namespace

CPopupList::CPopupList(CView* parent)
    : CControl(parent),
      scroll_view_(new CScrollView(GetInnerView(), Orientation::Vertical)),
      rows_view_(new CView(scroll_view_->GetView())) {
  scroll_view_->SetContent(rows_view_);
  MoveView(scroll_view_->GetView(), {kFrame, kFrame});
  rows_view_->SetFitHeight(true);
  AttachLayout<CLinearLayout>(rows_view_, kAxisY);
  GetView()->SetFill(true);
  GetView()->SetBorder(true);
  GetView()->SetShadow(true);
  border_colour_ = kOpaqueWhite;
  fill_colour_ = kOpaqueBlack;
  style_.text.normal = kOpaqueWhite;
}

void CPopupList::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) {
    ReadListProperty(record);
    if (record.Id() == Property::FitRows) fit_rows_ = record.Flag();
    if (record.Id() == Property::CancelOnOutsideRelease) cancel_on_outside_release_ = record.Flag();
    if (record.Id() == Property::FillColour) fill_colour_ = record.Colour();
    if (record.Id() == Property::Height) frame_added_ = false;
  }
}

void CPopupList::ReadListProperty(const PropertyRecord& record) {
  if (ReadColourProperty(record)) return;
  switch (record.Id()) {
    case Property::FontKey:
    case Property::TextSize:
    case Property::DisabledTextColour:
      style_.Read(record);
      break;
    case Property::Shadow:
      GetView()->SetShadow(record.Flag());
      break;
    case Property::CornerRadius:
      corner_radius_ = record.Int();
      break;
    case Property::BorderColour:
      border_colour_ = record.Colour();
      break;
    default:
      break;
  }
}

bool CPopupList::ReadColourProperty(const PropertyRecord& record) {
  const auto* entry = std::ranges::find(kColourProperties, record.Id(), &ColourProperty::id);
  if (entry == std::end(kColourProperties)) return false;
  PerLook<uint32_t>* const colours[] = {&style_.text, &style_.background, &row_text_, &row_background_};
  const uint32_t colour = record.Colour();
  (*colours[static_cast<size_t>(entry->colours)])[entry->look] = colour;
  // The frame paints the list's own background, so that rows of that colour need not.
  if (record.Id() == Property::ListBackground && colour != 0) fill_colour_ = colour;
  return true;
}

void CPopupList::SetConstraints(Constraints constraints) {
  CControl::SetConstraints(std::move(constraints));
  rows_stale_ = true;
  if (!rows_on_demand_) BuildRows();
}

void CPopupList::SetRowsOnDemand(bool on_demand) {
  rows_on_demand_ = on_demand;
  if (!on_demand) BuildRows();
}

void CPopupList::BuildRows() {
  if (!std::exchange(rows_stale_, false)) return;
  const auto* list = GetConstraints<OptionList>();
  SetRowCount(OptionRowCount());
  if (rows_.empty()) return;
  for (size_t i = 0; i < rows_.size(); ++i) LoadRow(*rows_[i], list->options[i]);

  if (fit_rows_) {
    kAxisY.Resize(GetView(), GetFittedHeight());
  } else if (!std::exchange(frame_added_, true)) {
    GetView()->SetHeight(GetView()->GetHeight() + 2 * kFrame);
  }
  const int32_t lowest_top = std::min(scroll_view_->GetView()->GetHeight() - rows_view_->GetHeight(), 0);
  kAxisY.Move(rows_view_, std::max(rows_view_->GetTop(), lowest_top));
  for (CListOption* row : rows_) FitRowWidth(*row);
}

size_t CPopupList::OptionRowCount() const {
  const auto* list = GetConstraints<OptionList>();
  return list ? list->options.size() - HasReservedOption() : 0;
}

bool CPopupList::HasReservedOption() const {
  const auto* list = GetConstraints<OptionList>();
  return list && FindReservedOption(*list);
}

void CPopupList::SetRowCount(size_t count) {
  for (; rows_.size() > count; rows_.pop_back()) {
    if (rows_.back() == highlighted_) highlighted_ = nullptr;
    rows_view_->RemoveChild(rows_.back()->GetView());
  }
  while (rows_.size() < count) {
    auto* row = new CListOption(rows_view_, rows_view_->GetWidth());
    row->SetCommand(this, static_cast<uint32_t>(rows_.size()));
    row->GetLabel().GetView()->SetLeft(kTextIndent);
    row->GetLabel().SetVerticalAlignment(Alignment::Centre);
    FitRowWidth(*row);
    ApplyFont(row->GetLabel());
    rows_.push_back(row);
  }
  if (current_ >= count) current_ = count ? count - 1 : 0;
}

// The scroll bar lies behind the rows, so they leave room for it.
void CPopupList::FitRowWidth(CListOption& row) const {
  const bool scrolls = rows_view_->GetHeight() > scroll_view_->GetView()->GetHeight();
  kAxisX.Resize(row.GetView(), rows_view_->GetWidth() - (scrolls ? kScrollBarRoom : 0));
  kAxisX.Resize(row.GetLabel().GetView(), rows_view_->GetWidth() - kTextIndent);
}

void CPopupList::LoadRow(CListOption& row, const OptionEntry& option) {
  ControlStyle& style = row.Style();
  style.text = Overlay(style_.text, row_text_);
  style.background = Overlay(style_.background, row_background_);
  // The frame has painted that colour already.
  if (style.background.normal == fill_colour_ && GetView()->HasFill()) style.background.normal = 0;
  std::u16string_view text = option.text;
  if (const auto marker = ParseColourMarker(text)) {
    text = marker->text;
    if (!text.empty()) {
      style.text.normal = marker->text_colour;
      style.background.normal = marker->background_colour;
    }
  }
  // The application reloads a page's lists after every change, mostly with the same texts.
  if (ValueData value = ValueData::FromText(text); value != row.GetValueData()) {
    row.SetValueKind(option.kind);
    row.SetValueData(std::move(value));
  }
  row.UpdateStateColors();
}

int32_t CPopupList::GetFittedHeight() {
  BuildRows();
  int32_t height = 2 * kFrame;
  for (size_t i = 0; i < std::min(rows_.size(), kMaxVisibleRows); ++i) height += rows_[i]->GetView()->GetHeight();
  return height;
}

void CPopupList::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  if (!GetValueData() || GetValueKind() != ValueKind::Option) return;
  selected_ = GetValueData().Number(sizeof(uint16_t));
  if (selected_ >= OptionRowCount()) return;
  Highlight(nullptr);
  current_ = selected_;
}

void CPopupList::OnWidthChanged() {
  CControl::OnWidthChanged();
  for (CView* view : {rows_view_, scroll_view_->GetView()}) {
    kAxisX.Resize(view, GetInnerView()->GetWidth() - 2 * kFrame);
  }
  for (CListOption* row : rows_) FitRowWidth(*row);
}

void CPopupList::OnHeightChanged() {
  CControl::OnHeightChanged();
  kAxisY.Resize(scroll_view_->GetView(), std::max(GetInnerView()->GetHeight() - 2 * kFrame, 0));
  for (CListOption* row : rows_) FitRowWidth(*row);
}

void CPopupList::OnRowChosen(uint32_t index) { ReportRowChosen(*this, index); }

void CPopupList::ReportCancel() {
  if (GetView()->IsFocusable()) Send(ITEM_EVENT_CANCEL);
}

void CPopupList::OnPointerUpElsewhere(const PointerEvent& event) {
  // A release on a row is "elsewhere" too, because the row is not the view that has the focus.
  const bool inside = event.target && event.target->IsDescendantOf(GetView());
  if (cancel_on_outside_release_ && !inside) ReportCancel();
}

void CPopupList::OnPress() {
  BuildRows();
  CControl::OnPress();
  Highlight(GetRow(current_));
}

void CPopupList::OnRelease() {
  CControl::OnRelease();
  Highlight(nullptr);
}

bool CPopupList::OnKeyAction(KEY_ACTION action) {
  BuildRows();
  switch (action) {
    case KEY_ACTION_SELECT:
      if (CListOption* row = GetRow(current_); row && row->IsEnabled()) row->Activate();
      return true;
    case KEY_ACTION_UP:
      MoveTo(current_ ? current_ - 1 : 0);
      return true;
    case KEY_ACTION_DOWN:
      MoveTo(current_ + 1);
      return true;
    case KEY_ACTION_PAGE_UP:
      Page(ScrollEdge::Start);
      return true;
    case KEY_ACTION_PAGE_DOWN:
      Page(ScrollEdge::End);
      return true;
    case KEY_ACTION_HOME:
      MoveTo(0);
      return true;
    case KEY_ACTION_END:
      MoveTo(rows_.size());
      return true;
    case KEY_ACTION_TAB:
      return CControl::OnKeyAction(action);
    case KEY_ACTION_PLUS:
    case KEY_ACTION_MINUS:
      ChooseNeighbour(action == KEY_ACTION_PLUS);
      return true;
    case KEY_ACTION_ESCAPE:
      ReportCancel();
      ShowSelectedRow();
      return true;
    default:
      return false;
  }
}

void CPopupList::Highlight(CListOption* row) {
  CListOption* previous = std::exchange(highlighted_, row);
  if (previous == row) return;
  if (previous) previous->OnRelease();
  if (row) row->OnPress();
}

std::optional<ScrollEdge> CPopupList::FindCuttingEdge(size_t index) const {
  const Rect row = rows_[index]->GetView()->GetBounds();
  const Rect list = scroll_view_->GetView()->GetBounds();
  if (row.top < list.top) return ScrollEdge::Start;
  if (row.bottom > list.bottom) return ScrollEdge::End;
  return std::nullopt;
}

void CPopupList::MoveTo(size_t index) {
  if (rows_.empty()) return;
  current_ = std::min(index, rows_.size() - 1);
  Highlight(rows_[current_]);
  if (const auto edge = FindCuttingEdge(current_)) {
    AnimateScrollTo(rows_view_, rows_[current_]->GetView(), scroll_view_->GetView(), 0, ScrollAxis::Vertical, *edge);
  }
}

void CPopupList::ShowSelectedRow() {
  BuildRows();
  if (rows_.empty()) return;
  if (selected_ < rows_.size()) current_ = selected_;
  Highlight(rows_[current_]);
  if (const auto edge = FindCuttingEdge(current_)) {
    ScrollTo(rows_view_, rows_[current_]->GetView(), scroll_view_->GetView(), 0, *edge);
  }
}

// Goes to the far end of the page that starts with the first row that is out of sight.
void CPopupList::Page(ScrollEdge towards) {
  if (HasReservedOption()) return;
  const size_t reach = std::min(rows_.size(), kMaxVisibleRows) - 1;
  const bool up = towards == ScrollEdge::Start;
  // Counting down from row 0 wraps to an index that ends the loop.
  for (size_t i = current_; i < rows_.size(); up ? --i : ++i) {
    if (FindCuttingEdge(i) == towards) return MoveTo(up ? i - std::min(i, reach) : i + reach);
  }
}

// A closed combo box's list is not focusable, and would report nothing.
void CPopupList::ChooseNeighbour(bool next) {
  if (rows_.empty()) return;
  selected_ = current_ = (current_ + (next ? 1 : rows_.size() - 1)) % rows_.size();
  const bool focusable = GetView()->IsFocusable();
  GetView()->SetFocusable(true);
  if (rows_[current_]->IsEnabled()) rows_[current_]->Activate();
  GetView()->SetFocusable(focusable);
}
