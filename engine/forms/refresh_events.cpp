#include "engine/forms/refresh_events.h"

#include <memory>
#include <vector>

#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_op.h"
#include "engine/forms/question_value.h"
#include "platform/base/guards.h"

namespace {

struct RefreshEvent {
  const CONTROL_INFO* control;
  volatile bool signalled = false;
  ScopedEvent event;
};

std::vector<std::unique_ptr<RefreshEvent>> gRefreshEvents;

// May run in the middle of another callback, and at a priority at which no dialog can be shown.
void RefreshEventNotify(EFI_EVENT, void* context) { static_cast<RefreshEvent*>(context)->signalled = true; }

void Refresh(const CONTROL_INFO control) {
  RefreshQuestionValue(control);
  if (!control.Has(kControlInteractive)) return;
  SaveControlValueSnapshot(&control);
  CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
}

}  // namespace

EFI_STATUS RegisterRefreshEventGroup(const CONTROL_INFO& control) {
  const IfrOp op = IfrOp(control.IfrOp).FindInScope(EFI_IFR_REFRESH_ID_OP);
  if (op.Length() < sizeof(EFI_IFR_GUID)) return EFI_UNSUPPORTED;
  const EFI_GUID group = op.As<EFI_IFR_GUID>().Guid;

  auto entry = std::make_unique<RefreshEvent>();
  entry->control = &control;
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RefreshEventNotify, entry.get(), &group, &event))) {
    return EFI_UNSUPPORTED;
  }
  entry->event = ScopedEvent(event);
  gRefreshEvents.push_back(std::move(entry));
  return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::erase_if(gRefreshEvents, [handle](const auto& entry) { return entry->control->Handle == handle; });
}

void CloseRefreshEvents() { gRefreshEvents.clear(); }

bool ServeRefreshEvents() {
  bool served = false;
  // By index: a callback can lead to an event loop that changes the list.
  for (size_t i = 0; i < gRefreshEvents.size(); ++i) {
    if (!gRefreshEvents[i]->signalled) continue;
    gRefreshEvents[i]->signalled = false;
    served = true;
    Refresh(*gRefreshEvents[i]->control);
  }
  return served;
}
