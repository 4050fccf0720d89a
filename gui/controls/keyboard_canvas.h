// The window in which the on-screen keyboard appears: a frame with a title strip by which it is dragged, around the
// keyboard's picture.
#pragma once

#include "gui/controls/control.h"
#include "platform/base/pool.h"
#include "platform/uefi/on_screen_keyboard.h"

// Where the keyboard says that it is on the screen; empty when that makes no sense.
Rect GetKeyboardBounds(ON_SCREEN_KEYBOARD_PROTOCOL& keyboard);

class CKeyboardCanvas : public CControl {
 public:
  CKeyboardCanvas(CView* parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard);

  // Fits the frame around the keyboard and shows `pixels`, a picture of the keyboard's size.
  void Refresh(ByteSpan pixels);
  bool IsPressed() const { return pressed_; }

  CView* GetContentView() override { return image_view_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnHighlightOn(const PointerEvent& event) override { over_frame_ = event.target == GetView(); }
  void OnHighlightOff(const PointerEvent& event) override { over_frame_ = event.target != GetView(); }
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FitAroundKeyboard();
  void KeepOnScreen();

  ON_SCREEN_KEYBOARD_PROTOCOL& keyboard_;
  CView* image_view_;
  int32_t title_height_ = 15;
  bool pressed_ = false;
  bool over_frame_ = false;
};
