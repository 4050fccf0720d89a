#include "gui/controls/control.h"

#include "gui/compositor.h"
#include "gui/root_widget.h"
#include "gui/text_label.h"

namespace {

constexpr int32_t kShadowInset = 3;
constexpr uint32_t kScrollMilliseconds = 100;

struct NavigationKey {
  KEY_ACTION action;
  NavMessage message;
};

constexpr NavigationKey kNavigationKeys[] = {
    {KEY_ACTION_LEFT, NAV_MSG_LEFT}, {KEY_ACTION_RIGHT, NAV_MSG_RIGHT},     {KEY_ACTION_UP, NAV_MSG_UP},
    {KEY_ACTION_DOWN, NAV_MSG_DOWN}, {KEY_ACTION_TAB, NAV_MSG_TAB},         {KEY_ACTION_HOME, NAV_MSG_HOME},
    {KEY_ACTION_END, NAV_MSG_END},   {KEY_ACTION_PAGE_UP, NAV_MSG_PAGE_UP}, {KEY_ACTION_PAGE_DOWN, NAV_MSG_PAGE_DOWN},
};

// Where the content must stand for the child to lie `margin` pixels inside the viewport's edge.
Point ScrollPosition(const CView& content, const CView& child, const CView& viewport, int32_t margin, ScrollAxis axis,
                     ScrollEdge edge) {
  const Rect from = child.GetBounds();
  const Rect to = viewport.GetBounds().Grown(-margin);
  const bool start = edge == ScrollEdge::Start;
  Point position = {content.GetLeft(), content.GetTop()};
  if (axis == ScrollAxis::Vertical) position.y += start ? to.top - from.top : to.bottom - from.bottom;
  if (axis == ScrollAxis::Horizontal) position.x += start ? to.left - from.left : to.right - from.right;
  return position;
}

}  // namespace

KEY_ACTION KeyOfMessage(ViewMessage message) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.message == message) return key.action;
  }
  return KEY_ACTION_NONE;
}

class CControl::ScrollAnimation final : private CAnimationTarget {
 public:
  void Start(CView* view, Point end) {
    view_ = view;
    start_ = {view->GetLeft(), view->GetTop()};
    end_ = end;
    animation_.Start();
  }

 private:
  void OnAnimationStep(uint32_t /*tag*/, double value) override { OnScrollStep(value); }

  void OnScrollStep(double value) {
    if (!view_) return;
    view_->SetLeft(static_cast<int32_t>(start_.x + (end_.x - start_.x) * value));
    view_->SetTop(static_cast<int32_t>(start_.y + (end_.y - start_.y) * value));
  }

  CAnimation animation_{this, kScrollMilliseconds, EaseInCubic};
  WeakView view_;
  Point start_;
  Point end_;
};

CControl::CControl(CView* parent) : CControlFrame(parent, Unannounced{}) {
  inset_x_ = inset_y_ = 0;
  fill_colour_ = border_colour_ = 0;
  corner_radius_ = 0;
  shadow_inset_ = kShadowInset;
  GetInnerView()->SetLeft(0);
  GetInnerView()->SetTop(0);

  CView& view = *GetView();
  view.SetAcceptsPointer(true);
  view.SetFill(false);
  view.SetBorder(false);
  view.SetShadow(false);
  AnnounceToParent();
}

CControl::~CControl() = default;

CControl* CControl::Of(const CView* view) {
  return view && view->GetWidget() ? view->GetWidget()->AsControl() : nullptr;
}

void CControl::ApplyProperties(PropertyList properties) {
  style_.ForgetTextsAndFiles();
  for (const PropertyRecord& record : properties) {
    style_.Read(record);
    ApplyToView(record);
    if (const ControlImage* image = style_.ImageNamedBy(record.Id())) image->LoadInto(*GetView());
  }
}

void CControl::ApplyToView(const PropertyRecord& record) {
  CView& view = *GetView();
  switch (record.Id()) {
    case Property::Left:
      return view.SetLeft(record.Int());
    case Property::Top:
      return view.SetTop(record.Int());
    case Property::Width:
      return view.SetWidth(record.Int());
    case Property::Height:
      return view.SetHeight(record.Int());
    case Property::TextColour:
      return view.SetSecondColour(record.Colour());
    case Property::Background:
      return view.SetBackgroundColour(record.Colour());
    case Property::MarginX:
      view.SetMarginX(record.Int());
      GetInnerView()->SetMarginX(record.Int());
      return GetInnerView()->SetLeft(record.Int());
    case Property::MarginY:
      view.SetMarginY(record.Int());
      GetInnerView()->SetMarginY(record.Int());
      return GetInnerView()->SetTop(record.Int());
    case Property::Alpha:
      return view.SetAlpha(record.As<uint8_t>());
    case Property::FitHeight:
      return view.SetFitHeight(record.Flag());
    case Property::FitWidth:
      return view.SetFitWidth(record.Flag());
    case Property::FitSize:
      return view.SetFitSize(record.Flag());
    case Property::Focusable:
      return view.SetFocusable(record.Flag());
    case Property::TracksFocusMark:
      return view.SetTracksFocusMark(record.Flag());
    case Property::KeyForwarding:
      return view.SetKeyForwarding(record.Flag());
    case Property::Fill:
      return view.SetFill(record.Flag());
    case Property::Border:
      return view.SetBorder(record.Flag());
    case Property::Shadow:
      return view.SetShadow(record.Flag());
    case Property::CornerRadius:
      corner_radius_ = record.Int();
      return view.Redraw();
    default:
      return;
  }
}

void CControl::SetState(ControlState state) {
  state_ = state;
  GetView()->SetVisible(state != ControlState::Hidden);
  GetView()->SetEnabled(IsEnabled());
}

void CControl::RegisterFocusable() {
  if (GetView()->IsFocusable()) CEventLoop::Instance().AddFocusable(GetView(), IsEnabled());
}

void CControl::Send(ItemEvent event, const ItemArgument& argument) {
  if (GetView()->IsDestroyed()) return;
  if (part_owner_) return part_owner_->OnPartEvent(*this, event, argument);
  if (callback_) callback_(item_, event, argument);
}

void CControl::Report(ItemEvent event, const ItemArgument& argument) {
  if (CanReport()) Send(event, argument);
}

Look CControl::GetLook() const {
  if (state_ == ControlState::Disabled) return Look::Disabled;
  if (hovered_) return focused_ ? Look::HoveredFocused : Look::Hovered;
  return focused_ ? Look::Focused : Look::Normal;
}

void CControl::UpdateStateColors() { ShowFrameColours(GetLook()); }

void CControl::ShowFrameColours(Look look) {
  const auto show = [this](Colour& current, Colour wanted) {
    if (wanted != 0 && std::exchange(current, wanted) != wanted) GetView()->Redraw();
  };
  show(border_colour_, style_.border[look]);
  show(fill_colour_, style_.fill[look]);
}

void CControl::ShowTextColour(CView& view, uint32_t colour) {
  if (colour != 0 && colour != view.GetSecondColour()) view.SetSecondColour(colour);
}

void CControl::ShowBackground(CView& view, uint32_t colour) {
  if (colour != 0) ReplaceBackground(view, colour);
}

void CControl::ReplaceBackground(CView& view, uint32_t colour) {
  if (colour != view.GetBackgroundColour()) view.SetBackgroundColour(colour);
}

void CControl::ShowStateBackground(Look look) {
  if (look == Look::Normal) return ReplaceBackground(*GetView(), style_.background.normal);
  ShowBackground(*GetView(), style_.background[look]);
}

void CControl::ApplyFont(CTextLabel& label) const {
  if (style_.font_key) label.SetFontKey(style_.font_key);
  if (style_.text_size != 0) label.SetFontSize(style_.text_size);
  label.GetView()->Redraw();
}

void CControl::OnHighlightOn(const PointerEvent&) {
  if (std::exchange(hovered_, true)) return;
  GetView()->SendMessageUp(CTRL_MSG_HIGHLIGHT_ON);
  ShowCursor(kActiveCursorImage);
}

void CControl::OnHighlightOff(const PointerEvent&) {
  hovered_ = false;
  GetView()->SendMessageUp(CTRL_MSG_HIGHLIGHT_OFF);
  ShowCursor(kCursorImage);
}

void CControl::ShowCursor(uint16_t picture) const {
  CView* cursor = CCompositor::Instance().GetCursorView();
  if (cursor && CanReport()) cursor->SetImageFromPackage(GuiImagePackage, picture);
}

bool CControl::OnKeyAction(KEY_ACTION action) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.action != action) continue;
    GetView()->SendMessageUp(key.message);
    return true;
  }
  return false;
}

void CControl::OnPress() {
  focused_ = true;
  gFocusedControlView = GetView();
  GetView()->SendMessageUp(CTRL_MSG_FOCUS_GAINED);
}

void CControl::OnRelease() {
  focused_ = false;
  GetView()->SendMessageUp(CTRL_MSG_FOCUS_LOST);
}

void CControl::OnMessage(ViewMessage message) {
  if (message == NAV_MSG_REVEAL_CURRENT || message == CTRL_MSG_FOCUS_GAINED || message == CTRL_MSG_FOCUS_LOST) {
    GetView()->SendMessageUp(message);
  }
}

void CControl::UpdateHover() { focus_marked_ = GetView()->IsFocusMarked(); }

void CControl::AnimateScrollTo(CView* content, const CView* child, const CView* viewport, int32_t margin,
                               ScrollAxis axis, ScrollEdge edge) {
  if (!scroll_) scroll_ = std::make_unique<ScrollAnimation>();
  scroll_->Start(content, ScrollPosition(*content, *child, *viewport, margin, axis, edge));
}

void CControl::ScrollTo(CView* content, const CView* child, const CView* viewport, int32_t margin, ScrollEdge edge) {
  // A glide that is still under way would carry the content off again.
  scroll_.reset();
  content->SetTop(ScrollPosition(*content, *child, *viewport, margin, ScrollAxis::Vertical, edge).y);
}

char16_t CControl::GetKeyChar() { return CEventLoop::Instance().GetKey().UnicodeChar; }

uint16_t CControl::GetKeyScanCode() { return CEventLoop::Instance().GetKey().ScanCode; }

const KEY_RECORD* CControl::GetKeyData(bool require_shift_state) {
  const CEventLoop& loop = CEventLoop::Instance();
  return require_shift_state && !loop.HasKeyboard() ? nullptr : &loop.GetKey();
}

CView* CControl::QueryFocusChain(FocusQuery query) { return CEventLoop::Instance().QueryFocus(query); }

void CControl::ReorderFocusChain(std::span<CView* const> views) { CEventLoop::Instance().ReorderFocusGroup(views); }

void CControl::InsertFocusables(CView* after, std::span<CView* const> views) {
  CEventLoop::Instance().InsertFocusables(after, views);
}

void CControl::RemoveFocusables(CView* after, std::span<CView* const> views) {
  CEventLoop::Instance().RemoveFocusables(after, views);
}
