#include "text/controls/text_label.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/page_defaults.h"
#include "engine/settings/save.h"
#include "text/screen/screen_buffer.h"

namespace {

// An action under a condition that tests for this value asks to be called at each refresh.
constexpr uint16_t kCalledOnRefresh = 11;
constexpr uint16_t kNoDefaultStore = 0xFFFF;

EFI_STATUS TextLabelDraw(TextLabel& label) {
  const Appearance appearance(label.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  label.DrawText(label.column, label.width, label.Prompt().value_or(u" "),
                 label.focused ? label.FocusedAttribute() : label.background | appearance.Ink(label.foreground));
  return appearance.DrawResult();
}

EFI_STATUS TextLabelHandleAction(TextLabel& label, TextActionReader& reader) {
  if (!reader.IsKey() || !label.IsChosenBy(reader)) return EFI_UNSUPPORTED;
  label.Report({TextReport::Kind::Choice});
  return EFI_SUCCESS;
}

EFI_STATUS TextLabelGetControlHeight(TextLabel& label, const TextFrameColumns* frame, size_t& height) {
  height = WrappedRows(label.Prompt().value_or(u""), Minus(frame->width, 2));
  return EFI_SUCCESS;
}

EFI_STATUS RefreshAction(TextActionItem& item) {
  if (!item.CountRefreshTick()) return EFI_UNSUPPORTED;
  const CONTROL_INFO& control = item.control;
  const bool called =
      control.Has(kControlInteractive) && GetSuppressIfValue(control.Condition, control.IfrOp) == kCalledOnRefresh;
  return called ? CallActionRefreshCallback(control, control.QuestionId) : EFI_SUCCESS;
}

EFI_STATUS TextActionItemHandleAction(TextActionItem& item, TextActionReader& reader) {
  if (reader.IsTick()) return RefreshAction(item);
  if (!item.IsChosenBy(reader)) return EFI_UNSUPPORTED;
  const CONTROL_INFO& control = item.control;
  if (control.Has(kControlResetRequired)) gSettingsModified = true;
  RouteActionConfig(control);
  if (control.Has(kControlInteractive)) {
    SaveControlValueSnapshot(nullptr);
    CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TextResetButtonHandleAction(TextResetButton& button, TextActionReader& reader) {
  const IfrOp op = button.control.IfrOp;
  if (!button.IsChosenBy(reader) || op.Code() != EFI_IFR_RESET_BUTTON_OP) return EFI_UNSUPPORTED;
  const uint16_t store = op.As<EFI_IFR_RESET_BUTTON>().DefaultId;
  return store == kNoDefaultStore ? EFI_UNSUPPORTED : LoadPageDefaults(button.control, store);
}

}  // namespace

TextControlTable<TextLabel> TextLabelMethods = {
    .Draw = TextLabelDraw,
    .HandleAction = TextLabelHandleAction,
    .SetFocus = TextFocusableSetFocus,
    .GetControlHeight = TextLabelGetControlHeight,
};
TextControlTable<TextActionItem> TextActionItemMethods = {.HandleAction = TextActionItemHandleAction};
TextControlTable<TextResetButton> TextResetButtonMethods = {.HandleAction = TextResetButtonHandleAction};
