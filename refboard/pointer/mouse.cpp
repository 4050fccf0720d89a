#include "refboard/pointer/mouse.h"

#include <cstdlib>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/mouse.h"
#include "platform/uefi/usb_io.h"
#include "refboard/options.h"

namespace refboard {
namespace {

constexpr uint16_t kQemuVendor = 0x0627;
constexpr uint8_t kHidClass = 3;
constexpr uint8_t kNoBootProtocol = 0;  // Keyboards and relative mice have one.

struct TabletReport {
  uint8_t buttons;
  uint16_t x;
  uint16_t y;
  int8_t wheel;
} __attribute__((packed));

constexpr uint32_t kTabletExtent = 0x8000;
constexpr uint8_t kLeftBit = 1;
constexpr uint8_t kRightBit = 2;
constexpr uint8_t kMiddleBit = 4;

// Any move between press and release cancels a click, so a hand's tremor is not reported.
constexpr int32_t kTremorPixels = 4;
constexpr uint64_t kMovingTime = 250 * kTimerMillisecond;

MOUSE_BUTTON_CODE ButtonCode(uint8_t buttons) {
  if (buttons & kLeftBit) return MOUSE_BUTTON_LEFT;
  if (buttons & kRightBit) return MOUSE_BUTTON_RIGHT;
  return buttons & kMiddleBit ? MOUSE_BUTTON_MIDDLE : MOUSE_BUTTON_NONE;
}

// Reports arrive in a notify function and wait here, so that a slow pass of the reader loses no click. Each Refresh
// takes one state.
class Mouse {
 public:
  struct State {
    int32_t x = 0;
    int32_t y = 0;
    MOUSE_BUTTON_CODE button = MOUSE_BUTTON_NONE;
    bool only_moved = false;
  };

  const State& Current() const { return current_; }
  bool IsMoving() const { return moving_; }

  void SetRange(uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
    const ScopedTpl no_reports(TPL_NOTIFY);
    range_ = {left, top, width, height};
    latest_ = {static_cast<int32_t>(left + width / 2), static_cast<int32_t>(top + height / 2)};
    SetActive(true);
  }

  void SetActive(bool active) {
    const ScopedTpl no_reports(TPL_NOTIFY);
    active_ = active;
    count_ = 0;
    steady_ = false;
    current_ = latest_ = {latest_.x, latest_.y};
  }

  void Refresh() {
    const ScopedTpl no_reports(TPL_NOTIFY);
    if (count_ == 0) return;
    current_ = queue_[first_];
    first_ = (first_ + 1) % queue_.size();
    --count_;
  }

  void Take(const TabletReport& report) {
    if (!active_) return;
    MoveTo(range_.left + report.x % kTabletExtent * range_.width / kTabletExtent,
           range_.top + report.y % kTabletExtent * range_.height / kTabletExtent);
    const MOUSE_BUTTON_CODE button = ButtonCode(report.buttons);
    if (button != latest_.button) {
      steady_ = button != MOUSE_BUTTON_NONE;
      Push({latest_.x, latest_.y, button});
    }
    for (int step = 0; step < std::abs(report.wheel) && count_ + 2 <= queue_.size(); ++step) {
      Push({latest_.x, latest_.y, report.wheel > 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN});
      Push({latest_.x, latest_.y, button});
    }
  }

 private:
  struct Range {
    uint32_t left, top, width, height;
  };

  void MoveTo(int32_t x, int32_t y) {
    const int32_t distance = std::max(std::abs(x - latest_.x), std::abs(y - latest_.y));
    if (distance <= (steady_ ? kTremorPixels : 0)) return;
    steady_ = false;
    if (count_ != 0 && Last().only_moved) --count_;
    Push({x, y, latest_.button, true});

    moving_ = true;
    auto rest = [](EFI_EVENT, void* mouse) { static_cast<Mouse*>(mouse)->moving_ = false; };
    if (!rest_timer_) rest_timer_ = ScopedEvent::Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, rest, this);
    if (rest_timer_) gBS->SetTimer(rest_timer_.get(), TimerRelative, kMovingTime);
  }

  State& Last() { return queue_[(first_ + count_ - 1) % queue_.size()]; }

  // A full queue still ends with the true state.
  void Push(const State& state) {
    count_ = std::min(count_ + 1, queue_.size());
    Last() = latest_ = state;
  }

  Range range_{};
  State current_;  // what the reader sees
  State latest_;   // what it will see when the queue is empty
  std::array<State, 32> queue_;
  size_t first_ = 0;
  size_t count_ = 0;
  bool active_ = false;
  bool steady_ = false;
  bool moving_ = false;
  ScopedEvent rest_timer_;
};

Mouse gMouse;

EFI_STATUS OnTabletReport(void* data, size_t size, void*, uint32_t result) {
  const auto report = ReadAt<TabletReport>({static_cast<const uint8_t*>(data), data ? size : 0}, 0);
  if (result != 0 || !report) return EFI_SUCCESS;
  gMouse.Take(*report);
  static uint8_t buttons;
  if (std::exchange(buttons, report->buttons) < report->buttons && Option("trace-keys"))
    DebugPrint("board: button taken\n");
  return EFI_SUCCESS;
}

void ListenIfTablet(EFI_USB_IO_PROTOCOL* usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  EFI_USB_INTERFACE_DESCRIPTOR function{};
  EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
  if (EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device)) || device.IdVendor != kQemuVendor) return;
  if (EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &function))) return;
  if (function.InterfaceClass != kHidClass || function.InterfaceSubClass != kNoBootProtocol) return;
  if (EFI_ERROR(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint))) return;
  usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, endpoint.Interval, endpoint.MaxPacketSize,
                                 OnTabletReport, nullptr);
}

template <bool kActive>
EFI_STATUS SetActive(VENDOR_MOUSE_PROTOCOL*) {
  gMouse.SetActive(kActive);
  return EFI_SUCCESS;
}

// This driver draws no pointer of its own, which is all that the modes are about.
EFI_STATUS IgnoreMode(VENDOR_MOUSE_PROTOCOL*, uint32_t) { return EFI_SUCCESS; }

}  // namespace

void InstallMouse() {
  static VENDOR_MOUSE_PROTOCOL protocol{
      .Refresh =
          [](auto*, void*, uint64_t, uint64_t) {
            gMouse.Refresh();
            return EFI_SUCCESS;
          },
      .SetRange =
          [](auto*, uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
            gMouse.SetRange(left, top, width, height);
            return EFI_SUCCESS;
          },
      .Resume = SetActive<true>,
      .Suspend = SetActive<false>,
      .GetPosition =
          [](auto*, uint32_t* x, uint32_t* y, uint32_t* z) {
            *x = gMouse.Current().x;
            *y = gMouse.Current().y;
            if (z) *z = 0;
            return EFI_SUCCESS;
          },
      .SetMode = IgnoreMode,
      .GetButtons =
          [](auto*, uint32_t* code) {
            *code = gMouse.Current().button;
            return EFI_SUCCESS;
          },
      .Stop = SetActive<false>,
      .SetSecondMode = IgnoreMode,
      .IsMoving = [](auto*) { return gMouse.IsMoving(); },
      .EndOfPass = [](void*) {},
  };
  for (EFI_HANDLE handle : LocateHandles<EFI_USB_IO_PROTOCOL>())
    ListenIfTablet(HandleProtocol<EFI_USB_IO_PROTOCOL>(handle));
  InstallOnNewHandle(&protocol);
}

}  // namespace refboard
