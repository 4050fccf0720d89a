/*
 * Adapts the board's mouse protocol to the event loop's pointer interface. The constructor sets
 * range and modes and takes a first reading, and GetState compares each later reading with the
 * last one to report just what changed. GetSetupMouse and IsPointerMoving reach the same protocol
 * through the event loop's current device.
 */
#include "app/entry/pointer_adapter.h"

#include "gui/event_loop.h"
#include "gui/on_screen_keyboard.h"

PointerAdapter::PointerAdapter(VENDOR_MOUSE_PROTOCOL* mouse, uint32_t width, uint32_t height) : PointerDevice(mouse) {
  mouse->SetRange(mouse, 0, 0, width, height);
  mouse->SetMode(mouse, kMouseModeSetup);
  mouse->SetSecondMode(mouse, kMouseSecondModeNormal);
  // Taking the present position and buttons as the baseline keeps the first GetState from
  // reporting a pointer that has not moved.
  last_ = ReadPosition(nullptr);
  mouse->GetButtons(mouse, &last_.buttons);
}

PointerAdapter::Report PointerAdapter::ReadPosition(PointerState* state) const {
  VENDOR_MOUSE_PROTOCOL* mouse = GetMouse();
  Report report;
  uint32_t z = 0;
  mouse->Refresh(mouse, state, 0, 0);
  mouse->GetPosition(mouse, &report.x, &report.y, &z);
  return report;
}

EFI_STATUS PointerAdapter::GetState(PointerState& state) {
  Report report = ReadPosition(&state);
  // The on-screen keyboard reads the buttons itself while the pointer is over it.
  if (!OnScreenKeyboardHitTest(report.x, report.y)) {
    GetMouse()->GetButtons(GetMouse(), &report.buttons);
    // Over the keyboard this test is skipped, so a resting pointer still yields EFI_SUCCESS there,
    // with no buttons.
    if (report == last_) return EFI_NOT_READY;
  }
  last_ = report;
  state = {.x = report.x,
           .y = report.y,
           .left = report.buttons == MOUSE_BUTTON_LEFT,
           .right = report.buttons == MOUSE_BUTTON_RIGHT,
           .middle = report.buttons == MOUSE_BUTTON_MIDDLE,
           .wheel_up = report.buttons == MOUSE_WHEEL_UP,
           .wheel_down = report.buttons == MOUSE_WHEEL_DOWN};
  return EFI_SUCCESS;
}

VENDOR_MOUSE_PROTOCOL* GetSetupMouse() {
  const PointerDevice* device = CEventLoop::Instance().GetPointerDevice();
  return device ? device->GetMouse() : nullptr;
}

bool IsPointerMoving() {
  VENDOR_MOUSE_PROTOCOL* mouse = GetSetupMouse();
  return mouse && mouse->IsMoving(mouse);
}
