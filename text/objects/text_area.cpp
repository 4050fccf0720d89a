#include "text/objects/text_area.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/hii/hii_strings.h"
#include "text/objects/action_reader.h"
#include "text/objects/text_colors.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/screen_layout.h"
#include "text/screen/text_metrics.h"

namespace {

std::optional<std::u16string> TextOf(const TextArea& area) {
  return HiiGetStringByLang(area.control.Handle, GetIfrTitleToken(area.control.IfrOp));
}

void Blank(const TextArea& area, size_t column, size_t width) {
  const std::u16string blanks(width, u' ');
  for (size_t i = 0; i < area.height; ++i) DrawString(column, area.row + i, blanks, area.Attribute());
}

EFI_STATUS TextAreaInitialize(TextArea& area, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = area.TextControl::Initialize(record); EFI_ERROR(status)) return status;
  area.background = GetTextColors().Background;
  area.foreground = EFI_BLACK;
  area.justification = Justification::Left;
  area.scroll_offset = 0;
  area.refresh_countdown = record.RefreshPeriod();
  return EFI_SUCCESS;
}

EFI_STATUS TextAreaDraw(TextArea& area) {
  const ControlCondition condition = CheckControlCondition(area.control);
  if (condition != ControlCondition::None && condition != ControlCondition::GrayedOut) return EFI_UNSUPPORTED;
  if (condition == ControlCondition::GrayedOut) area.foreground = EFI_DARKGRAY;
  const std::vector<std::u16string> lines = StrWordWrap(TextOf(area).value_or(u""), area.width);
  if (lines.empty()) return EFI_OUT_OF_RESOURCES;

  // Outside the help panel the owner has sized the area to its text.
  const bool in_help = area.frame_kind == TextFrameKind::Help;
  const bool scrolls = in_help && lines.size() > area.height;
  area.scroll_offset = scrolls ? std::min(area.scroll_offset, lines.size() - area.height) : 0;
  area.lines_shown = scrolls ? area.height : lines.size();
  Blank(area, area.column, area.width);
  for (size_t i = 0; i < area.lines_shown; ++i) {
    DrawStringAligned(area.column, area.column + area.width, area.row + i, area.justification,
                      lines[area.scroll_offset + i], area.Attribute());
  }
  // Scroll marks may be left beside the panel.
  if (in_help && !scrolls) Blank(area, area.column + area.width, 1);
  MarkScreenRowsDirty(area.row, area.row + Minus(area.height, 1));
  if (scrolls) FlushScreenLines();
  return EFI_SUCCESS;
}

EFI_STATUS TextAreaHandleAction(TextArea& area, TextActionReader& reader) {
  if (reader.IsTick() && area.refresh_countdown && --area.refresh_countdown == 0) {
    area.refresh_countdown = area.control.RefreshPeriod();
    return EFI_SUCCESS;
  }
  const KEY_ACTION action =
      reader.IsKey() && area.frame_kind == TextFrameKind::Help ? reader.MappedAction() : KEY_ACTION_NONE;
  if (action == KEY_ACTION_HELP_UP || action == KEY_ACTION_HELP_DOWN) {
    area.scroll_offset = action == KEY_ACTION_HELP_UP ? Minus(area.scroll_offset, 1) : area.scroll_offset + 1;
    area.Draw();
  }
  // The scroll keys are letters, which the area's owner may want too.
  return EFI_UNSUPPORTED;
}

EFI_STATUS TextAreaGetControlHeight(TextArea& area, const TextFrameColumns* frame, size_t& height) {
  if (frame) area.width = gScreenLayout.ControlWidth(frame->width);
  const auto text = TextOf(area);
  if (!text) return EFI_OUT_OF_RESOURCES;
  height = StrWordWrap(*text, area.width).size();
  return EFI_SUCCESS;
}

}  // namespace

TextControlTable<TextArea> TextAreaMethods = {
    .Initialize = TextAreaInitialize,
    .Draw = TextAreaDraw,
    .HandleAction = TextAreaHandleAction,
    .SetCallback = TextMethodUnsupported,
    .GetControlHeight = TextAreaGetControlHeight,
};

EFI_STATUS TextAreaSetJustification(TextArea& area, uint8_t justification) {
  if (Justification(justification) > Justification::Right) return EFI_INVALID_PARAMETER;
  area.justification = Justification(justification);
  return EFI_SUCCESS;
}
