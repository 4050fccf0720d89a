#include "app/entry/boot_attempt.h"

#include "app/entry/pointer_adapter.h"
#include "gui/screen.h"
#include "platform/base/memory_reserve.h"

BootAttempt::BootAttempt() : resolution_(GetScreenResolution()) {
  CScreen::Instance().SaveScreen();
  LendMemoryReserve();
  if (VENDOR_MOUSE_PROTOCOL* mouse = GetSetupMouse()) {
    mouse->Suspend(mouse);
    mouse->Stop(mouse);
  }
}

BootAttempt::~BootAttempt() {
  TakeBackMemoryReserve();
  if (VENDOR_MOUSE_PROTOCOL* mouse = GetSetupMouse()) {
    mouse->SetMode(mouse, kMouseModeSetup);
    mouse->Resume(mouse);
  }
  if (resolution_.width != 0) SetGopModeNearest(resolution_);
  CScreen::Instance().RestoreScreen();
}
