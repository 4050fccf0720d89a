#include "text/controls/text_string.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/message_templates.h"
#include "engine/settings/variable_cache.h"
#include "platform/base/strings.h"
#include "text/dialogs/entry_popup.h"
#include "text/screen/text_metrics.h"

namespace {

EFI_STATUS TextStringDraw(TextString& question) {
  const Appearance appearance(question.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  const std::u16string text = question.StoredText();
  const uint8_t plain = question.background | appearance.Ink(question.PromptInk());
  const uint8_t marked = question.focused ? question.FocusedAttribute() : plain;
  // Without a text, the prompt has to show the focus.
  question.DrawPrompt(question.Prompt().value_or(u""), text.empty() ? marked : plain);
  const size_t room = Minus(question.width, question.label_column);
  question.DrawText(question.ValueColumn(), room, question.height > 1 ? text : Ellipsize(text, room), marked);
  return appearance.DrawResult();
}

// False after Esc. The text is zero-filled to the question's width.
SecretText TextStringEdit(const TextString& question) {
  TextEntryPopup popup;
  if (EFI_ERROR(popup.Initialize(question.control))) return {};
  TextEntryPopupSetText(popup, question.StoredText());
  TextEntryPopupSetPasswordMode(popup, false);
  return RunTextEntryPopup(popup) ? std::move(popup.text) : SecretText();
}

EFI_STATUS TextStringHandleAction(TextString& question, TextActionReader& reader) {
  if (reader.IsTick()) return question.RefreshOnTick();
  if (question.IsReadOnly() || !question.IsChosenBy(reader)) return EFI_UNSUPPORTED;
  SecretText text = TextStringEdit(question);
  if (!text) return EFI_SUCCESS;
  if (text.View().size() < GetIfrMinimum(question.control.IfrOp)) {
    ShowTemplateMessageBox(Messages::kInvalidInputRange, kBoxOk);
    return EFI_ABORTED;
  }
  const bool refused = EFI_ERROR(question.Commit(ElementBytes(text.Padded())));
  return refused && question.FindAgain() ? EFI_ABORTED : EFI_SUCCESS;
}

EFI_STATUS TextStringGetControlHeight(TextString& question, const TextFrameColumns* frame, size_t& height) {
  height = std::max(question.ValueRows(question.StoredText(), *frame),
                    question.PromptRows(question.Prompt().value_or(u""), *frame));
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextString> TextStringMethods = {
    .Draw = TextStringDraw,
    .HandleAction = TextStringHandleAction,
    .SetFocus = TextFocusableSetFocus,
    .GetControlHeight = TextStringGetControlHeight,
};

std::u16string TextString::StoredText() const {
  std::vector<uint8_t> stored(GetIfrQuestionWidth(control.IfrOp));
  CacheReadValue(control.VariableId, GetIfrVarOffset(control), stored.size(), stored.data());
  return Ucs2FieldText(stored);
}
