// The firmware vendor's mouse protocol: one pointer, in screen coordinates, whatever devices are attached.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// One state at a time; a driver goes back to MOUSE_BUTTON_NONE between two steps of the wheel.
enum MOUSE_BUTTON_CODE : uint32_t {
  MOUSE_BUTTON_NONE = 0,
  MOUSE_BUTTON_RIGHT = 1,
  MOUSE_BUTTON_MIDDLE = 4,
  MOUSE_BUTTON_LEFT = 6,
  MOUSE_WHEEL_UP = 7,
  MOUSE_WHEEL_DOWN = 10,
};

constexpr uint32_t kMouseModeSetup = 3;         // for SetMode
constexpr uint32_t kMouseSecondModeBusy = 0;    // for SetSecondMode, while a progress dialog hides the pointer
constexpr uint32_t kMouseSecondModeNormal = 2;  // for SetSecondMode, at all other times

struct VENDOR_MOUSE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C7A7030C-C3D8-45EE-BED9-5D9E76762953");

  void* Reserved0;
  // Polls the devices; called before every GetPosition. The arguments after This may all be null or 0.
  EFI_STATUS (*Refresh)(VENDOR_MOUSE_PROTOCOL* This, void* State, uint64_t First, uint64_t Second);
  EFI_STATUS (*SetRange)(VENDOR_MOUSE_PROTOCOL* This, uint32_t Left, uint32_t Top, uint32_t Width, uint32_t Height);
  EFI_STATUS (*Resume)(VENDOR_MOUSE_PROTOCOL* This);
  EFI_STATUS (*Suspend)(VENDOR_MOUSE_PROTOCOL* This);
  void* Reserved5;
  EFI_STATUS (*GetPosition)(VENDOR_MOUSE_PROTOCOL* This, uint32_t* X, uint32_t* Y, uint32_t* Z);
  void* Reserved7;
  EFI_STATUS (*SetMode)(VENDOR_MOUSE_PROTOCOL* This, uint32_t Mode);
  EFI_STATUS (*GetButtons)(VENDOR_MOUSE_PROTOCOL* This, uint32_t* Code);  // a MOUSE_BUTTON_CODE
  void* Reserved10[2];
  EFI_STATUS (*Stop)(VENDOR_MOUSE_PROTOCOL* This);
  void* Reserved13[3];
  EFI_STATUS (*SetSecondMode)(VENDOR_MOUSE_PROTOCOL* This, uint32_t Mode);
  void* Reserved17[2];
  bool (*IsMoving)(VENDOR_MOUSE_PROTOCOL* This);
  // Called once in every pass of the main loop, with the caller's own record instead of This.
  void (*EndOfPass)(void* Caller);
};
static_assert(offsetof(VENDOR_MOUSE_PROTOCOL, GetPosition) == 6 * 8);
static_assert(offsetof(VENDOR_MOUSE_PROTOCOL, GetButtons) == 9 * 8);
static_assert(offsetof(VENDOR_MOUSE_PROTOCOL, Stop) == 12 * 8);
static_assert(offsetof(VENDOR_MOUSE_PROTOCOL, SetSecondMode) == 16 * 8);
static_assert(sizeof(VENDOR_MOUSE_PROTOCOL) == 21 * 8);
