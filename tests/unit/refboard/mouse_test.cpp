/*
 * Drives the board's mouse driver through a fake USB tablet. The driver hands its report callback
 * to the fake, Report calls it with raw bytes, and the tests read the result through the mouse
 * protocol. Reports are sent before States reads anything, so the driver has to queue them.
 */
#include "refboard/pointer/mouse.h"

#include <gmock/gmock.h>

#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/mouse.h"
#include "platform/uefi/usb_io.h"
#include "tests/firmware/firmware.h"

namespace {

class BoardMouse : public testing::Test {
 protected:
  BoardMouse() {
    // Static because the installed protocol must outlive the constructor. The lambdas capture
    // nothing, so that they convert to plain function pointers, which is why on_report_ is static
    // too. Interface class 3 is HID.
    static EFI_USB_IO_PROTOCOL tablet{
        .UsbAsyncInterruptTransfer = [](auto*, uint8_t, bool, size_t, size_t, auto callback,
                                        void*) { return on_report_ = callback, EFI_SUCCESS; },
        .UsbGetDeviceDescriptor = [](auto*, auto* device) { return device->IdVendor = 0x0627, EFI_SUCCESS; },
        .UsbGetInterfaceDescriptor = [](auto*, auto* function) { return function->InterfaceClass = 3, EFI_SUCCESS; },
        .UsbGetEndpointDescriptor = [](auto*, uint8_t, auto*) { return EFI_SUCCESS; }};
    fake::PowerOn().protocols.Install(&tablet);
    refboard::InstallMouse();
    mouse_ = LocateProtocol<VENDOR_MOUSE_PROTOCOL>();
    mouse_->SetRange(mouse_, 0, 0, 1024, 1024);
  }

  static void Report(uint8_t buttons, int x, int8_t wheel = 0) {
    // The position is x * 32 in two bytes, low byte first: x = 30 gives 960, or 0x03C0, sent as
    // 0xC0 and 30 / 8 = 3. Over the range of 1024 it comes back as x.
    uint8_t report[] = {buttons, static_cast<uint8_t>(x * 32), static_cast<uint8_t>(x / 8), 0,
                        0,       static_cast<uint8_t>(wheel)};
    on_report_(report, sizeof(report), nullptr, 0);
  }

  // As "x:button", until nothing changes any more.
  std::string States() {
    std::string states;
    for (std::string last;;) {
      uint32_t x, y, z, button;
      mouse_->Refresh(mouse_, nullptr, 0, 0);
      mouse_->GetPosition(mouse_, &x, &y, &z);
      mouse_->GetButtons(mouse_, &button);
      const std::string state = Format("%d:%d ", x, button);
      // The exchange compares with the previous state and keeps the new one. The first state
      // always differs from the empty string.
      if (state == std::exchange(last, state)) return states;
      states += state;
    }
  }

  static inline EFI_ASYNC_USB_TRANSFER_CALLBACK on_report_;
  VENDOR_MOUSE_PROTOCOL* mouse_;
};

TEST_F(BoardMouse, ASlowReaderGetsEveryClickAndWheelStepButNoTremor) {
  for (int x : {10, 20, 30}) Report(0, x);
  Report(1, 30);
  Report(1, 32);
  Report(0, 33);
  Report(0, 30, -2);
  Report(1, 40);
  Report(1, 50);
  Report(1, 51);
  // The three moves merge into 30:0, and the tremor to 32 and 33 is dropped. Wheel -2 becomes two
  // steps of 10, each followed by 0, and the drag ends at 51:6.
  EXPECT_EQ(States(), "30:0 30:6 30:0 30:10 30:0 30:10 30:0 40:0 40:6 51:6 ");
}

TEST_F(BoardMouse, ItRestsAfterAWhileAndIsDeafWhenSuspended) {
  Report(0, 10);
  EXPECT_TRUE(mouse_->IsMoving(mouse_));
  fake::Firmware().events.Advance(kTimerSecond);
  EXPECT_FALSE(mouse_->IsMoving(mouse_));
  mouse_->Suspend(mouse_);
  Report(1, 99);
  mouse_->Resume(mouse_);
  // The report sent during the suspension is lost, not kept for later.
  EXPECT_EQ(States(), "10:0 ");
}

}  // namespace
