#include "app/layout/pages.h"

#include "app/advanced/form_navigation.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/forms/dynamic_pages.h"
#include "engine/hii/hii_strings.h"
#include "gui/compositor.h"
#include "gui/controls/control.h"
#include "gui/controls/popup_choice.h"
#include "gui/host.h"
#include "gui/input_dispatcher.h"
#include "gui/on_screen_keyboard.h"
#include "gui/root_widget.h"
#include "gui/screen.h"
#include "gui/timer_manager.h"
#include "gui/tooltip.h"
#include "platform/base/guards.h"

namespace {

constexpr uint32_t kPageTimerTicks = 10;

TimerId gPageTimer = kNoTimer;
bool gKeyboardHiddenForDialog = false;
bool gShowPageRequest = false;
ItemPtr gShowPageFocus;

// These are over as soon as any other page is shown, and must not dim the screen behind it.
bool IsSharedDialog(const LayoutNode& page) {
  using enum LayoutItemKind;
  const LayoutItemKind kind = page.item.kind;
  return &page == gMessageBoxPage || kind == ProgressDialog || kind == PasswordDialog || kind == PopupListDialog;
}

// Whether what lies behind the page may show through or around it.
bool IsOverlay(const LayoutNode& page) {
  if (page.item.kind == LayoutItemKind::Dialog || IsSharedDialog(page)) return true;
  if (page.item.kind == LayoutItemKind::ToolPage || page.item.kind == LayoutItemKind::ProfileDialog) return false;
  const CScreen& screen = CScreen::Instance();
  const bool fills_screen = page.view->GetWidth() >= static_cast<int32_t>(screen.GetWidth()) - 1 &&
                            page.view->GetHeight() >= static_cast<int32_t>(screen.GetHeight()) - 1;
  return page.widget_type == WidgetType::LinearPage || !fills_screen;
}

void SetPageVisible(LayoutNode& page, bool visible) {
  if (page.view && page.view->IsVisible() != visible) page.view->SetVisible(visible);
}

// A hidden page costs neither surfaces nor compositing.
void HideCoveredPages(const LayoutNode& page) {
  const bool overlay = IsOverlay(page);
  for (LayoutNode* other : LayoutRoots()) {
    if (other != &page && (!overlay || IsSharedDialog(*other))) SetPageVisible(*other, false);
  }
}

void MovePageTimer(CView* view) {
  CTimerManager& timers = CTimerManager::Instance();
  if (gPageTimer == kNoTimer) {
    gPageTimer = timers.AddViewTimer(view, kPageTimerTicks, 0);
  } else {
    timers.MoveViewTimer(gPageTimer, view);
  }
}

void CommitFocusedControl() {
  CView* focused = CInputDispatcher::Instance().GetFocusChain().GetFocusedView();
  if (CControl* control = focused ? CControl::Of(focused) : nullptr) control->CommitIfAutomatic();
}

void FocusOnPage(LayoutNode& page, const LayoutItem* focus) {
  CFocusChain& chain = CInputDispatcher::Instance().GetFocusChain();
  const LayoutNode* node = FindLayoutNodeByItem(focus, &page);
  if (IsNodeShown(node)) CEventLoop::Instance().SetFocus(node->view);
  // The frame's first control is a tab, which would open its page on getting the focus.
  if (&page == gAdvancedFrame && !chain.GetFocusedView()) FocusCurrentFormPage();
  chain.EnsureFocus();
}

void ArrangeOnScreenKeyboard(const LayoutNode& page) {
  const LayoutItemKind kind = page.item.kind;
  const bool modal = &page == gMessageBoxPage || &page == gFrontPage || kind == LayoutItemKind::PasswordDialog ||
                     kind == LayoutItemKind::PopupListDialog;
  if (gKeyboardHiddenForDialog) {
    gKeyboardHiddenForDialog = modal;
    if (!modal) ToggleOnScreenKeyboard();
  } else if (gOskToggledOn && modal) {
    gKeyboardHiddenForDialog = true;
    ToggleOnScreenKeyboard();
  } else if (IsOnScreenKeyboardShown()) {
    BringOnScreenKeyboardToFront();
  }
}

void ShowTooltip(EFI_STRING_ID text, int32_t below_pointer) {
  constexpr float kWidth = 160;
  constexpr int32_t kScreenMargin = 10;
  CTooltip* tooltip = CRootWidget::Instance().GetTooltip();
  // The cursor follows only after the event has been handled.
  const Point pointer = CEventLoop::Instance().GetPointerPosition();
  const CView* screen = CRootWidget::Instance().GetTopView();
  CView* view = tooltip->GetView();
  view->SetWidth(static_cast<int32_t>(kWidth * gScreenFactorY));
  tooltip->SetText(HiiText(text));
  view->SetLeft(std::min(pointer.x, screen->GetWidth() - view->GetWidth() - kScreenMargin));
  view->SetTop(std::min(pointer.y + below_pointer, screen->GetHeight() - view->GetHeight()));
  view->SetVisible(true);
}

}  // namespace

void ShowLayoutPage(LayoutNode* page, LayoutItem* focus) {
  if (!page) return;
  CEventLoop& loop = CEventLoop::Instance();
  HideTooltip();
  if (page != gShownPage || !page->view) {
    // Leaving a field commits what was typed into it. A refused value is reported in a message box of its own, which
    // rebuilds the message box page and may end the request that brought us here; so that runs first, while the focus
    // is still whole, and a page that it freed is not shown.
    const NodePtr kept = page;
    const ItemPtr kept_focus = focus;
    CommitFocusedControl();
    if (!kept) return;
    focus = kept_focus;
  }
  const bool changed = page != gShownPage || !page->view;
  if (changed) {
    loop.CancelPointerCapture();
    loop.ClearFocusChains();
  }
  RealizeLayoutWidgets(page);
  if (!page->view) return;

  gShownPage = page;
  SetPageVisible(*page, true);
  page->view->BringToFront();
  {
    const ScopedValue registering(gPageChanged, changed);
    ProcessLayoutUpdates(page);
  }
  HideCoveredPages(*page);
  MovePageTimer(page->view);
  if (changed) page->view->Invalidate();
  CCompositor::Instance().SetCurrentPageView(page->view);
  gPopupListChosen = false;
  ArrangeOnScreenKeyboard(*page);
  FocusOnPage(*page, focus);
}

void ReturnToMainPage() { ShowLayoutPage(gMainPage, gMainPageFocus); }

void ReturnToSelectedTab() {
  ShowLayoutPage(gMainPage, gMainPage == gAdvancedFrame && gLastSelectedTab ? gLastSelectedTab : gMainPageFocus);
}

void RequestShowPage(LayoutItem* focus) {
  gShowPageRequest = true;
  gShowPageFocus = focus;
}

void OnMainLoopPass() {
  ReleaseFreedLayoutTrees();
  if (ApplyPackageNotifications()) OnFormsChanged();
  if (!std::exchange(gShowPageRequest, false) || gShownPage != gAdvancedFrame) return;
  ShowLayoutPage(gAdvancedFrame, gShowPageFocus);
  RefreshCurrentFormPage();
}

void RunModalDialog() {
  const ScopedValue active(gModalDialogActive, true);
  CEventLoop::Instance().ClearLeftDown();
  CEventLoop::Instance().RunModal();
}

void EndModalDialog() { CEventLoop::Instance().RequestModalExit(); }

void RepaintNow() {
  // UEFI allows no reading of keys or pointers from a notify function.
  if (CurrentTpl() > TPL_APPLICATION) return CEventLoop::Instance().PaintOnly();
  const ScopedValue one_pass(gModalAbort, true);
  CEventLoop::Instance().RunModal();
}

void EndMainLoop() { CEventLoop::Instance().RequestExit(); }

void ShowHoverPanel(LayoutNode* panel, LayoutItem& button, ItemEvent event) {
  if (!panel) return;
  if (event == ITEM_EVENT_POINTER_LEAVE) return SetPageVisible(*panel, false);
  if (event == ITEM_EVENT_ACTIVATE) gMainPageFocus = &button;
  RealizeLayoutWidgets(panel);
  ForEachLayoutNode(*panel, [](LayoutNode& node) { node.Raise(PendingUpdate::Value); });
  ProcessLayoutUpdates(panel);
  if (!panel->view) return;
  SetPageVisible(*panel, true);
  panel->view->BringToFront();
}

bool UpdateTooltip(ItemEvent event, EFI_STRING_ID text, int32_t below_pointer) {
  if (event == ITEM_EVENT_POINTER_ENTER) ShowTooltip(text, below_pointer);
  if (event == ITEM_EVENT_POINTER_LEAVE) HideTooltip();
  return event == ITEM_EVENT_POINTER_ENTER || event == ITEM_EVENT_POINTER_LEAVE;
}

void HideTooltip() {
  CView* view = CCompositor::Instance().GetTooltipView();
  if (view && view->IsVisible()) view->SetVisible(false);
}

void ForgetShownPages() {
  CTimerManager::Instance().RemoveTimer(std::exchange(gPageTimer, kNoTimer));
  gKeyboardHiddenForDialog = false;
  gShowPageRequest = false;
  gModalDialogActive = false;
  FreeAllLayoutTrees();
}
