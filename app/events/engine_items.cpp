/*
 * Carries out what the user does to a question from the engine's forms. ActivateEngineItem chooses
 * the path by control type; most value changes go through ChangeValue, which writes the cache,
 * notes the change and then asks the driver that owns the question. References open another page,
 * and dates and times have a writer of their own. After a change the shown page is refreshed,
 * since one answer can alter what other rows show.
 */
#include <algorithm>

#include "app/advanced/form_navigation.h"
#include "app/binding/refresh.h"
#include "app/dialogs/password_dialog.h"
#include "app/events/item_events.h"
#include "app/events/setup_commands.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/save/change_log.h"
#include "engine/boot/delete_option.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "platform/base/guards.h"

namespace {

// NotWritten means that the cache was not changed and the owner not asked. Refused means that the
// value was written but the owner rejected it.
enum class Change { NotWritten, Refused, Made };

// `value` is cut or filled up to the question's width.
Change ChangeValue(LayoutItem& item, ByteSpan value) {
  const CONTROL_INFO& control = *item.control;
  Buffer bytes = Buffer::Allocate(GetQuestionStorageWidth(control));
  if (!bytes) return Change::NotWritten;
  // The bytes are little-endian, so a 64-bit 0x0102 cut to a one-byte question keeps 0x02.
  std::copy_n(value.begin(), std::min(value.size(), bytes.size()), bytes.begin());
  // The snapshot has to precede the write, while the cache still holds the old value.
  SaveControlValueSnapshot(&control);
  if (EFI_ERROR(CacheWriteValue(control.VariableId, GetIfrVarOffset(control), bytes.size(), bytes.data()))) {
    return Change::NotWritten;
  }
  NoteUserChange(control);
  const bool accepted = AskQuestionOwner(control);
  LogUserChange(control, accepted);
  // The control shows what the user entered, which the owner may have refused or altered.
  item.node->Raise(PendingUpdate::Value);
  // RunSetupGui resets the platform at its end when this is set. A refused change does not set it.
  if (accepted && control.Has(kControlResetRequired)) gSettingsModified = true;
  return accepted ? Change::Made : Change::Refused;
}

void FollowReference(LayoutItem& item) {
  CONTROL_INFO& control = *item.control;
  const bool handled = HandleSpecialControl(control, item);
  if (control.TargetPageIndex == kNoPage) {
    // Repairing a device changes the text of its row.
    if (!handled) RefreshCurrentFormPage();
    return;
  }
  SaveControlValueSnapshot(&control);
  // A reference without an interactive owner opens at once, unless the special handling has
  // already dealt with it.
  if (!control.Has(kControlInteractive)) {
    if (!handled) OpenFormPage(control.TargetPageIndex);
    return;
  }
  OfferControlInPopupList(item);
  const uint32_t page_before = gCurrentPageIndex;
  const DriverPageOpening opening(control.Handle);
  NoteDriverAction(control);
  const bool accepted = AskQuestionOwner(control);
  // The callback can run a browser request that leaves the form. Opening the target then would
  // undo that move.
  if (gCurrentPageIndex != page_before) return;  // the owner asked to leave the form
  if (!accepted) return RefreshCurrentFormPage();
  OpenFormPage(control.TargetPageIndex);
  // The opening is adopted only when the target page really became current.
  if (gCurrentPageIndex == control.TargetPageIndex) opening.Adopt(gCurrentPageIndex);
}

void ChangeDateOrTime(LayoutItem& item, const ItemArgument& argument) {
  const CONTROL_INFO& control = *item.control;
  if (!argument.bytes.empty()) {
    SaveControlValueSnapshot(&control);
    if (EFI_ERROR(SetDateTimeValue(control, ValueData(argument.bytes).Time()))) return;
    NoteUserChange(control);
    // With none of the storage bits set, the value belongs to a variable and the owner is asked. A
    // value kept in the clock or the wakeup time skips that question.
    const bool is_stored = !(IfrOp(control.IfrOp).As<EFI_IFR_DATE_TIME>().Flags & EFI_QF_DATE_TIME_STORAGE);
    if (is_stored && !AskQuestionOwner(control)) item.node->Raise(PendingUpdate::Value);
  }
  RefreshAfterItemEvent();
}

void ChooseLanguage(LayoutItem& item, uint16_t index) {
  // The language variable takes the option's index, which replaces the option value that
  // ChangeValue wrote before.
  CacheWriteValueQuiet(VARIABLE_ID_LANGUAGE, 0, sizeof index, &index);
  if (!AdoptCachedLanguage()) return;
  gRefreshEverything = true;
  RefreshAfterItemEvent();
  RequestShowPage(&item);
}

void ChooseOption(LayoutItem& item, uint64_t index) {
  if (index >= item.options.options.size()) return;
  // The list hands over a position, not a value: if the option at position 2 has the value 7, then
  // 7 is stored.
  const uint64_t value = item.options.options[index].value;
  const Change change = ChangeValue(item, BytesOf(value));
  if (change == Change::NotWritten) return;
  const uint32_t variable = item.control->VariableId;
  const bool deletes = variable == VARIABLE_ID_DELETE_BOOT_OPTION || variable == VARIABLE_ID_DELETE_DRIVER_OPTION;
  if (change == Change::Made && variable == VARIABLE_ID_LANGUAGE) ChooseLanguage(item, static_cast<uint16_t>(index));
  // Position 0 deletes nothing. For the others the option's value, not its position, names the
  // boot or driver option to delete.
  if (change == Change::Made && deletes && index > 0) {
    (variable == VARIABLE_ID_DELETE_BOOT_OPTION ? DeleteBootOption : DeleteDriverOption)(static_cast<uint16_t>(value));
    // The list has lost an entry, so the form itself is refreshed.
    return RefreshCurrentFormPage();
  }
  RefreshAndShow(gCurrentFormPage);
}

void EnterValue(LayoutItem& item, const ItemArgument& argument) {
  if (!argument.text && !argument.number) return;
  const Change change = ChangeValue(item, argument.text ? ElementBytes(*argument.text) : BytesOf(*argument.number));
  if (change == Change::NotWritten) return;
  // The row's values are marked before the refresh, so that it loads them again in place of the
  // refused entry.
  if (change == Change::Refused) MarkRowValuesForReload(item.node->parent);
  const ScopedValue busy(gItemEventInProgress, true);
  RefreshAfterItemEvent();
}

}  // namespace

bool AskQuestionOwner(const CONTROL_INFO& control) {
  if (!control.Has(kControlInteractive)) return true;
  const EFI_STATUS status = CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
  // An owner that does not support the callback has no objection. EFI_NOT_FOUND counts as consent
  // too, except for a reference, which then does not open.
  return !EFI_ERROR(status) || status == EFI_UNSUPPORTED ||
         (status == EFI_NOT_FOUND && control.Type != ControlType::Ref);
}

void ActivateEngineItem(LayoutItem& item, const ItemArgument& argument) {
  // Items without a control or an owning handle have nothing to act on.
  if (item.kind == LayoutItemKind::None || !item.control || !item.control->Handle) return;
  switch (item.control->Type) {
    case ControlType::Ref:
      return FollowReference(item);
    case ControlType::Date:
    case ControlType::Time:
      return ChangeDateOrTime(item, argument);
    case ControlType::OneOf:
      // An activation without a number chooses the first option.
      return ChooseOption(item, argument.number.value_or(0));
    case ControlType::Checkbox:
      if (ChangeValue(item, BytesOf(argument.number.value_or(0))) != Change::NotWritten)
        RefreshAndShow(gCurrentFormPage);
      return;
    case ControlType::Password:
      if (item.kind != LayoutItemKind::Value) OpenPasswordDialog(item);
      return;
    case ControlType::Action:
      RouteActionConfig(*item.control);
      NoteDriverAction(*item.control);
      // The answer is not used: an action has no value to take back.
      AskQuestionOwner(*item.control);
      return RefreshAfterItemEvent();
    default:
      return EnterValue(item, argument);
  }
}
