#include "engine/boot/shell_watch.h"

#include <utility>

#include "engine/power_on/boot_logo_table.h"
#include "engine/text_ui.h"
#include "platform/base/protocol.h"
#include "platform/uefi/console.h"

namespace {

constexpr size_t kShellTextMode = 3;

struct ShellWatch {
  EFI_GUID protocol;
  EFI_EVENT event = nullptr;
};

// The older shell interface and the UEFI shell.
ShellWatch watches[] = {
    {Guid("47C7B223-C42A-11D2-8E57-00A0C969723B")},
    {Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E")},
};

}  // namespace

void WatchForShell() {
  StopWatchingForShell();
  for (ShellWatch& watch : watches) watch.event = WatchProtocol(watch.protocol, OnShellStarted);
}

void StopWatchingForShell() {
  for (ShellWatch& watch : watches) {
    if (watch.event) gBS->CloseEvent(std::exchange(watch.event, nullptr));
  }
}

void OnShellStarted(EFI_EVENT, void*) {
  StopWatchingForShell();
  ReinstallBgrtTable();
  ClearGraphicsScreen();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
  if (!console) return;
  console->ClearScreen(console);
  console->EnableCursor(console, true);
  // A console without that mode keeps the one that it has.
  console->SetMode(console, kShellTextMode);
}
