// Reads the board's mouse protocol for the event loop.
#pragma once

#include "gui/pointer_device.h"

class PointerAdapter final : public PointerDevice {
 public:
  // Sets the mouse up for a screen of this size.
  PointerAdapter(VENDOR_MOUSE_PROTOCOL* mouse, uint32_t width, uint32_t height);

  EFI_STATUS GetState(PointerState& state) override;

 private:
  struct Report {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t buttons = MOUSE_BUTTON_NONE;

    bool operator==(const Report&) const = default;
  };

  Report ReadPosition(PointerState* state) const;

  Report last_;
};

// Null outside the graphical setup.
VENDOR_MOUSE_PROTOCOL* GetSetupMouse();
// Slow readings rest while it is, so that the pointer does not stutter.
bool IsPointerMoving();
