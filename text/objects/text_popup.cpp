#include "text/objects/text_popup.h"

#include <algorithm>

#include "engine/forms/ifr_op.h"
#include "engine/text_strings.h"
#include "text/objects/text_colors.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kMarginOfOversizedPopup = 10;
constexpr size_t kTitleBoxRows = 2;

size_t RowsAbove(const TextPopup& popup) { return popup.titled_layout && popup.title ? kTitleBoxRows : 0; }

void Centre(TextPopup& popup) {
  if (popup.width > gScreenColumns) popup.width = Minus(gScreenColumns, kMarginOfOversizedPopup);
  popup.column = (gScreenColumns - popup.width) / 2;
  popup.row = std::max(Minus(gScreenRows, popup.height) / 2, RowsAbove(popup));
}

void DrawPlain(const TextPopup& popup) {
  DrawShadowBox(popup.column, popup.row, popup.width, popup.height, popup.Attribute(), popup.framed, true);
  if (popup.title) TextPopupDrawLine(popup, *popup.title, popup.row);
  MarkScreenRowsDirty(popup.row, popup.row + popup.height);
}

void DrawTitled(const TextPopup& popup) {
  const auto lines = popup.message ? MeasureTextLines(*popup.message) : std::vector<std::u16string_view>();
  const size_t top = popup.row - RowsAbove(popup);
  const size_t rows_below = popup.message ? lines.size() + 1 : 0;
  const size_t height = RowsAbove(popup) + popup.height + rows_below;
  DrawFillRect(popup.column, top, popup.width, height, popup.Attribute());
  if (popup.title) DrawBoxFrame(popup.column, top, popup.width, kTitleBoxRows + 1);
  if (popup.message) DrawBoxFrame(popup.column, popup.row + popup.height - 1, popup.width, rows_below + 1);
  DrawBoxFrame(popup.column, top, popup.width, height);
  if (popup.title) TextPopupDrawLine(popup, *popup.title, popup.row - 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    TextPopupDrawLine(popup, Ellipsize(lines[i], Minus(popup.width, 2)), popup.row + popup.height + i);
  }
  MarkScreenRowsDirty(top, top + height - 1);
}

EFI_STATUS TextPopupDraw(TextPopup& popup) {
  Centre(popup);
  popup.titled_layout ? DrawTitled(popup) : DrawPlain(popup);
  return popup.TextControl::Draw();
}

}  // namespace

TextControlTable<TextPopup> TextPopupMethods = {
    .Draw = TextPopupDraw,
    .SetFocus = TextMethodSuccess,
};

void TextPopup::UsePopupColors() {
  const TextColors colors = GetTextColors();
  foreground = colors.PopupForeground;
  background = colors.PopupBackground;
}

void TextPopupDrawLine(const TextPopup& popup, std::u16string_view text, size_t row) {
  const uint8_t opcode = IfrOp(popup.control.IfrOp).Code();
  const bool colorless =
      popup.control.Type == ControlType::OneOf || opcode == EFI_IFR_STRING_OP || opcode == EFI_IFR_REF_OP;
  std::u16string line = colorless ? StrStripColorCodes(text) : std::u16string(text);
  if (opcode == EFI_IFR_PASSWORD_OP || opcode == EFI_IFR_STRING_OP) {
    const size_t lines = popup.width ? (line.size() + popup.width - 1) / popup.width : 0;
    return DrawWrappedString(popup.column + 2, row, Minus(popup.width, 3), lines, line, kKeepAttribute);
  }
  if (TextColumns(line) > popup.width) line = Ellipsize(line, Minus(popup.width, 4));
  DrawStringAligned(0, gScreenColumns, row, Justification::Centre, u' ' + line + u' ', kKeepAttribute);
}

std::vector<std::u16string_view> MeasureTextLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  do {
    std::u16string_view line = text.substr(0, text.find(u'\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    lines.push_back(TakeLine(line));
  } while (!text.empty());
  return lines;
}
