// Once the graphical setup has run, the text controls for dates and numbers leave drawing and storing to it.
#include "app/save/save_changes.h"
#include "text/controls/text_date.h"
#include "text/controls/text_numeric.h"
#include "text/controls/text_time.h"

namespace {

// A select click counts anywhere on the control's row.
KEY_ACTION ActionOnRow(const TextControl& control, const TextActionReader& reader) {
  const KEY_ACTION action = reader.MappedAction();
  return reader.IsKey() || (action == KEY_ACTION_SELECT && reader.action.pointer.Row == control.row) ? action
                                                                                                     : KEY_ACTION_NONE;
}

EFI_STATUS GuiDateHandleAction(TextDate& date, TextActionReader& reader) {
  return date.Dispatch(reader, ActionOnRow(date, reader), TextDate::Digits::StayPending);
}

EFI_STATUS GuiTimeHandleAction(TextTime& time, TextActionReader& reader) {
  return time.Dispatch(reader, ActionOnRow(time, reader), TextTime::Digits::AreCommitted);
}

EFI_STATUS GuiNumericHandleAction(TextNumeric& numeric, TextActionReader& reader) {
  return reader.IsTick() ? numeric.RefreshOnTick() : EFI_UNSUPPORTED;
}

}  // namespace

void InstallGuiEditOverrides() {
  TextDateMethods.Draw = TextMethodUnsupported;
  TextDateMethods.HandleAction = GuiDateHandleAction;
  TextTimeMethods.HandleAction = GuiTimeHandleAction;
  TextNumericMethods.Draw = TextMethodUnsupported;
  TextNumericMethods.HandleAction = GuiNumericHandleAction;
}
