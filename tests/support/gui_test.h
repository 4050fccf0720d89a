// The toolkit on the fake firmware: an empty black screen of 1024 x 768, a keyboard, a mouse and the real event loop.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gui/root_widget.h"
#include "platform/uefi/mouse.h"
#include "tests/firmware/firmware.h"

// With numbered pictures, this firmware file is a picture of that colour.
inline constexpr EFI_GUID kPictureFile = Guid("0B5C7A52-6E1D-4F0A-8C39-7D2E91A4F6B3");
inline constexpr uint32_t kPictureFileColour = 0x123456;

class GuiTest : public testing::Test {
 protected:
  enum class Pictures {
    Numbered,  // Every picture is one opaque pixel whose colour is its id.
    Board,     // Those of the reference board.
  };

  explicit GuiTest(Pictures pictures = Pictures::Numbered);
  ~GuiTest() override;

  // A view of the screen's size under the page layer, for a test to fill or destroy.
  CView* Page() const { return page_; }

  // Each of these returns when the screen shows the outcome. A pass of the loop takes a millisecond.
  static void Settle();
  static void Wait(uint32_t milliseconds);
  static void Press(const KEY_RECORD& key);
  static void Type(std::u16string_view text);
  // MoveTo also releases the buttons; Hold presses one, or drags with it.
  static void MoveTo(Point at) { Hold(at, MOUSE_BUTTON_NONE); }
  static void Hold(Point at, MOUSE_BUTTON_CODE button = MOUSE_BUTTON_LEFT);
  static void MoveAway() { MoveTo({1023, 767}); }
  static void ClickAt(Point at, MOUSE_BUTTON_CODE button = MOUSE_BUTTON_LEFT);
  static void Drag(Point from, Point to);

  static Point CentreOf(const CWidget& widget);
  static void Hover(const CWidget& widget) { MoveTo(CentreOf(widget)); }
  static void Click(const CWidget& widget) { ClickAt(CentreOf(widget)); }
  static void Focus(const CWidget& widget);

  // As 0xRRGGBB. The cursor is not drawn.
  static uint32_t ColourAt(Point at);
  static uint32_t ColourAt(const CWidget& widget, int32_t x, int32_t y);
  // The id of the numbered picture that the view draws; 0 for none.
  static uint32_t PictureOn(const CView* view);

  fake::Machine& machine_ = fake::PowerOn();

 private:
  WeakView page_;
};
