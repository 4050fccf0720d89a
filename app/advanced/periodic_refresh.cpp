#include "app/advanced/periodic_refresh.h"

#include <algorithm>

#include "app/advanced/form_navigation.h"
#include "app/advanced/page_records.h"
#include "app/binding/refresh.h"
#include "app/entry/pointer_adapter.h"
#include "app/events/item_events.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "gui/containers/page_container.h"

namespace {

// An action inside "suppress if x == 11" asks to be called at each refresh.
constexpr uint16_t kPolledActionMark = 11;

bool PollAction(LayoutNode& node) {
  const CONTROL_INFO& control = *node.item.control;
  if (!control.Has(kControlInteractive) || GetSuppressIfValue(control.Condition, control.IfrOp) != kPolledActionMark) {
    return false;
  }
  CallActionRefreshCallback(control, control.QuestionId);
  for (LayoutNode& part : node.parent->Children()) part.Raise(PendingUpdate::Value);
  return true;
}

bool RetrieveFromOwner(const CONTROL_INFO& control) {
  if (!gPageAnimationIdle || (gCurrentPageKey == page_key::kMonitor && IsPointerMoving())) return false;
  SaveControlValueSnapshot(&control);
  return !EFI_ERROR(CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_RETRIEVE));
}

bool RefreshReading(LayoutNode& node) {
  if (!gPageAnimationIdle || gItemEventInProgress || !IsNodeShown(&node)) return false;
  node.Raise(PendingUpdate::Value);
  return true;
}

bool RefreshNode(LayoutNode& node) {
  if (node.item.kind == LayoutItemKind::DramTiming) return RefreshReading(node);
  const CONTROL_INFO& control = *node.item.control;
  const ControlType type = control.Type;
  bool obtained = false;
  if (type == ControlType::Action) {
    obtained = PollAction(node);
  } else if (node.item.reload_interval) {
    obtained = RetrieveFromOwner(control);
  } else {
    // The clock and a text have nothing to fetch, but what they show may have changed all the same.
    RefreshQuestionValue(control);
    obtained = true;
  }
  // An open list would lose the user's place in it.
  if (obtained && (gPageAnimationIdle || type != ControlType::OneOf)) RefreshQuestionRow(node.parent, true);
  return obtained;
}

}  // namespace

uint8_t GetRefreshTicks(const LayoutItem& item) {
  const uint8_t period = item.control->RefreshPeriod();
  const ControlType type = item.control->Type;
  if (item.reload_interval) return item.reload_interval;
  if (period == 0 || type == ControlType::Action) return period;
  return std::max(1, period / (type == ControlType::Date || type == ControlType::Time ? 5 : 10));
}

bool RefreshIntervalTick(LayoutNode* node) {
  if (!node) return false;
  bool changed = false;
  ForEachWakingNode(*node, [&changed](LayoutNode& each) {
    LayoutItem& item = each.item;
    if (item.refresh_countdown == 0 || --item.refresh_countdown != 0) return;
    item.refresh_countdown = GetRefreshTicks(item);
    changed |= item.control->Handle && RefreshNode(each);
  });
  return changed;
}
