#include "gui/controls/popup_choice.h"

#include "gui/controls/control.h"
#include "gui/event_loop.h"

void ReportRowChosen(CControl& owner, uint32_t index) {
  if (!owner.HasCallback() || !owner.GetView()->IsFocusable()) return;
  gPopupListChoice = static_cast<uint16_t>(index);
  if (!gModalDialogActive) return owner.Send(ITEM_EVENT_ACTIVATE, {.number = index});
  gPopupListChosen = true;
  CEventLoop::Instance().RequestModalExit();
}
