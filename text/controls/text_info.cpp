#include "text/controls/text_info.h"

#include <algorithm>

#include "engine/forms/ifr_op.h"
#include "engine/hii/hii_strings.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/screen_layout.h"

namespace {

// The driver may have rewritten them. False when one is missing.
bool FetchTexts(TextInfo& info) {
  const IfrOp op = info.control.IfrOp;
  const auto statement = op.Code() == EFI_IFR_TEXT_OP ? op.As<EFI_IFR_TEXT>() : EFI_IFR_TEXT();
  const auto prompt = HiiGetStringByLang(info.control.Handle, statement.Statement.Prompt);
  // A statement need not have a second text.
  const auto second = statement.TextTwo ? HiiGetStringByLang(info.control.Handle, statement.TextTwo) : u"";
  info.SetTexts(prompt, second);
  return prompt && second;
}

EFI_STATUS TextInfoInitialize(TextInfo& info, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = info.TextPageControl::Initialize(record); EFI_ERROR(status)) return status;
  info.background = info.colors.Background;
  info.foreground = EFI_DARKGRAY;
  FetchTexts(info);
  return EFI_SUCCESS;
}

EFI_STATUS TextInfoDraw(TextInfo& info) {
  const Appearance appearance(info.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  if (!FetchTexts(info)) return EFI_OUT_OF_RESOURCES;
  const uint8_t attribute = info.background | appearance.Ink(info.foreground);
  info.DrawPrompt(info.prompt_text, attribute);
  info.DrawText(info.ValueColumn(), Minus(info.width + info.column, info.label_column + 2), info.second_text,
                attribute);
  return appearance.DrawResult();
}

EFI_STATUS TextInfoHandleAction(TextInfo& info, TextActionReader& reader) {
  return reader.IsTick() && info.CountRefreshTick() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TextInfoGetControlHeight(TextInfo& info, const TextFrameColumns* frame, size_t& height) {
  FetchTexts(info);
  // As wide as it is drawn: one column more would lose the last word of a text that fills its row.
  const size_t room = Minus(gScreenLayout.ControlWidth(frame->width) + frame->left + gScreenLayout.control_indent,
                            info.label_column + 2);
  height = std::max(WrappedRows(info.second_text, room), info.PromptRows(info.prompt_text, *frame));
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextInfo> TextInfoMethods = {
    .Initialize = TextInfoInitialize,
    .Draw = TextInfoDraw,
    .HandleAction = TextInfoHandleAction,
    .GetControlHeight = TextInfoGetControlHeight,
};

void TextInfo::SetTexts(std::optional<std::u16string> prompt, std::optional<std::u16string> second) {
  if (prompt) prompt_text = std::move(*prompt);
  if (second) second_text = std::move(*second);
}
