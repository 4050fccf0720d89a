// Where the event loop reads the pointer. The application derives its adapter from this.
#pragma once

#include "platform/uefi/mouse.h"

struct PointerState {
  uint32_t x = 0;
  uint32_t y = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
  bool wheel_up = false;
  bool wheel_down = false;
};

class PointerDevice {
 public:
  explicit PointerDevice(VENDOR_MOUSE_PROTOCOL* mouse) : mouse_(mouse) {}
  virtual ~PointerDevice() = default;

  // An error means that there is nothing new.
  virtual EFI_STATUS GetState(PointerState& state) = 0;
  VENDOR_MOUSE_PROTOCOL* GetMouse() const { return mouse_; }

 private:
  VENDOR_MOUSE_PROTOCOL* mouse_;
};
