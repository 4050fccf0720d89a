/*
 * Receives the events of layout items and sends each to its handler. OnLayoutItemEvent first
 * filters typed characters and the left and right keys, then switches on the event: activation
 * goes to the engine or static item code, cancel and tick depend on the item's kind and the shown
 * page, and unclaimed events end in OnUnusedKey, which feeds the hot keys. Where an event carries
 * a handled mark, setting it tells the sender that the event was used.
 */
#include "app/events/item_events.h"

#include "app/advanced/form_navigation.h"
#include "app/advanced/monitor_sidebar.h"
#include "app/advanced/periodic_refresh.h"
#include "app/binding/refresh.h"
#include "app/dialogs/date_time_page.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/password_dialog.h"
#include "app/dialogs/popup_list.h"
#include "app/easy/qv_mode_page.h"
#include "app/events/hot_keys.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/control_info.h"
#include "engine/forms/callbacks.h"
#include "engine/key_actions.h"
#include "engine/message_templates.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/popup_choice.h"
#include "gui/event_loop.h"
#include "gui/host.h"

namespace {

// Cleared and set by the pause and resume ticks. It holds back the periodic refresh of the
// advanced frame, not the rotation of the monitors.
bool gTicking = true;

bool IsControlOfType(const LayoutItem& item, ControlType type) {
  return item.origin == LayoutItemOrigin::Engine && item.control && item.control->Type == type;
}

void CloseDialog() {
  // Esc answers a box as its No does: a driver's request to save has its answer.
  if (gShownPage == gMessageBoxPage) ForgetSubmitRequests();
  // A modal dialog is ended here without the return to the main page below.
  if (gModalDialogActive) return EndModalDialog();
  // A field that is still there when it loses the focus would complain of a half-typed number.
  if (gShownPage == gDateTimePage) FreeLayoutTree(gDateTimePage);
  ReturnToMainPage();
}

void OnCancel(LayoutItem& item, const ItemArgument& argument) {
  using enum LayoutItemKind;
  // A date or time is refreshed first, and the switch then treats the item by its kind like any
  // other.
  if (IsControlOfType(item, ControlType::Date) || IsControlOfType(item, ControlType::Time)) RefreshAfterItemEvent();
  switch (item.kind) {
    case ToolPage:
    case ProfileDialog:
    case CancellablePage:
    case CancellablePanel:
    case CancellableDialog:
      item.data.handler.Run(item, ITEM_EVENT_CANCEL);
      break;
    case FileList:
      item.data.handler.RunForRow(item, kListLeft);
      break;
    case BootPriorityPage:
      ConfirmBootOrderSave();
      break;
    case BootMenuPage:
      ConfirmLeaveBootMenu();
      break;
    case AdvancedFrame:
      if (gModalDialogActive) EndModalDialog();
      // Esc climbs one form at a time. At the top, where no parent opens, it becomes the question
      // whether to leave setup.
      if (!OpenParentFormPage()) AskToConfirm(Messages::kExitWithoutSaving, MessageBoxAction::DiscardAndExit);
      break;
    case FanPage:
    case FavoritesPage:
    case List:
    case ChoiceList:
    case Dialog:
      CloseDialog();
      break;
    case PasswordDialog:
      OnPasswordDialogCancel();
      break;
    default:
      // For other kinds the popup list alone is closed. This return skips the handled mark, so the
      // event stays open for others.
      if (!gShownPage || gShownPage != gPopupListPage) return;
      EndModalDialog();
  }
  if (argument.handled) *argument.handled = true;
}

void OnTick(LayoutItem& item, const ItemArgument& argument) {
  // Read before the page tests, so that pause and resume take effect even when no page is shown.
  if (argument.number == kTickPause) gTicking = false;
  if (argument.number == kTickResume) gTicking = true;
  if (!gShownPage) return;
  if (gShownPage == gAdvancedFrame) {
    // The tests run from left to right: while paused, or for another item, RefreshIntervalTick is
    // not called at all.
    if (item.kind == LayoutItemKind::AdvancedFrame && gTicking && RefreshIntervalTick(gCurrentFormPage)) {
      ProcessLayoutUpdates(gMainPage);
    }
    if (&item == GetSidebarItem()) RotateMonitorSidebar();
  } else if (gShownPage == gQvModePage) {
    const bool ticks = item.kind == LayoutItemKind::Monitor || item.kind == LayoutItemKind::QvModePage;
    // The sidebar is left out here, as it rotates on the advanced frame.
    if (ticks && &item != GetSidebarItem()) RotateQvMonitor(item);
  } else if (gShownPage == gDateTimePage && item.node == gDateTimePage) {
    item.data.handler.Run(item, ITEM_EVENT_TICK);
  }
}

void OnLabelClick(const LayoutItem& item) {
  const LayoutNode* row = item.node->parent;
  // Clicking the name of a question moves the focus to the first control in its row.
  if (item.origin == LayoutItemOrigin::Engine && row && row->item.kind == LayoutItemKind::QuestionRow) {
    FocusFirstInside(row);
  }
}

// A password holds only what every keyboard can type at power-on.
void OnPasswordDialogKey(const LayoutItem& item, char16_t& character) {
  // The range runs from the space (0x20) to the tilde (0x7E), so an é (0xE9) is replaced by the
  // refusal mark.
  if (IsControlOfType(item, ControlType::Password) && (character < u' ' || character > u'~')) {
    character = kRefusedCharacter;
  }
}

void OnUnusedKey(LayoutItem& item, ItemEvent action, const ItemArgument& argument) {
  using enum LayoutItemKind;
  const auto key = CEventLoop::Instance().GetKey();
  // Set before any choice is made, so a key that matches no hot key also counts as handled.
  if (argument.handled) *argument.handled = true;
  // F12 passes the pages that take keys, and the modal dialogs.
  const bool captures_screen = key.ScanCode == SCAN_F12;
  const bool page_takes_keys = item.kind == FavoritesPage || item.kind == ToolPage || item.kind == ProfileDialog;
  // These pages receive the key through their own handler, and the hot keys other than F12 do not
  // run on them.
  if (page_takes_keys && !captures_screen) return item.data.handler.Run(item, action);
  if (captures_screen || !gModalDialogActive) DispatchSetupHotKey(key);
}

void NotifyIf(bool wanted, LayoutItem& item, ItemEvent event, const ItemArgument& argument) {
  if (wanted) item.data.handler.Notify(item, event, argument);
}

}  // namespace

void OnLayoutItemEvent(LayoutItem* item, ItemEvent event, const ItemArgument& argument) {
  using enum LayoutItemKind;
  if (!item) return;
  // An event that carries a character is a question about that character, so it ends here for
  // every item, password or not.
  if (argument.character) return OnPasswordDialogKey(*item, *argument.character);
  // Key actions arrive in the same number space as item events, hence the casts. Left and right
  // return without the handled mark.
  if (event == static_cast<ItemEvent>(KEY_ACTION_LEFT) || event == static_cast<ItemEvent>(KEY_ACTION_RIGHT)) return;
  const LayoutItemKind kind = item->kind;
  switch (event) {
    case ITEM_EVENT_ROW_FOCUS:
      // The focus event is passed on for the engine's question rows and for control names, and
      // dropped for the rest.
      return NotifyIf(item->IsEngine(QuestionRow) || kind == ControlName, *item, event, argument);
    case ITEM_EVENT_ACTIVATE:
      if (item->origin == LayoutItemOrigin::Engine) return ActivateEngineItem(*item, argument);
      // A page that offers an Enter which no control took has not been activated.
      if (!argument.handled) ActivateStaticItem(*item, argument);
      return;
    case ITEM_EVENT_CANCEL:
      return OnCancel(*item, argument);
    case ITEM_EVENT_TICK:
      return OnTick(*item, argument);
    case ITEM_EVENT_FOCUS_GAINED:
    case ITEM_EVENT_FOCUS_LOST:
      return NotifyIf(kind == FocusButton, *item, event, argument);
    case ITEM_EVENT_POINTER_ENTER:
    case ITEM_EVENT_POINTER_LEAVE:
      return NotifyIf(kind == TooltipButton || kind == TooltipSwitch, *item, event, argument);
    case ITEM_EVENT_PAGE_ITEM:
      // Remembers which item of the main page holds the focus.
      gMainPageFocus = argument.item;
      return;
    case ITEM_EVENT_EDIT:
      return NotifyIf(IsDateTimeField(kind), *item, event, argument);
    case ITEM_EVENT_LABEL_CLICK:
      return OnLabelClick(*item);
    default:
      return OnUnusedKey(*item, event, argument);
  }
}

void ShowInvalidInputMessage(LayoutItem* item) {
  // The page and the field are kept before the box opens, because showing the box changes
  // gShownPage. Afterwards the user is back at the field with the bad entry.
  const NodePtr page = gShownPage;
  const ItemPtr field = item;
  RunMessageBox(Messages::kInvalidInputRange, kBoxOk);
  ShowLayoutPage(page, field);
}

bool ReportsTypedPassword(const LayoutItem* item) { return item && item->kind == LayoutItemKind::AccountPasswordField; }
