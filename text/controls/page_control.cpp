#include "text/controls/page_control.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/forms/question_value.h"
#include "engine/hii/hii_strings.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/screen_layout.h"
#include "text/screen/text_metrics.h"

EFI_STATUS TextPageControl::Initialize(const CONTROL_INFO& record) {
  if (const EFI_STATUS status = TextControl::Initialize(record); EFI_ERROR(status)) return status;
  if (!control.Help) control.Help = GetIfrHelpToken(record.IfrOp);
  colors = GetTextColors();
  foreground = colors.ItemForeground;
  background = colors.ItemBackground;
  label_column = gScreenLayout.label_column;
  refresh_countdown = record.RefreshPeriod();
  return EFI_SUCCESS;
}

std::optional<std::u16string> TextPageControl::Prompt() const {
  return HiiGetStringByLang(control.Handle, IfrOp(control.IfrOp).As<EFI_IFR_STATEMENT>().Prompt);
}

void TextPageControl::DrawText(size_t left, size_t room, std::u16string_view text, uint8_t attribute) const {
  if (height > 1) {
    DrawWrappedString(left, row, room, height, text, attribute);
  } else {
    DrawString(left, row, CutToWidth(text, room), attribute);
  }
  MarkScreenRowsDirty(row, row + Minus(height, 1));
}

void TextPageControl::DrawPrompt(std::u16string_view prompt, uint8_t attribute) const {
  DrawText(column, Minus(label_column, column), prompt, attribute);
}

size_t TextPageControl::PromptRows(std::u16string_view prompt, const TextFrameColumns& frame) const {
  return WrappedRows(prompt, Minus(label_column, frame.left + gScreenLayout.prompt_margin));
}

size_t TextPageControl::ValueRows(std::u16string_view value, const TextFrameColumns& frame) const {
  return WrappedRows(value, Minus(gScreenLayout.ControlWidth(frame.width), label_column));
}

bool TextPageControl::IsClickInside(const TextActionReader& reader) const {
  return reader.IsClick() && Contains(reader.action.pointer);
}

KEY_ACTION TextPageControl::OwnAction(const TextActionReader& reader) const {
  return reader.IsKey() || IsChosenBy(reader) ? reader.MappedAction() : KEY_ACTION_NONE;
}

bool TextPageControl::CountRefreshTick() {
  if (refresh_countdown == 0 || --refresh_countdown != 0) return false;
  refresh_countdown = control.RefreshPeriod();
  return true;
}

EFI_STATUS TextPageControl::RefreshOnTick() {
  if (editing || (gTextApplication && gTextApplication->HasPendingEdit())) return EFI_UNSUPPORTED;
  return CountRefreshTick() ? RefreshQuestionValue(control) : EFI_UNSUPPORTED;
}

void TextPageControl::ReportValue(ByteSpan value) {
  Report({.kind = TextReport::Kind::Value,
          .variable_id = control.VariableId,
          .offset = GetIfrVarOffset(control),
          .width = static_cast<uint32_t>(value.size()),
          .value = value.data()});
}

EFI_STATUS TextPageControl::Commit(ByteSpan value) {
  SaveControlValueSnapshot(&control);
  ReportValue(value);
  if (!control.Has(kControlInteractive)) return EFI_SUCCESS;
  return CallFormCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGING);
}

EFI_STATUS TextPageControl::CommitNumber(uint64_t value) {
  return Commit(BytesOf(value).first(std::min<size_t>(GetIfrQuestionWidth(control.IfrOp), sizeof(value))));
}

TextControl* TextPageControl::FindAgain() {
  return gTextApplication ? gTextApplication->FindPageControl(control.Type, control.Handle, control.QuestionId)
                          : nullptr;
}

size_t WrappedRows(std::u16string_view text, size_t width) {
  return std::max<size_t>(StrWordWrap(text, width).size(), 1);
}

std::u16string Abbreviate(std::u16string_view text, size_t limit, size_t kept) {
  return TextColumns(text) > limit ? std::u16string(CutToWidth(text, kept)) + u"..." : std::u16string(text);
}
