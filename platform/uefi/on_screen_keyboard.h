// The board's on-screen keyboard. It draws itself through the Graphics Output that it is given, polls the pointer that
// it is given and feeds its keys into the console. The driver is optional.
#pragma once

#include "platform/uefi/graphics_output.h"

struct VENDOR_MOUSE_PROTOCOL;

enum class OskMode : uint32_t { Default = 0, Numeric = 1, Full = 3 };

struct ON_SCREEN_KEYBOARD_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");
  using This = ON_SCREEN_KEYBOARD_PROTOCOL*;

  EFI_STATUS (*Start)(This);
  void* Reserved1[2];
  EFI_STATUS (*Show)(This);
  EFI_STATUS (*Hide)(This);
  void* Reserved2[2];
  EFI_STATUS (*SetMode)(This, OskMode Mode);
  EFI_STATUS (*GetSize)(This, uint32_t* Width, uint32_t* Height);
  // In screen pixels; mind the order. `Reserved` is 0.
  EFI_STATUS (*SetPosition)(This, uint32_t Reserved, uint32_t Top, uint32_t Left);
  EFI_STATUS (*GetPosition)(This, uint32_t Reserved, uint32_t* Top, uint32_t* Left);
  // With null the keyboard sees no pointer.
  EFI_STATUS (*SetPointer)(This, VENDOR_MOUSE_PROTOCOL* Pointer);
  bool Shown;
  EFI_STATUS (*Stop)(This);
  EFI_STATUS (*SetGraphicsOutput)(This, EFI_GRAPHICS_OUTPUT_PROTOCOL* Output, bool Redirected);
  void* Reserved3;
  // Fills the caller's buffer, which has the keyboard's size.
  EFI_STATUS (*GetPicture)(This, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** Buffer);
};
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Shown) == 12 * 8);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, GetPicture) == 16 * 8);
