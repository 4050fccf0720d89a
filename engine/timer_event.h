// Timer events that are kept in a variable, which is null while there is no timer.
#pragma once

#include "platform/uefi/services.h"

// Creates and arms a timer; `trigger` counts 100 ns. Without a notify function the event can be waited for or checked.
// A failure leaves `event` null.
EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t trigger, EFI_TPL tpl = TPL_CALLBACK);

// Tolerates a null pointer and a null event.
void CloseTimerEvent(EFI_EVENT* event);
