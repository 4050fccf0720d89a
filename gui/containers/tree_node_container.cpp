/*
 * Implements a tree row: a header with a label and icons, above child rows of the same kind that
 * lie in its content. Expanding shows or hides the direct child rows, and the followed layout then
 * gives the node its new height. The arrow and page keys walk the rows in the order in which they
 * are seen, through all levels of nesting. A row that is pressed moves the content of the
 * enclosing vertical list until its header is in sight. Painting reads the focus, hover and
 * expansion flags, so the methods that change them ask for a redraw.
 */
#include "gui/containers/tree_node_container.h"

#include <algorithm>

#include "gui/containers/vertical_list_container.h"
#include "gui/controls/value_text.h"
#include "gui/images/image_cache.h"
#include "gui/text_label.h"
#include "platform/kit/canvas.h"

namespace {

constexpr int32_t kTextSize = 20;
constexpr Colour kFocusedHeader = 0x55FFFFFF;
constexpr Colour kHoveredHeader = 0x33FFFFFF;
constexpr int32_t kTrailingIconMargin = 5;

// From the header's top right corner.
constexpr Rect kTrailingClickArea = {-22, 1, 1, 24};
// Lies inside the click area. In a row 300 wide, x 280 becomes -20, which can be clicked but does
// not yet highlight the icon.
constexpr Rect kTrailingHoverArea = {-14, 7, -4, 22};

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CView* parent)
    : CPanelContainer(parent), label_(new CTextLabel(content_)), layout_(AttachLayout<CTreeNodeLayout>(content_)) {
  SetClassTag(&kClassTag);
  CView* title = label_->GetView();
  // The title enters the layout's order here, before any child row can.
  layout_->AppendChild(title);
  label_->SetFontSize(ScaleY(kTextSize));
  title->SetSecondColour(kOpaqueWhite);
  title->SetFitWidth(true);
  title->SetHeight(kHeaderHeight);
}

void CTreeNodeContainer::ApplyProperties(PropertyList properties) {
  CControl::ApplyProperties(properties);
  for (const PropertyRecord& record : properties) ReadProperty(record);
  ApplyFont(*label_);
  layout_->SetAreaMetrics(style_);
  // The layout has to run after the font and metrics are set and before FitHeightTo, which takes
  // the extent of the last placement.
  layout_->Layout(content_);
  FitHeightTo(layout_);
  GetView()->Redraw();
}

void CTreeNodeContainer::ReadProperty(const PropertyRecord& record) {
  CView* title = label_->GetView();
  switch (record.Id()) {
    case Property::TextAlignment:
      return title->SetHorizontalAlignment(record.As<Alignment>());
    case Property::TextVerticalAlignment:
      return title->SetVerticalAlignment(record.As<Alignment>());
    case Property::FitSize:
      return title->SetFitSize(record.Flag());
    case Property::TextLeft:
      return title->SetLeft(record.Int());
    case Property::Expandable:
      expandable_ = record.Flag();
      return;
    case Property::ExpandedIcon:
      icons_.expanded = record.ImageId();
      return;
    case Property::CollapsedIcon:
      icons_.collapsed = record.ImageId();
      return;
    case Property::NodeTrailingIcon:
      icons_.trailing = record.ImageId();
      return;
    case Property::HoverNodeTrailingIcon:
      icons_.trailing_hovered = record.ImageId();
      return;
    default:
      return;
  }
}

void CTreeNodeContainer::SetValueData(ValueData value) {
  CControl::SetValueData(std::move(value));
  // Without a value the label keeps its text; a value that yields no text empties it.
  if (GetValueData()) label_->SetText(FormatValueText(GetValueData(), GetValueKind()).value_or(u""));
}

void CTreeNodeContainer::SetState(ControlState state) {
  CControl::SetState(state);
  // A nested node starts hidden and waits for its parent to expand. Any change of state also
  // collapses the node itself.
  ShowRow(IsEnabled() && !GetParentNode());
  SetExpanded(false);
}

void CTreeNodeContainer::ShowRow(bool shown) {
  GetView()->SetAcceptsPointer(shown);
  // Hiding alone is not enough: the row must also give up its place in the layout and stop taking
  // the pointer.
  GetView()->SetExcludedFromLayout(!shown);
  if (GetView()->IsVisible() != shown) GetView()->SetVisible(shown);
  if (CView* parent = GetView()->GetParent(); parent && shown) parent->Relayout();
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  // Only direct child rows change, and their own expanded flags stay, so an open branch inside
  // this one is open again when this one is. Disabled rows are skipped and do not appear on
  // expanding.
  for (const CView* child : ChildrenOf(content_)) {
    auto* node = WidgetAs<CTreeNodeContainer>(child);
    if (node && node->IsEnabled()) node->ShowRow(expanded);
  }
  expanded_ = expanded;
  GetView()->Redraw();
}

void CTreeNodeContainer::OnWidthChanged() {
  const CView* parent = GetView()->GetParent();
  if (!parent) return CPanelContainer::OnWidthChanged();
  // The width derives from the parent view, so each level of nesting is one indent narrower than
  // the level around it.
  for (CView* view : {GetInnerView(), content_}) kAxisX.Resize(view, parent->GetWidth() - CTreeNodeLayout::kIndent);
}

void CTreeNodeContainer::Paint(Canvas& canvas) {
  CControl::Paint(canvas);
  if (focused_ || hovered_) {
    canvas.DrawRect({0, 0, GetInnerView()->GetWidth(), kHeaderHeight},
                    {.colour = focused_ ? kFocusedHeader : kHoveredHeader});
  }
  // The trailing icon appears only under the pointer, and only if both of its images are set.
  if (hovered_ && icons_.trailing && icons_.trailing_hovered) {
    PaintIcon(canvas, over_icon_ ? icons_.trailing_hovered : icons_.trailing, Alignment::End);
  }
  if (expandable_) PaintIcon(canvas, expanded_ ? icons_.expanded : icons_.collapsed, Alignment::Start);
}

void CTreeNodeContainer::PaintIcon(Canvas& canvas, uint16_t id, Alignment side) const {
  // The icon's id is looked up in the package of the row's normal image, and id 0 draws nothing.
  const Bitmap* icon = id ? CImageCache::Instance().GetByHiiImageId(style_.images.normal.package, id) : nullptr;
  if (!icon) return;
  // An icon 16 wide in a row 300 wide starts at 300 - 16 - 5 = 279. Its height is centred on the
  // header, since the view may also hold child rows.
  const int32_t left = side == Alignment::End ? GetInnerView()->GetWidth() - icon->Width() - kTrailingIconMargin : 0;
  canvas.DrawBitmap(*icon, left, kHeaderHeight / 2 - icon->Height() / 2);
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  // The indent belongs to the expander: a click there never activates, even if the node cannot
  // expand.
  if (event.x <= CTreeNodeLayout::kIndent) {
    if (expandable_) SetExpanded(!expanded_);
  } else if (kTrailingClickArea.Contains(event.x - GetInnerView()->GetWidth(), event.y)) {
    ReportActivation();
  }
}

void CTreeNodeContainer::ReportActivation() {
  if (IsEnabled()) Report(ITEM_EVENT_ACTIVATE, {.number = kTrailingAction});
}

void CTreeNodeContainer::OnHighlightOn(const PointerEvent& event) {
  if (!IsEnabled()) return;
  const bool over_icon = kTrailingHoverArea.Contains(event.x - GetInnerView()->GetWidth(), event.y);
  // The exchange stores the new flag and yields the old one, so pointer moves that change nothing
  // cause no redraw.
  if (std::exchange(over_icon_, over_icon) == over_icon && hovered_) return;
  CControl::OnHighlightOn(event);
  GetView()->Redraw();
}

void CTreeNodeContainer::OnHighlightOff(const PointerEvent& event) {
  // A row that was disabled while hovered still has to pass, or its highlight would stay.
  if (!IsEnabled() && !hovered_) return;
  over_icon_ = false;
  CControl::OnHighlightOff(event);
  GetView()->Redraw();
}

void CTreeNodeContainer::OnPress() {
  CControl::OnPress();
  ScrollIntoSight();
  GetView()->Redraw();
}

void CTreeNodeContainer::OnRelease() {
  CControl::OnRelease();
  GetView()->Redraw();
}

bool CTreeNodeContainer::OnKeyAction(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION_LEFT:
    case KEY_ACTION_RIGHT:
      // Left and Right collapse and expand without moving the focus. Without an expander they are
      // left to the base class.
      if (!expandable_) return CControl::OnKeyAction(action);
      SetExpanded(action == KEY_ACTION_RIGHT);
      return true;
    // Up, Down and the page keys count as handled even when there is no further row, so they go no
    // further at the ends of the tree.
    case KEY_ACTION_UP:
      FocusRow(Direction::Back);
      return true;
    case KEY_ACTION_DOWN:
      FocusRow(Direction::Forward);
      return true;
    case KEY_ACTION_PAGE_UP:
      Page(Direction::Back);
      return true;
    case KEY_ACTION_PAGE_DOWN:
      Page(Direction::Forward);
      return true;
    case KEY_ACTION_TAB:
      return CControl::OnKeyAction(action);
    case KEY_ACTION_SELECT:
      ReportActivation();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::OnMessage(ViewMessage message) {
  switch (message) {
    case MSG_CONTENT_RESIZED:
      if (RelayoutParent()) GetView()->SendMessageUp(message);
      return;
    case NAV_MSG_UP:
    case NAV_MSG_DOWN:
      OnKeyAction(KeyOfMessage(message));
      return;
    case NAV_MSG_REVEAL_CURRENT:
    case NAV_MSG_TAB:
      return GetView()->SendMessageUp(message);
    case NAV_MSG_COLLAPSE_ALL:
    case NAV_MSG_EXPAND_ALL:
      if (CVerticalListContainer* list = FindList()) {
        const std::vector<CView*> rows = VisibleChildrenOf(list->GetContentView());
        // Pressing the first visible row scrolls the list to it. The row is released again unless
        // it holds the focus, so that it does not stay marked.
        if (!rows.empty() && rows.front() == GetView()) {
          GetView()->NotifyPress();
          if (QueryFocusChain(FocusQuery::Focused) != GetView()) GetView()->NotifyRelease();
        }
      }
      return SetExpanded(message == NAV_MSG_EXPAND_ALL);
    case CTRL_MSG_FOCUS_GAINED:
      return RecordFocusedChild();
    default:
      return;
  }
}

// Nodes nest to any depth, so the search climbs through all ancestors. Outside a vertical list the
// result is null, and paging and scrolling do nothing.
CVerticalListContainer* CTreeNodeContainer::FindList() const {
  for (const CView* view = GetView()->GetParent(); view; view = view->GetParent()) {
    if (auto* list = WidgetAs<CVerticalListContainer>(view)) return list;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::GetParentNode() const {
  // For a top row the nearest widget above is no node, which gives null.
  return WidgetAs<CTreeNodeContainer>(FindWidgetAncestor(GetView()));
}

CTreeNodeContainer* CTreeNodeContainer::FindRow(CView* view, Direction direction) {
  for (; view; view = direction == Direction::Back ? view->GetPrevSibling() : view->GetNextSibling()) {
    auto* node = WidgetAs<CTreeNodeContainer>(view);
    // The label, other widgets, disabled rows and rows without height are passed over. The view
    // passed in is itself the first candidate.
    if (node && node->IsEnabled() && view->GetHeight() != 0) return node;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindChildRow(Direction direction) const {
  // The children of a collapsed node still exist as views, so they have to be ruled out here.
  if (!expandable_ || !expanded_) return nullptr;
  return FindRow(direction == Direction::Back ? content_->GetLastChild() : content_->GetFirstChild(), direction);
}

// The row above is the last one in the previous sibling's open branches, or else the parent. If A
// is open with A1 and A2 and is followed by B, Up leads from B to A2 and from A1 to A.
CTreeNodeContainer* CTreeNodeContainer::GetPreviousRow() const {
  CTreeNodeContainer* row = FindRow(GetView()->GetPrevSibling(), Direction::Back);
  if (!row) return GetParentNode();
  while (CTreeNodeContainer* last = row->FindChildRow(Direction::Back)) row = last;
  return row;
}

// Tries the first child, then the next sibling, then the next sibling of each ancestor in turn.
// From A2, the last child of A, the search climbs to A and finds B.
CTreeNodeContainer* CTreeNodeContainer::GetNextRow() const {
  CTreeNodeContainer* row = FindChildRow(Direction::Forward);
  for (const CTreeNodeContainer* node = this; node && !row; node = node->GetParentNode()) {
    row = FindRow(node->GetView()->GetNextSibling(), Direction::Forward);
  }
  return row;
}

CTreeNodeContainer* CTreeNodeContainer::FocusRow(Direction direction) const {
  CTreeNodeContainer* row = direction == Direction::Back ? GetPreviousRow() : GetNextRow();
  if (row) Focus(row->GetView());
  return row;
}

// Each row that takes the focus scrolls the list by itself.
void CTreeNodeContainer::Page(Direction direction) {
  CVerticalListContainer* list = FindList();
  if (!list) return;
  const CView* content = list->GetContentView();
  const int32_t page = list->GetInnerView()->GetHeight();
  const int32_t start = content->GetTop();
  // What is left to scroll limits the page. Content 1000 high with its top at -700 and a page of
  // 200 has 1000 - 700 - 200 = 100 left downwards; upwards 700 are left, so a full 200 is used.
  const int32_t amount = std::min(page, direction == Direction::Back ? -start : content->GetHeight() + start - page);
  // If nothing is left to scroll, the loop does not run and the focus stays where it is.
  for (const CTreeNodeContainer* row = this; row && std::abs(content->GetTop() - start) < amount;) {
    row = row->FocusRow(direction);
    // Pending updates are carried out in each round, because the loop's test reads the content's
    // position.
    CUpdateQueue::Instance().Flush();
  }
}

void CTreeNodeContainer::ScrollIntoSight() {
  CVerticalListContainer* list = FindList();
  if (!list) return;
  const Rect viewport = list->GetInnerView()->GetBounds();
  const int32_t top = GetView()->GetAbsoluteY();
  // Only the header is brought into sight, not the child rows below it. A row at 60 in a viewport
  // that starts at 100 gets 100, so the content moves down by 40; a header already in sight moves
  // nothing.
  const int32_t shown_top = std::min(std::max(top, viewport.top), viewport.bottom - kHeaderHeight);
  CView* content = list->GetContentView();
  kAxisY.Move(content, content->GetTop() + shown_top - top);
}
