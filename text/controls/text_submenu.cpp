#include "text/controls/text_submenu.h"

#include "engine/boot/special_controls.h"
#include "engine/forms/callbacks.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/screen_layout.h"

namespace {

// It hangs in the indent, left of the control.
constexpr std::u16string_view kMarker = u"► ";

EFI_STATUS TextSubmenuDraw(TextSubmenu& submenu) {
  const Appearance appearance(submenu.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  const auto prompt = submenu.Prompt();
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  const TextColors& colors = submenu.colors;
  const uint8_t attribute = submenu.focused
                                ? colors.FocusedBackground | colors.FocusedPrompt
                                : colors.ItemBackground | appearance.Ink(submenu.height > 1 ? colors.Prompt : EFI_BLUE);
  DrawString(Minus(submenu.column, kMarker.size()), submenu.row, kMarker, attribute);
  const std::u16string text =
      submenu.height > 1 ? *prompt : Abbreviate(*prompt, submenu.width, Minus(submenu.width, 4));
  submenu.DrawText(submenu.column, submenu.width, text, attribute);
  return appearance.DrawResult();
}

void JumpTo(TextSubmenu& submenu, uint16_t page) { submenu.Report({TextReport::Kind::PageJump, page}); }

// False when the driver refused, or took the reference off its page.
bool AskDriver(TextSubmenu& submenu) {
  const CONTROL_INFO& control = submenu.control;
  const EFI_STATUS answer = CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
  if (answer == EFI_SUCCESS || answer == EFI_UNSUPPORTED) return submenu.FindAgain() != nullptr;
  JumpTo(submenu, control.PageIndex);
  return false;
}

EFI_STATUS TextSubmenuHandleAction(TextSubmenu& submenu, TextActionReader& reader) {
  if (reader.IsTick()) return submenu.CountRefreshTick() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (!submenu.focused || !submenu.IsChosenBy(reader)) return EFI_UNSUPPORTED;
  SaveControlValueSnapshot(nullptr);
  JumpTo(submenu, submenu.control.TargetPageIndex);
  if (!submenu.control.Has(kControlInteractive) || AskDriver(submenu)) ProcessSpecialControl(&submenu.control);
  return EFI_SUCCESS;
}

EFI_STATUS TextSubmenuGetControlHeight(TextSubmenu& submenu, const TextFrameColumns* frame, size_t& height) {
  const auto prompt = submenu.Prompt();
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  height = WrappedRows(*prompt, gScreenLayout.ControlWidth(frame->width));
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextSubmenu> TextSubmenuMethods = {
    .Draw = TextSubmenuDraw,
    .HandleAction = TextSubmenuHandleAction,
    .SetFocus = TextFocusableSetFocus,
    .GetControlHeight = TextSubmenuGetControlHeight,
};
