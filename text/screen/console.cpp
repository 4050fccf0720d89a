#include "text/screen/console.h"

#include "engine/engine_state.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/services.h"
#include "text/screen/screen_buffer.h"

namespace {

std::optional<ConsoleSize> QuerySize(size_t mode) {
  ConsoleSize size{};
  if (EFI_ERROR(gST->ConOut->QueryMode(gST->ConOut, mode, &size.columns, &size.rows))) return std::nullopt;
  return size;
}

// One past the last mode when none has the screen's size.
size_t FindModeOfScreen() {
  const size_t count = gST->ConOut->Mode->MaxMode;
  for (size_t mode = 0; mode < count; ++mode) {
    const auto size = QuerySize(mode);
    if (size && size->columns == gScreenColumns && size->rows == gScreenRows) return mode;
  }
  return count;
}

}  // namespace

std::optional<ConsoleSize> GetConsoleSize() { return gST->ConOut ? QuerySize(gST->ConOut->Mode->Mode) : std::nullopt; }

void UseFallbackScreenSize() { SetTextScreenSize(kFallbackScreenColumns, kFallbackScreenRows); }

EFI_STATUS SetTextModeForScreen() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (!console) return EFI_SUCCESS;
  // The reset and the mode change both clear the console.
  FlushedScreen().Fill(u' ', kLightGreyOnBlack);
  console->Reset(console, false);
  if (!EFI_ERROR(console->SetMode(console, FindModeOfScreen()))) return EFI_SUCCESS;
  UseFallbackScreenSize();
  return console->SetMode(console, 0);
}

void ClearConsole(uint8_t attribute) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, attribute);
  console->ClearScreen(console);
  FlushedScreen().Fill(u' ', attribute);
}

void ClearGraphicsScreen() {
  if (!gGraphicsOutput) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gGraphicsOutput->Mode->Info;
  gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                       mode.VerticalResolution, 0);
  // That wiped the text off the display but not off a serial terminal, so no cell counts as sent any more.
  FlushedScreen().Fill(0, 0);
}

void ShowCursorAt(size_t column, size_t row, uint8_t attribute) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (!console) return;
  const EFI_SIMPLE_TEXT_OUTPUT_MODE& mode = *console->Mode;
  const bool there = static_cast<size_t>(mode.CursorColumn) == column && static_cast<size_t>(mode.CursorRow) == row;
  if (there && mode.CursorVisible && mode.Attribute == attribute) return;
  console->SetAttribute(console, attribute);
  console->SetCursorPosition(console, column, row);
  console->EnableCursor(console, true);
}

void SetCursorVisible(bool visible) {
  if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, visible);
}

ScopedCursor::ScopedCursor() : was_visible_(gST->ConOut && gST->ConOut->Mode->CursorVisible) {}
