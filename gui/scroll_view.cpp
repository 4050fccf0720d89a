#include "gui/scroll_view.h"

#include "platform/kit/canvas.h"

namespace {

constexpr int32_t kThumbInset = 10;  // of its left edge from the viewport's right one
constexpr int32_t kThumbWidth = 3;
constexpr int32_t kVanishedThumbLength = 10;

constexpr ViewMessage kRelayedMessages[] = {
    MSG_CONTENT_RESIZED, NAV_MSG_LEFT,    NAV_MSG_RIGHT,     NAV_MSG_UP,   NAV_MSG_DOWN, NAV_MSG_REVEAL_CURRENT,
    NAV_MSG_TAB,         NAV_MSG_PAGE_UP, NAV_MSG_PAGE_DOWN, NAV_MSG_HOME, NAV_MSG_END,  CTRL_MSG_FOCUS_GAINED,
    CTRL_MSG_FOCUS_LOST};

}  // namespace

CScrollView::CScrollView(CView* parent, Orientation orientation) : CWidget(parent), scroller_(orientation) {
  CView* viewport = GetView();
  viewport->SetClipping(true);
  viewport->SetAcceptsPointer(true);
  viewport->SetRendersContent(true);
  // Moving the content lays the viewport out again, and this mask hears that too: so the scroll bar follows.
  viewport->AddListener(MakeUpdatable([viewport] { viewport->Redraw(); }), kViewTopChanged);
}

void CScrollView::SetContent(CView* content) {
  scroller_.SetTarget(content);
  UpdateRanges();
  content->AddListener(MakeUpdatable([this] { UpdateRanges(); }), kViewWidthChanged | kViewHeightChanged);
}

void CScrollView::UpdateRanges() {
  const CView* content = GetContent();
  if (!content) return;
  scroller_.SetHorizontalRange({GetView()->GetWidth() - content->GetWidth(), 0});
  scroller_.SetVerticalRange({GetView()->GetHeight() - content->GetHeight(), 0});
}

Rect CScrollView::GetThumb() const {
  const CView* content = GetContent();
  const int32_t height = GetView()->GetHeight();
  if (scroller_.GetOrientation() != Orientation::Vertical || !content) return {};
  const int32_t content_height = content->GetHeight();
  if (content_height <= std::max(height, 0)) return {};

  int32_t length = height - (content_height - height) * height / content_height;
  if (length == 0) length = kVanishedThumbLength;
  const int32_t offset = std::min(-(height * content->GetTop() / content_height), height - length);
  return Rect::FromSize(GetView()->GetWidth() - kThumbInset, offset, kThumbWidth, length);
}

void CScrollView::Paint(Canvas& canvas) { canvas.DrawRect(GetThumb(), {.colour = kOpaqueWhite}); }

void CScrollView::OnPointerDown(const PointerEvent& event) {
  scroller_.SetThumbDrag(GetThumb().Moved(1, 1).Contains(event.x, event.y));
  scroller_.BeginDrag();
}

void CScrollView::OnPointerUp(const PointerEvent& event) {
  scroller_.EndDrag();
  CWidget::OnPointerUp(event);
}

void CScrollView::OnMessage(ViewMessage message) {
  if (std::count(std::begin(kRelayedMessages), std::end(kRelayedMessages), message)) GetView()->SendMessageUp(message);
}
