// The mouse as the event loop sees it: news only, and one button at a time.
#include "app/entry/pointer_adapter.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// What the stub mouse reports at the next call. It is global because the stub's functions are
// plain function pointers and cannot capture a test's own data.
struct Reading {
  uint32_t x = 100;
  uint32_t y = 200;
  uint32_t code = MOUSE_BUTTON_NONE;
} gReading;

VENDOR_MOUSE_PROTOCOL StubMouse() {
  VENDOR_MOUSE_PROTOCOL mouse = {};
  // A generic lambda without captures converts to each of these function pointer types, whatever
  // their parameters.
  const auto succeed = [](auto...) { return EFI_SUCCESS; };
  mouse.Refresh = succeed;
  mouse.SetRange = succeed;
  mouse.SetMode = mouse.SetSecondMode = succeed;
  // The comma stores the code first and then yields the status as the return value.
  mouse.GetButtons = [](auto*, uint32_t* code) { return *code = gReading.code, EFI_SUCCESS; };
  mouse.GetPosition = [](auto*, uint32_t* x, uint32_t* y, uint32_t* z) {
    *x = gReading.x;
    *y = gReading.y;
    *z = 0;
    return EFI_SUCCESS;
  };
  return mouse;
}

TEST(PointerAdapter, ReportsAChangeOnceAndThenNothingNew) {
  gReading = {};
  VENDOR_MOUSE_PROTOCOL mouse = StubMouse();
  PointerAdapter pointer(&mouse, 1024, 768);
  PointerState state;
  EXPECT_EQ(pointer.GetState(state), EFI_NOT_READY);  // as it was when setup began

  gReading.code = MOUSE_BUTTON_LEFT;
  ASSERT_EQ(pointer.GetState(state), EFI_SUCCESS);
  EXPECT_TRUE(state.left);
  EXPECT_EQ(pointer.GetState(state), EFI_NOT_READY);  // a held button is not a second press

  // A move of one step is news, and the report is the full state: the unmoved y and the button
  // that is still held come with it.
  gReading.x = 101;
  ASSERT_EQ(pointer.GetState(state), EFI_SUCCESS);
  EXPECT_EQ(state.x, 101u);
  EXPECT_EQ(state.y, 200u);
  EXPECT_TRUE(state.left);

  gReading.code = MOUSE_BUTTON_NONE;
  ASSERT_EQ(pointer.GetState(state), EFI_SUCCESS);
  EXPECT_FALSE(state.left);
}

TEST(PointerAdapter, EachCodeIsOneButton) {
  // The last row is a code that belongs to no button: it still counts as a change, but sets none
  // of the flags.
  const struct {
    uint32_t code;
    PointerState expected;
  } cases[] = {
      {MOUSE_BUTTON_LEFT, {.left = true}},      {MOUSE_BUTTON_RIGHT, {.right = true}},
      {MOUSE_BUTTON_MIDDLE, {.middle = true}},  {MOUSE_WHEEL_UP, {.wheel_up = true}},
      {MOUSE_WHEEL_DOWN, {.wheel_down = true}}, {2, {}},
  };
  for (const auto& each : cases) {
    // The adapter has to start from a reading without a button, so that the code set afterwards is
    // a change. Each row gets a new adapter, and nothing carries over from the row before.
    gReading = {.x = 0, .y = 0, .code = MOUSE_BUTTON_NONE};
    VENDOR_MOUSE_PROTOCOL mouse = StubMouse();
    PointerAdapter pointer(&mouse, 1024, 768);
    gReading.code = each.code;
    PointerState state;
    ASSERT_EQ(pointer.GetState(state), EFI_SUCCESS) << each.code;
    EXPECT_EQ(std::tie(state.left, state.right, state.middle, state.wheel_up, state.wheel_down),
              std::tie(each.expected.left, each.expected.right, each.expected.middle, each.expected.wheel_up,
                       each.expected.wheel_down))
        << each.code;
  }
}

}  // namespace
