// The small blue box in which a password is typed at power-on, for setup and for a drive alike.
#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/hooks.h"
#include "engine/power_on/service.h"
#include "engine/power_on/video.h"
#include "platform/base/pool.h"
#include "text/objects/key_input.h"
#include "text/screen/console.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr uint8_t kBoxAttribute = EFI_WHITE | EFI_BACKGROUND_BLUE;
constexpr uint8_t kFieldAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
constexpr size_t kFieldMargins = 4;
constexpr size_t kTitleMargins = 6;
// With a title of one line.
constexpr size_t kBoxHeight = 5;

bool IsOverridden() { return !EFI_ERROR(ExchangeEngineData()); }

void PrepareConsole() {
  SwitchConsoleToText();
  const auto size = GetConsoleSize();
  if (!size) UseFallbackScreenSize();
  if (size && (size->columns != gScreenColumns || size->rows != gScreenRows)) SetTextModeForScreen();
  ClearGraphicsScreen();
  FlushScreenLines();
}

void ShowLine(size_t column, size_t row, size_t width, std::u16string_view text, uint8_t attribute) {
  DrawFillRect(column, row, width, 1, attribute);
  DrawString(column, row, text, kKeepAttribute);
  MarkScreenRowsDirty(row, row);
  FlushScreenLines();
}

}  // namespace

void DrawPasswordBox(EFI_STRING_ID title, size_t width, size_t* column, size_t* row) {
  if (IsOverridden()) return gOverrideProtocol->DrawPasswordBox(title, width, column, row);
  PrepareConsole();
  const std::u16string text = HiiText(title);
  const size_t wanted = std::max(width + kFieldMargins, TextColumns(text) + kTitleMargins);
  const size_t box_width = std::clamp<size_t>(Minus(gScreenColumns, 2), 1, wanted);
  const size_t title_rows = (wanted + box_width - 1) / box_width;
  const size_t height = kBoxHeight - 1 + title_rows;
  const size_t left = Minus(gScreenColumns, box_width + 2) / 2;
  const size_t top = Minus(gScreenRows, kBoxHeight) / 2;
  DrawShadowBox(left, top, box_width, height, kBoxAttribute, true, false);
  DrawWrappedString(left + 2, top, Minus(box_width, 3), title_rows, text, kKeepAttribute);
  MarkScreenRowsDirty(top, top + height - 1);
  FlushScreenLines();
  *column = left + 2;
  *row = top + title_rows + 1;
}

EFI_STATUS ReadPasswordText(char16_t* text, size_t max_length, size_t column, size_t row, void* reserved) {
  if (IsOverridden()) return gOverrideProtocol->ReadPasswordText(text, max_length, column, row, reserved);
  const size_t size = (max_length + 1) * sizeof(char16_t);
  WipeMemory(text, size);
  for (size_t length = 0;;) {
    ShowLine(column, row, max_length, std::u16string(length, u'*'), kFieldAttribute);
    ShowCursorAt(column + std::min(length, Minus(max_length, 1)), row, kFieldAttribute);
    const KEY_RECORD key = ReadNextKey();
    const bool cancelled = !key.UnicodeChar && key.ScanCode == SCAN_ESC;
    if (cancelled || key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
      ResetConsoleInput();
      if (cancelled) WipeMemory(text, size);
      return cancelled ? EFI_ABORTED : EFI_SUCCESS;
    }
    if (!key.UnicodeChar && !key.ScanCode) CallHook(HOOK_UNHANDLED_KEY);
    if (key.UnicodeChar == CHAR_BACKSPACE && length > 0) text[--length] = 0;
    if (key.UnicodeChar >= u' ' && key.UnicodeChar <= u'~' && length < max_length) text[length++] = key.UnicodeChar;
  }
}

void ShowPasswordMessage(size_t width, EFI_STRING_ID message, size_t column, size_t row, bool wait_for_enter) {
  if (IsOverridden()) return gOverrideProtocol->ShowPasswordMessage(width, message, column, row, wait_for_enter);
  const std::u16string text = HiiText(message);
  ShowLine(column, row, width, text, kBoxAttribute);
  if (!wait_for_enter) return;
  while (ReadNextKey().UnicodeChar != CHAR_CARRIAGE_RETURN) continue;
  ShowLine(column, row, TextColumns(text), u"", kBoxAttribute);
}
