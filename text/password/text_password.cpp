#include "text/password/text_password.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/control_edit.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "engine/hii/hii_strings.h"
#include "engine/hook_invokers.h"
#include "engine/message_templates.h"
#include "engine/security/drive_security.h"
#include "engine/security/passwords.h"
#include "engine/settings/variable_cache.h"
#include "engine/text_strings.h"
#include "text/dialogs/entry_popup.h"
#include "text/objects/action_reader.h"
#include "text/objects/text_colors.h"
#include "text/screen/drawing.h"
#include "text/screen/text_metrics.h"

namespace {

bool IsDrivePassword(const CONTROL_INFO& control) { return control.VariableId == VARIABLE_ID_HDD_SECURITY; }
bool IgnoresCase(const CONTROL_INFO& control) {
  return control.VariableId == VARIABLE_ID_ZEPLVX_SETUP || IsDrivePassword(control);
}

std::optional<std::u16string> PromptOf(const TextPassword& question) {
  return HiiGetStringByLang(question.control.Handle, GetIfrPromptToken(question.control.IfrOp));
}

// False after Esc.
SecretText PromptPasswordText(const CONTROL_INFO& control, EFI_STRING_ID title) {
  CONTROL_INFO record = control;
  if (!SetControlPrompt(record, title)) return {};
  record.Handle = kOwnHiiHandle;
  TextEntryPopup popup;
  TextEntryPopupSetPasswordMode(popup, true);
  if (EFI_ERROR(popup.Initialize(record)) || !RunTextEntryPopup(popup)) return {};
  if (IgnoresCase(control)) StrToUpper(popup.text.Padded());
  return std::move(popup.text);
}

SecretText Refuse(const MessageTemplate& reason) {
  ShowTemplateMessageBox(reason, kBoxOk);
  return {};
}

bool HasPassword(const CONTROL_INFO& control) {
  return IsDrivePassword(control) ? !EFI_ERROR(RequestHddPasswordChange(control, {}, false))
                                  : IsPasswordControlSet(control);
}

bool KnowsCurrentPassword(const CONTROL_INFO& control) {
  const SecretText typed = PromptPasswordText(control, Str::EnterCurrentPassword);
  if (!typed) return false;
  const bool right = IsDrivePassword(control) ? !EFI_ERROR(RequestHddPasswordChange(control, typed.View(), true))
                                              : CheckOldPassword(control, typed.View());
  if (!right) Refuse(Messages::kInvalidPassword);
  return right;
}

SecretText Confirm(const CONTROL_INFO& control, SecretText text) {
  const size_t length = text.View().size();
  if (length && length < GetIfrMinimum(control.IfrOp)) return Refuse(Messages::kInvalidInputRange);
  const SecretText again = PromptPasswordText(control, Str::ConfirmNewPassword);
  if (!again) return {};
  return again.View() == text.View() ? std::move(text) : Refuse(Messages::kInvalidPassword);
}

// False when nothing is to change; an empty text clears the password.
SecretText AskForNewPassword(const CONTROL_INFO& control, bool has_password) {
  while (SecretText text = PromptPasswordText(control, Str::CreateNewPassword)) {
    if (!text.View().empty() || IsDrivePassword(control)) return Confirm(control, std::move(text));
    if (!has_password) return Refuse(Messages::kInvalidPassword);
    if (ShowTemplateMessageBox(Messages::kClearOldPassword, kBoxYesNo) == kChoiceYes) return text;
  }
  return {};
}

void ReportPassword(TextPassword& question) {
  if (!question.callback) return;
  SaveStringValueSnapshot(question.control, question.text.View());
  SaveControlValueSnapshot(&question.control);
  question.Report({.kind = TextReport::Kind::Password,
                   .variable_id = question.control.VariableId,
                   .offset = GetIfrVarOffset(question.control),
                   .width = static_cast<uint32_t>(question.text.Padded().size_bytes()),
                   .value = question.text.Padded().data()});
  UpdateHddSecurityVar();
}

// Returns the question's control as it is afterwards, or null when the driver took it off the page.
TextControl* TellOwningDriver(TextPassword& question) {
  const CONTROL_INFO control = question.control;
  if (!control.Has(kControlInteractive)) return &question;
  CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
  return gTextApplication ? gTextApplication->FindPageControl(ControlType::Password, control.Handle, control.QuestionId)
                          : nullptr;
}

EFI_STATUS TextPasswordInitialize(TextPassword& question, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = question.TextControl::Initialize(record); EFI_ERROR(status)) return status;
  const TextColors colors = GetTextColors();
  question.focused_background = colors.FocusedBackground;
  question.focused_foreground = colors.FocusedForeground;
  question.background = colors.ItemBackground;
  question.foreground = colors.ItemForeground;
  question.control.Help = GetIfrHelpToken(record.IfrOp);
  return EFI_SUCCESS;
}

EFI_STATUS TextPasswordDraw(TextPassword& question) {
  const ControlCondition condition = CheckControlCondition(question.control);
  const bool greyed = condition == ControlCondition::GrayedOut;
  if (condition != ControlCondition::None && !greyed) return EFI_UNSUPPORTED;
  const auto prompt = PromptOf(question);
  if (!prompt) return EFI_OUT_OF_RESOURCES;
  const uint8_t unfocused = question.background | (greyed ? EFI_DARKGRAY : question.foreground);
  const uint8_t attribute = question.focused ? question.focused_background | question.focused_foreground : unfocused;
  if (question.height > 1) {
    DrawWrappedString(question.column, question.row, question.width, question.height, *prompt, attribute);
  } else {
    DrawString(question.column, question.row, CutToWidth(*prompt, question.width), attribute);
  }
  MarkScreenRowsDirty(question.row, question.row + Minus(question.height, 1));
  return greyed ? kDrawnGreyed : EFI_SUCCESS;
}

EFI_STATUS TextPasswordHandleAction(TextPassword& question, TextActionReader& reader) {
  if (question.control.Has(kControlReadOnly) || !question.IsChosenBy(reader)) return EFI_UNSUPPORTED;
  return EditPasswordQuestion(question);
}

EFI_STATUS TextPasswordGetControlHeight(TextPassword& question, const TextFrameColumns* frame, size_t& height) {
  const size_t width = frame ? Minus(frame->width, 2) : question.width;
  height = std::max<size_t>(StrWordWrap(PromptOf(question).value_or(u""), width).size(), 1);
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextPassword> TextPasswordMethods = {
    .Initialize = TextPasswordInitialize,
    .Draw = TextPasswordDraw,
    .HandleAction = TextPasswordHandleAction,
    .SetFocus = TextFocusableSetFocus,
    .GetControlHeight = TextPasswordGetControlHeight,
};

EFI_STATUS EditPasswordQuestion(TextPassword& question) {
  const bool has_password = HasPassword(question.control);
  if (has_password && !KnowsCurrentPassword(question.control)) return EFI_SUCCESS;
  SecretText text = AskForNewPassword(question.control, has_password);
  if (!text) return EFI_SUCCESS;
  question.text = std::move(text);
  ReportPassword(question);
  if (TextControl* control = TellOwningDriver(question)) control->editing = false;
  return EFI_SUCCESS;
}

bool CheckOldPassword(const CONTROL_INFO& control, std::u16string_view text) {
  const size_t length = GetIfrMaximum(control.IfrOp);
  SecretText stored(length), typed(length, text);
  if (!stored || !typed) return false;
  const size_t size = stored.Padded().size_bytes();
  if (EFI_ERROR(CacheReadValue(control.VariableId, GetIfrVarOffset(control), size, stored.Padded().data())))
    return false;
  if (IgnoresCase(control)) StrToUpper(typed.Padded());
  if (IsEncodedPasswordControl(control)) HookEncodePassword(typed.Padded().data(), size);
  return std::equal(typed.Padded().begin(), typed.Padded().end(), stored.Padded().begin());
}
