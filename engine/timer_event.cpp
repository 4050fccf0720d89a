#include "engine/timer_event.h"

#include <utility>

EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t trigger, EFI_TPL tpl) {
  EFI_STATUS status = gBS->CreateEvent(notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER, tpl, notify, context, event);
  if (EFI_ERROR(status)) {
    *event = nullptr;
    return status;
  }
  status = gBS->SetTimer(*event, type, trigger);
  if (EFI_ERROR(status)) CloseTimerEvent(event);
  return status;
}

void CloseTimerEvent(EFI_EVENT* event) {
  if (event && *event) gBS->CloseEvent(std::exchange(*event, nullptr));
}
