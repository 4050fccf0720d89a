#include "app/dialogs/progress_dialog.h"

#include <algorithm>

#include "app/dialogs/dialog_look.h"
#include "app/entry/pointer_adapter.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "engine/hii/hii_strings.h"
#include "gui/compositor.h"
#include "gui/controls/popup_choice.h"
#include "platform/base/format.h"
#include "platform/base/guards.h"
#include "platform/uefi/mouse.h"
#include "resources/strings.h"

namespace {

enum : StyleId { kFrame = 69, kBackdrop, kBand, kTitle, kMessage, kPercentage, kBar };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kFrame, LayoutItemKind::ProgressDialog).Reports(false),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Label(kTitle, kFrame),
    Label(kMessage, kFrame),
    Label(kPercentage, kFrame),
    Widget(WidgetType::ProgressBar, kBar, kFrame).Kind(LayoutItemKind::ProgressBar).Value(ValueKind::I64),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::FullScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(350)),
    Style(kTitle, At(225, 254), dialog_look::Heading(600)),
    Style(kMessage, At(225, 304), dialog_look::Body(600)),
    Style(kPercentage, At(300, 404), dialog_look::Body(400)),
    Style(kBar, Box(300, 450, 400, 30), Background(theme::kPanel)));
// clang-format on

constexpr size_t kComplete = 100;

uint8_t gDots = 0;

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gProgressDialogPage, style); }

// The work is not over while its dialog is open, so the line stops at 99% and dots show that it goes on.
std::u16string NextPercentageLine(size_t percentage) {
  constexpr uint8_t kMostDots = 3;
  std::u16string line = Format(HiiText(Str::ProgressLine), std::min(percentage, kComplete - 1));
  if (percentage < kComplete) return line;
  line.append(gDots, u'.');
  gDots = gDots == kMostDots ? 0 : gDots + 1;
  return line;
}

void SetProgressTexts(std::u16string_view title, std::u16string_view message, std::u16string_view percentage_line) {
  SetNodeText(Part(kTitle), title);
  SetNodeText(Part(kMessage), message);
  SetNodeText(Part(kPercentage), percentage_line);
}

void DrawProgress(size_t percentage) {
  LayoutNode& bar = *Part(kBar);
  bar.item.data.value = std::min(percentage, kComplete);
  bar.Raise(PendingUpdate::Value);
  const ScopedValue no_hot_keys(gModalDialogActive, true);
  if (gShownPage == gProgressDialogPage) {
    ProcessLayoutUpdates(gProgressDialogPage);
  } else {
    ShowLayoutPage(gProgressDialogPage);
  }
  CEventLoop::Instance().ClearLeftDown();
  RepaintNow();
}

void ShowPointer(bool shown) {
  if (CView* cursor = CCompositor::Instance().GetCursorView()) cursor->SetVisible(shown);
  if (VENDOR_MOUSE_PROTOCOL* mouse = GetSetupMouse()) {
    mouse->SetSecondMode(mouse, shown ? kMouseSecondModeNormal : kMouseSecondModeBusy);
  }
}

}  // namespace

void BuildProgressDialogPage() { RebuildLayoutTree(gProgressDialogPage, kTemplate, kStyles); }

void OpenProgressDialog(std::u16string_view title, std::u16string_view message, size_t percentage) {
  if (!gProgressDialogPage) return;
  SetProgressTexts(title, message, u"");
  ShowPointer(false);
  DrawProgress(percentage);
}

void UpdateProgressDialog(std::u16string_view title, std::u16string_view message, size_t percentage) {
  if (!gProgressDialogPage) return;
  SetProgressTexts(title, message, NextPercentageLine(percentage));
  DrawProgress(percentage);
}

void CloseProgressDialog() {
  if (!gProgressDialogPage) return;
  ShowPointer(true);
  ReturnToMainPage();
}

EFI_STATUS ShowProgressDialog(uint8_t operation, const char16_t* title, const char16_t* message, const char16_t*,
                              size_t percentage, void** handle, DialogKey*) {
  if (!gST->ConOut || !gProgressDialogPage) return EFI_NOT_READY;
  if (operation == kProgressUpdate && !handle) return EFI_ABORTED;
  if (!title) title = u"";
  if (!message) message = u"";
  if (operation == kProgressOpen) OpenProgressDialog(title, message, percentage);
  if (operation == kProgressUpdate) UpdateProgressDialog(title, message, percentage);
  if (operation == kProgressClose) CloseProgressDialog();
  return EFI_SUCCESS;
}
