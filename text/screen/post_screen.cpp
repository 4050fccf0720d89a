// The power-on screen in text: a small logo, and the message area below it.
#include "engine/engine_state.h"
#include "engine/firmware_files.h"
#include "engine/hook_invokers.h"
#include "engine/power_on/boot_logo_table.h"
#include "engine/power_on/logo.h"
#include "engine/timer_event.h"
#include "text/screen/console.h"
#include "text/screen/post_messages.h"
#include "text/screen/screen_buffer.h"

namespace {

constexpr EFI_GUID kSmallLogoFile = Guid("63819805-67BB-46EF-AA8D-1524A19A01E4");
constexpr uint64_t kKeyPollPeriod = 500 * kTimerMillisecond;

// The console centres its cells on the display.
constexpr size_t kCellWidth = 8;
constexpr size_t kCellHeight = 19;

bool IsLargerThanScreen(const ConsoleSize& size) { return size.columns > gScreenColumns && size.rows > gScreenRows; }

// Returns the rows that the logo covers.
size_t DrawSmallLogo() {
  Buffer file;
  if (!gGraphicsOutput || EFI_ERROR(ReadFvFileByGuid(kSmallLogoFile, &file))) return 0;
  const ScreenSize display = GetScreenResolution();
  const size_t x = Minus(display.width, gScreenColumns * kCellWidth) / 2;
  const size_t y = Minus(display.height, gScreenRows * kCellHeight) / 2;
  ScreenSize logo;
  const EFI_STATUS status = DrawLogoImage(file, Placement::Exact, x, y, false, &logo);
  ReinstallBgrtTable();
  return EFI_ERROR(status) ? 0 : (logo.height + kCellHeight - 1) / kCellHeight;
}

}  // namespace

void FitTextScreenToConsole() {
  if (!gST->ConOut) return;
  const auto size = GetConsoleSize();
  if (!size) return UseFallbackScreenSize();
  if (size->columns < gScreenColumns && size->rows < gScreenRows) {
    RepackScreenColumns(size->columns);
    SetTextScreenSize(size->columns, size->rows);
  } else if (IsLargerThanScreen(*size) && !gQuietBoot) {
    SetTextModeForScreen();
  }
}

void InitTextPostScreen() {
  if (!gST->ConOut) return;
  const bool booting = gPostState >= POST_STATE_BOOT_MENU;
  if (!booting) gPostState = POST_STATE_TEXT_POST;
  SwitchConsoleToText();
  const auto size = GetConsoleSize();
  if (!size) UseFallbackScreenSize();
  if (size && IsLargerThanScreen(*size)) SetTextModeForScreen();
  // Clearing the console wipes the whole display, so it comes before the logo.
  ClearConsole(kLightGreyOnBlack);
  if (booting) return ReinstallBgrtTable();
  StartPostMessageArea(DrawSmallLogo());
  CallHook(HOOK_TEXT_POST_SCREEN);
}

void StartPostKeyTimer() {
  if (gPostKeyTimer) return;
  if (EFI_ERROR(CreateTimerEvent(&gPostKeyTimer, OnPostKeyTimer, nullptr, TimerPeriodic, kKeyPollPeriod))) return;
  gBS->SignalEvent(gPostKeyTimer);
}
