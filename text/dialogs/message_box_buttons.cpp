// The bottom of a message box: its buttons, or its progress bar.
#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "platform/base/format.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"
#include "text/dialogs/message_box.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kWidestLabel = 10;
constexpr uint64_t kComplete = 100;

size_t SeparatorRow(const TextMessageBox& box) { return box.row + box.height - 3; }
size_t ButtonRow(const TextMessageBox& box) { return box.row + box.height - 2; }

std::u16string_view FitButtonLabel(std::u16string_view label) { return CutToWidth(label, kWidestLabel); }

void DrawButton(const TextMessageBox& box, size_t offset, std::u16string_view label, bool selected) {
  DrawString(box.column + offset, ButtonRow(box), label, selected ? kWhiteOnBlack : box.Attribute());
}

void DrawButtonPair(const TextMessageBox& box, EFI_STRING_ID first, EFI_STRING_ID second) {
  const size_t third = box.width / 3;
  DrawButton(box, Minus(third, 2), FitButtonLabel(HiiText(first)), box.selected == 0);
  DrawButton(box, Minus(2 * third, 2), FitButtonLabel(HiiText(second)), box.selected == 1);
}

void DrawChoices(const TextMessageBox& box) {
  for (size_t i = 0; i < box.choices.size(); ++i) {
    const size_t slot = box.width / box.choices.size();
    const auto text = HiiGetStringByLang(box.control.Handle, box.choices[i]);
    if (!text) return;
    const std::u16string_view label = CutToWidth(*text, slot);
    DrawButton(box, i * slot + Minus(slot, TextColumns(label)) / 2, label, box.selected == i);
  }
}

// The bar grows in equal steps, so it uses as many of its cells as divide a hundred, or nearly so.
size_t FilledCells(size_t room, size_t percentage) {
  if (percentage == kComplete || room == 0) return room;
  size_t cells = std::min(room, kComplete);
  while (kComplete % cells && (kComplete - 1) % cells && (kComplete - 2) % cells) --cells;
  const size_t step = kComplete / cells;
  return std::min((percentage + step - 1) / step, room);
}

void DrawCentred(const TextMessageBox& box, size_t row, std::u16string_view text) {
  DrawString(box.column + Minus(box.width / 2, TextColumns(text) / 2), row, text, box.Attribute());
}

void DrawProgressBar(const TextMessageBox& box) {
  const size_t percentage = std::min(box.percentage, kComplete);
  const size_t room = Minus(box.width, 2);
  DrawString(box.column + 1, ButtonRow(box), std::u16string(FilledCells(room, percentage), kFullBlock),
             box.background | EFI_CYAN);
  DrawCentred(box, SeparatorRow(box), Format(u"%u%%", percentage));
  if (box.footer) DrawCentred(box, box.row + box.height - 1, Ellipsize(*box.footer, room));
}

}  // namespace

void DrawMessageBoxButtons(const TextMessageBox& box) {
  if (box.Buttons() == kBoxNoButtons) return;
  DrawSeparator(box.column, SeparatorRow(box), box.width);
  switch (box.Buttons()) {
    case kBoxOkCancel:
      return DrawButtonPair(box, Str::Ok, Str::Cancel);
    case kBoxYesNo:
      return DrawButtonPair(box, Str::Yes, Str::No);
    case kBoxChoices:
      return DrawChoices(box);
    case kBoxProgress:
      return DrawProgressBar(box);
    default:
      return DrawButton(box, box.width / 2, HiiText(Str::Ok), true);
  }
}
