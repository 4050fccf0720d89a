/*
 * Runs the graphical setup from start to finish. RunSetupGui finds the protocols, holds a memory
 * reserve, selects a video mode and creates the views; BuildSetupGui then loads fonts and pages,
 * serves the boot menu if asked, and runs the event loop until it closes. Teardown follows in a
 * set order, then the engine's cleanup, a console message if memory ran short, and a platform
 * reset if settings were modified. The screen size, the graphics output and gPostState are shared
 * globals that the pages and the engine read.
 */
#include "app/entry/setup_gui.h"

#include <optional>
#include <utility>

#include "app/dialogs/message_box.h"
#include "app/dialogs/password_dialog.h"
#include "app/dialogs/popup_list.h"
#include "app/dialogs/progress_dialog.h"
#include "app/entry/boot_attempt.h"
#include "app/entry/page_model.h"
#include "app/entry/pointer_adapter.h"
#include "app/entry/update_capsule.h"
#include "app/features.h"
#include "app/front/front_page.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "engine/boot/boot_menu.h"
#include "engine/engine_state.h"
#include "engine/firmware_files.h"
#include "engine/hooks.h"
#include "engine/message_templates.h"
#include "engine/power_on/video.h"
#include "engine/settings/save.h"
#include "engine/setup_ui.h"
#include "engine/startup.h"
#include "engine/text_ui.h"
#include "gui/compositor.h"
#include "gui/event_loop.h"
#include "gui/fonts.h"
#include "gui/on_screen_keyboard.h"
#include "gui/root_widget.h"
#include "gui/screen.h"
#include "platform/base/guards.h"
#include "platform/base/memory_reserve.h"
#include "platform/base/protocol.h"
#include "platform/hardware/reset_control.h"
#include "platform/uefi/console.h"
#include "platform/uefi/image_resource.h"
#include "platform/uefi/request_variables.h"

namespace {

constexpr EFI_GUID kFontFiles[] = {theme::kDialogFont, Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420"),
                                   Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1")};

constexpr StyleId kBlank = 4352;
constexpr LayoutTemplateEntry kBlankTemplate[] = {Panel(kBlank, 0)};
constexpr auto kBlankStyles = Style(kBlank, theme::TallScreen(), Background(theme::kBlack));

constexpr size_t kMebibyte = 1024 * 1024;
// Enough for the busiest step to finish after the firmware has run dry: on the reference board the first entry into
// the easy mode, which takes some 12 MiB.
constexpr size_t kMemoryReserve = 16 * kMebibyte;
// Beside the reserve, what the advanced mode's first frame takes on the reference board: some 28 MiB.
constexpr size_t kMemoryToOpen = 28 * kMebibyte;

bool gRanShortOfMemory = false;

// Runs inside the allocation that the reserve has met.
void CloseForWantOfMemory() {
  // Only a flag and a close request are set here. The views are destroyed later by RunSetupGui,
  // once the event loop has returned and the interrupted allocation is over.
  gRanShortOfMemory = true;
  CEventLoop::Instance().RequestClose();
}

// These two stand in for the engine's progress box calls, which then succeed without drawing.
EFI_STATUS IgnoreProgressBox(size_t, size_t, size_t, size_t, size_t) { return EFI_SUCCESS; }
EFI_STATUS IgnoreProgressStep() { return EFI_SUCCESS; }

// While it lives, the engine's service table leads to the graphical dialogs.
class GraphicalDialogs {
 public:
  GraphicalDialogs() { Exchange(); }
  GraphicalDialogs(const GraphicalDialogs&) = delete;
  ~GraphicalDialogs() { Exchange(); }

 private:
  // One swap serves both directions. The constructor puts the graphical functions in the table and
  // keeps the engine's own in the members; the destructor swaps them back. Two objects must
  // therefore end in the reverse order of their making.
  void Exchange() {
    if (!service_) return;
    std::swap(service_->ShowMessageBox, message_box_);
    std::swap(service_->InitProgressBox, init_progress_);
    std::swap(service_->UpdateProgressBox, update_progress_);
    std::swap(service_->ShowPopupMenu, popup_menu_);
    std::swap(service_->ShowProgressBoxEx, progress_box_);
  }

  // The members are initialized before the constructor's body runs, so Exchange finds the service
  // and the replacements ready. Without the service both swaps do nothing.
  ENGINE_SERVICE_PROTOCOL* service_ = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  ShowMessageBoxFunction* message_box_ = MessageBoxByText;
  InitProgressBoxFunction* init_progress_ = IgnoreProgressBox;
  UpdateProgressBoxFunction* update_progress_ = IgnoreProgressStep;
  ShowPopupMenuFunction* popup_menu_ = ShowPopupList;
  ShowProgressBoxExFunction* progress_box_ = ShowProgressDialog;
};

void AdoptScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  gScreenWidth = output.Mode->Info->HorizontalResolution;
  gScreenHeight = output.Mode->Info->VerticalResolution;
  // The cast comes before the division to keep the fraction: 1280 pixels over the 1024 of the
  // design give 1.25, where integers would give 1.
  gScreenFactorX = static_cast<float>(gScreenWidth) / theme::kScreenWidth;
  gScreenFactorY = static_cast<float>(gScreenHeight) / theme::kScreenHeight;
  CScreen::Instance().Reset(&output, gScreenWidth, gScreenHeight);
}

void LoadFirmwareFonts() {
  for (const EFI_GUID& file : kFontFiles) {
    Buffer data;
    // A font file that is missing or empty is passed over, and setup goes on with the others.
    if (!EFI_ERROR(ReadFvFileByGuid(file, &data)) && !data.empty()) AddFontFile(file, std::move(data));
  }
}

// Their controls are made when they are first shown.
void BuildFixedPages() {
  BuildFrontPage();
  BuildMessageBoxPage();
  BuildBootPriorityPage();
  BuildPasswordDialogPage();
  BuildBootMenuPage();
  BuildPopupListPage();
  BuildProgressDialogPage();
  RebuildLayoutTree(gBlankPage, kBlankTemplate, kBlankStyles);
}

EFI_STATUS ShowBootDevicePopup() {
  // The blank page gives the popup list an empty background before any setup page exists.
  ShowLayoutPage(gBlankPage);
  return ChooseBootDevice(ShowPopupList);
}

// Returns when the user chose setup, or when nothing booted.
void RunPostBootMenu() {
  gEnterSetupRequested = false;
  BuildBootNowList();
  SelectGuiGraphicsMode(*gGuiGraphicsOutput);  // a password prompt may have changed the mode
  ShowBootDevicePopup();
  {
    // The block ends the attempt before the request flag below is set.
    const BootAttempt attempt;
    CallHook(HOOK_BOOT_BBS_POPUP, BootChosenThenOthers);
  }
  gEnterSetupRequested = true;
}

// False when there is nothing to show.
bool OpenFirstScreen() {
  // A flash boot skips the page model altogether and opens the flash utility. When the variable is
  // 1 on a normal boot, the pages are built first and the utility opens even if that failed. In
  // the remaining case the result is that of the pages.
  const bool must_flash = IsFlashBootMode();
  const bool has_pages = !must_flash && EnterSetupMainPages();
  if (!must_flash && kEnterQvUpdate.Read() != 1) return has_pages;
  OpenFlashUtility();
  return true;
}

void BuildSetupGui() {
  LoadFirmwareFonts();
  BuildFixedPages();
  // Lives until the event loop has ended, so messages raised by the boot menu, by building the
  // pages or by the user's actions reach the graphical dialogs.
  const GraphicalDialogs dialogs;
  if (gPostState == POST_STATE_BOOT_MENU) RunPostBootMenu();
  // From here the boot menu state is gone, and a run that began as the boot menu continues as
  // setup.
  gPostState = POST_STATE_GUI_SETUP;
  // The loop must not start without a page, or the user would face an empty screen.
  if (OpenFirstScreen()) CEventLoop::Instance().Run();
}

void TeardownSetupGui(VENDOR_MOUSE_PROTOCOL& mouse) {
  mouse.Stop(&mouse);
  // The adapter is a local of RunSetupGui, so the event loop has to let go of it before that
  // function returns.
  CEventLoop::Instance().SetPointerDevice(nullptr);
  StopOnScreenKeyboard();
  ForgetShownPages();
  CRootWidget::Instance().DestroyViews();
  ReleaseFonts();
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black = {};
  output.Blt(&output, &black, EfiBltVideoFill, 0, 0, 0, 0, gScreenWidth, gScreenHeight, 0);
}

// Setup itself cannot say why it did not open or why it closed, so a text box on the console does, until a key.
void ExplainOnConsole(const MessageTemplate& why) {
  SwitchConsoleToText();
  SetTextModeForScreen();
  ClearTextScreen();
  ShowTemplateMessageBox(why, kBoxOk);
  ClearTextScreen();
}

EFI_STATUS CannotOpen(const MessageTemplate& why, EFI_STATUS status) {
  ExplainOnConsole(why);
  return status;
}

void ResetPlatform() {
  CallHook(HOOK_BEFORE_RESET);
  // When the full reset bit is set in the port, a power cycle is requested in place of the cold
  // reset.
  if (IoRead8(kResetControlPort) & kResetControlFullReset) return RequestPowerCycle();
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

void SelectGuiGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  // With modes of 800 x 600, 1024 x 600 and 1024 x 768, the second is kept as a fallback and the
  // third replaces it and ends the search.
  std::optional<uint32_t> chosen;
  for (uint32_t mode = 0; mode < output.Mode->MaxMode; ++mode) {
    size_t size = 0;
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    // A failed query ends the search, and a mode found before it is still used.
    if (EFI_ERROR(output.QueryMode(&output, mode, &size, Out(info)))) break;
    if (info->HorizontalResolution != theme::kScreenWidth) continue;
    const bool exact = info->VerticalResolution == theme::kScreenHeight;
    if (exact || !chosen) chosen = mode;
    if (exact) break;
  }
  // Setting a mode clears the screen, so the current one is not set again.
  if (chosen && *chosen != output.Mode->Mode) output.SetMode(&output, *chosen);
}

// A driver's text pop-up restores the cursor that it found, and the firmware's own form browser clears the screen when
// it ends; a driver may even leave another video mode behind.
void TakeBackScreen() {
  CCompositor& compositor = CCompositor::Instance();
  // Without a top view the graphical setup is not on the screen and there is nothing to take back.
  if (!compositor.GetTopView()) return;
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut; console && console->Mode->CursorVisible) {
    console->EnableCursor(console, false);
  }
  const ScreenSize size{gScreenWidth, gScreenHeight};
  // The mode is changed just when the resolution differs, but the repaint below happens in either
  // case, as text may have been drawn over the pages.
  if (GetScreenResolution() != size) SetGopModeNearest(size);
  compositor.RepaintScreen();
}

EFI_STATUS RunSetupGui() {
  gGuiGraphicsOutput = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* mouse = LocateProtocol<VENDOR_MOUSE_PROTOCOL>();
  // The checks that can refuse to open come before the mode change and the event loop's reset, so
  // these returns need no teardown.
  if (!gGuiGraphicsOutput) return CannotOpen(Messages::kSetupNeedsGraphics, EFI_NOT_FOUND);
  if (!mouse) return CannotOpen(Messages::kSetupNeedsPointer, EFI_NOT_FOUND);
  gRanShortOfMemory = false;
  if (!HoldMemoryReserve(kMemoryReserve, kMemoryToOpen, CloseForWantOfMemory)) {
    return CannotOpen(Messages::kSetupNeedsMemory, EFI_OUT_OF_RESOURCES);
  }
  SelectGuiGraphicsMode(*gGuiGraphicsOutput);
  // Must follow the mode selection, because the pointer's range and the views below use the size
  // it records.
  AdoptScreen(*gGuiGraphicsOutput);

  CEventLoop::Instance().Reset();
  PointerAdapter pointer(mouse, gScreenWidth, gScreenHeight);
  CEventLoop::Instance().SetPointerDevice(&pointer);

  auto* images = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
  if (images) images->LoadPackage(&GuiImagePackage);
  // When the views cannot be made, the pages are skipped but the same teardown runs.
  const bool has_memory = CRootWidget::Instance().CreateViews(gScreenWidth, gScreenHeight);
  if (has_memory) BuildSetupGui();
  if (images) images->ReleasePackage(&GuiImagePackage);

  ClearScreen(*gGuiGraphicsOutput);
  TeardownSetupGui(*mouse);
  // The exchange clears the mark, so that the next run builds its model anew. A run that never
  // finished a model skips the cleanup.
  if (std::exchange(gSetupExitCleanupPending, false)) EngineExitCleanup(EFI_SUCCESS);
  gEntrySnapshot.clear();
  // The reserve is held through teardown and cleanup, and let go before the console message.
  ReleaseMemoryReserve();
  const bool ran_short = !has_memory || gRanShortOfMemory;
  if (ran_short) ExplainOnConsole(Messages::kSetupRanOutOfMemory);
  // The reset comes last, after the user has read why setup closed. The return below is for runs
  // without modified settings.
  if (gSettingsModified) ResetPlatform();
  return ran_short ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}
