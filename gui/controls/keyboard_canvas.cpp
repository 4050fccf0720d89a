#include "gui/controls/keyboard_canvas.h"

#include "gui/screen.h"

namespace {

constexpr int32_t kFrameWidth = 2;
constexpr int32_t kKeyboardHeightPerTitleHeight = 5;
constexpr Colour kFrameColour = 0xFFF08040;
constexpr Colour kBlankColour = 0xFFEFEFEF;

int32_t FitInto(int32_t position, int32_t size, int32_t room) {
  return position < 0 ? 0 : std::min(position, room - size);
}

}  // namespace

Rect GetKeyboardBounds(ON_SCREEN_KEYBOARD_PROTOCOL& keyboard) {
  uint32_t left = 0, top = 0, width = 0, height = 0;
  keyboard.GetPosition(&keyboard, 0, &top, &left);
  keyboard.GetSize(&keyboard, &width, &height);
  if (std::max({left, top, width, height}) > Bitmap::kMaxSide) return {};
  return Rect::FromSize(left, top, width, height);
}

CKeyboardCanvas::CKeyboardCanvas(CView* parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard)
    : CControl(parent), keyboard_(keyboard), image_view_(new CView(GetInnerView())) {
  image_view_->SetBackgroundColour(kBlankColour);
  image_view_->SetFocusable(true);
  image_view_->SetAcceptsPointer(true);
  GetView()->SetBackgroundColour(kFrameColour);
  SetFocusable(true);
}

void CKeyboardCanvas::Refresh(ByteSpan pixels) {
  // The keyboard learns its new place only at the drop.
  if (!GetDragMover().IsDragging()) FitAroundKeyboard();
  image_view_->SetDrawImage(true);
  image_view_->SetImageFromMemory(pixels.data(), pixels.size(), ON_SCREEN_KEYBOARD_PROTOCOL::kGuid);
}

void CKeyboardCanvas::FitAroundKeyboard() {
  const Rect keys = GetKeyboardBounds(keyboard_);
  if (keys.Height() != 0) title_height_ = keys.Height() / kKeyboardHeightPerTitleHeight;
  const Rect frame = {keys.left - inset_x_ - kFrameWidth, keys.top - inset_y_ - title_height_,
                      keys.right + inset_x_ + kFrameWidth, keys.bottom + inset_y_ + kFrameWidth};
  if (frame != GetView()->GetBounds()) GetView()->SetGeometry(frame.left, frame.top, frame.Width(), frame.Height());
}

void CKeyboardCanvas::OnPointerDown(const PointerEvent& event) {
  SetDragMove(over_frame_);
  CControl::OnPointerDown(event);
  pressed_ = true;
}

void CKeyboardCanvas::OnPointerUp(const PointerEvent& event) {
  CControl::OnPointerUp(event);
  pressed_ = false;
  KeepOnScreen();
  keyboard_.SetPosition(&keyboard_, 0, image_view_->GetAbsoluteY(), image_view_->GetAbsoluteX());
  over_frame_ = false;
  SetDragMove(false);
}

void CKeyboardCanvas::KeepOnScreen() {
  const auto screen_width = static_cast<int32_t>(CScreen::Instance().GetWidth());
  const auto screen_height = static_cast<int32_t>(CScreen::Instance().GetHeight());
  if (screen_width == 0 || screen_height == 0) return;
  const Rect bounds = GetView()->GetBounds();
  GetView()->SetLeft(FitInto(bounds.left, bounds.Width(), screen_width));
  GetView()->SetTop(FitInto(bounds.top, bounds.Height(), screen_height));
}

void CKeyboardCanvas::OnXChanged() { image_view_->SetLeft(GetInnerView()->GetLeft() + kFrameWidth); }

void CKeyboardCanvas::OnYChanged() { image_view_->SetTop(GetInnerView()->GetTop() + title_height_); }

void CKeyboardCanvas::OnWidthChanged() {
  CControl::OnWidthChanged();
  image_view_->SetWidth(GetInnerView()->GetWidth() - 2 * kFrameWidth);
}

void CKeyboardCanvas::OnHeightChanged() {
  CControl::OnHeightChanged();
  image_view_->SetHeight(GetInnerView()->GetHeight() - title_height_ - kFrameWidth);
}
