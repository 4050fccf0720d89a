#include "app/advanced/form_navigation.h"

#include <utility>

#include "app/advanced/form_pages.h"
#include "app/advanced/frame.h"
#include "app/advanced/page_records.h"
#include "app/advanced/question_rows.h"
#include "app/binding/refresh.h"
#include "app/dialogs/message_box.h"
#include "app/entry/page_model.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/message_templates.h"
#include "engine/setup_ui.h"
#include "gui/containers/page_container.h"
#include "gui/input_dispatcher.h"
#include "platform/base/guards.h"
#include "platform/uefi/board_setup.h"

namespace {

// Where the user was when the current page's form set went away.
struct LostPage {
  EFI_HII_HANDLE package;
  uint16_t form_id;
  std::optional<RowKey> row;
  uint16_t fallback_page;  // the nearest ancestor in another form set
};

std::optional<LostPage> gLostPage;

LayoutNode* TabBar() { return FindLayoutNodeByStyleId(gAdvancedFrame, frame_style::kTabBar); }

template <typename Test>
LayoutNode* FindTab(Test test) {
  LayoutNode* bar = TabBar();
  if (!bar) return nullptr;
  for (LayoutNode& tab : bar->Children()) {
    if (test(tab.item)) return &tab;
  }
  return nullptr;
}

bool IsFrameShown() { return gShownPage && gShownPage == gAdvancedFrame; }

void HidePage(LayoutNode& page) {
  page.dormant = true;
  if (page.view && page.view->IsVisible()) page.view->SetVisible(false);
}

void RevealFocus() {
  CUpdateQueue::Instance().Flush();
  CView* focused = CInputDispatcher::Instance().GetFocusChain().GetFocusedView();
  if (!focused) return;
  gFocusedControlView = focused;
  focused->SendMessageUp(NAV_MSG_REVEAL_CURRENT);
}

void LoadPage(LayoutNode& page, const PAGE_INFO& record) {
  RefreshDynamicRows(page, record);
  RefreshLayoutValues(&page);
  RealizeLayoutWidgets(&page);
  const ScopedValue registering(gPageChanged, true);
  ProcessLayoutUpdates(&page);
  if (LayoutNode* form = GetFormNode(&page)) {
    for (LayoutNode& row : form->Children()) FitRowToValue(row);
  }
}

// Makes the page the current one, without touching the focus.
bool ShowFormPageNode(uint32_t page_index) {
  const PAGE_INFO* record = FindPageRecordByIndex(page_index);
  if (!record) return false;
  StopFormPageSlides();
  MarkPcieSlotPageStale(*record);
  LayoutNode* page = ProvideFormPage(page_index);
  if (!page) return false;

  const std::optional<LostPage> lost = std::exchange(gLostPage, std::nullopt);
  if (lost && lost->package == record->Handle && lost->form_id == record->FormId) page->item.remembered_row = lost->row;
  HideAllFormPages();
  gPreviousFormPage = gCurrentFormPage == page ? nullptr : gCurrentFormPage;
  gCurrentFormPage = page;
  gCurrentPageIndex = page_index;
  gCurrentPageKey = page->item.page_key;
  page->dormant = false;
  // Out of sight, the many steps of laying out the rows mark nothing for painting.
  CView* host = page->parent->view;
  if (host) host->SetVisible(false);
  LoadPage(*page, *record);
  if (host) host->SetVisible(true);
  if (page->view) {
    page->view->SetVisible(true);
    page->view->BringToFront();
  }
  ClearQuestionHelp();
  return true;
}

// Shows the tab as the selected one without giving it the focus, which would open its page.
void MarkTab(LayoutNode& tab) {
  gLastSelectedTab = &tab.item;
  if (!tab.view) return;
  tab.parent->view->SetFocusedChild(tab.view);
  tab.parent->view->UpdateFocusMark();
}

void FollowFavoritesPath() {
  const NavigationDirection direction = std::exchange(gFavoritesDirection, NavigationDirection::Forward);
  if (!gFavoritesMode) return;
  if (direction == NavigationDirection::Forward) ++gFavoritesDepth;
  if (direction == NavigationDirection::Back && gFavoritesDepth > 0) --gFavoritesDepth;
}

uint32_t PageToReturnTo() {
  if (gLostPage && FindPageRecordByIndex(gLostPage->fallback_page)) return gLostPage->fallback_page;
  const LayoutNode* tab = FindTab([](const LayoutItem& item) { return FindPageRecordByIndex(item.page_index); });
  const bool keeps_tab = gLastSelectedTab && FindPageRecordByIndex(gLastSelectedTab->page_index);
  return keeps_tab ? gLastSelectedTab->page_index : tab ? tab->item.page_index : 0;
}

CPageContainer* ContainerOf(const LayoutNode* page) { return page ? page->As<CPageContainer>() : nullptr; }

}  // namespace

void ResetFormNavigation() {
  gCurrentFormPage = nullptr;
  gPreviousFormPage = nullptr;
  gCurrentPageKey = page_key::kStart;
  gLostPage.reset();
  gFavoritesMode = false;
  gFavoritesDepth = 0;
  gFavoritesDirection = NavigationDirection::Forward;
}

void HideAllFormPages() {
  LayoutNode* host = FindLayoutNodeByStyleId(gAdvancedFrame, frame_style::kFormHost);
  if (!host) return;
  for (LayoutNode& page : host->Children()) HidePage(page);
}

void SelectMenuTab(LayoutItem& tab) {
  const bool is_other_tab = gLastSelectedTab != &tab;
  gFavoritesMode = false;
  const PAGE_INFO* opened = FindPageRecordByIndex(tab.data.parameter);
  if (!ShowFormPageNode(opened ? opened->PageIndex : tab.page_index)) return;
  gMainPageFocus = &tab;
  gLastSelectedTab = &tab;
  FocusCurrentFormPage();
  if (is_other_tab && !gFocusingMenuTab && IsPageSlideEnabled()) SlideFormPages();
}

void OpenFormPage(uint32_t page_index) {
  if (!gAdvancedFrame) return;
  // A page that comes back after an update of its form is no step on the user's way.
  if (!gCurrentFormPage && gLostPage) gFavoritesDirection = NavigationDirection::Neither;
  if (page_index == 0) page_index = PageToReturnTo();
  const PAGE_INFO* record = FindPageRecordByIndex(page_index);
  if (!record || !IsPageOffered(*record)) return;
  FollowFavoritesPath();
  if (!ShowFormPageNode(page_index)) return;
  MarkOwningTab(page_index);
  if (gMainPage == gAdvancedFrame) gMainPageFocus = &gCurrentFormPage->item;
  FocusCurrentFormPage();
}

void FocusMenuTab(uint16_t key) {
  const LayoutNode* tab = FindTab([key](const LayoutItem& item) { return item.page_key == key; });
  if (!tab) return;
  const ScopedValue focusing(gFocusingMenuTab, true);
  CEventLoop::Instance().SetFocus(tab->view);
  CUpdateQueue::Instance().Flush();
}

void MarkOwningTab(uint32_t page_index) {
  PAGE_INFO* page = FindPageRecordByIndex(page_index);
  const PAGE_INFO* owner = gFavoritesMode ? FindPageRecordByKey(page_key::kFavorites) : nullptr;
  if (!owner && page) owner = &GetTopLevelPage(*page);
  LayoutNode* tab = FindTab([owner](const LayoutItem& item) { return owner && item.page_index == owner->PageIndex; });
  if (!tab) return;
  tab->item.data.parameter = page_index;
  MarkTab(*tab);
}

bool OpenParentFormPage() {
  const PAGE_INFO* page = FindPageRecordByIndex(gCurrentPageIndex);
  const PAGE_INFO* parent = page ? GetParentPage(*page) : nullptr;
  if (gFavoritesMode && gFavoritesDepth == 1) parent = FindPageRecordByKey(page_key::kFavorites);
  if (!parent) return false;
  gFavoritesDirection = NavigationDirection::Back;
  OpenFormPage(parent->PageIndex);
  return true;
}

void FormHeaderBack() { OpenParentFormPage(); }

EFI_STATUS LeaveCurrentForm() {
  if (!FindPageRecordByIndex(gCurrentPageIndex) || OpenParentFormPage()) return EFI_UNSUPPORTED;
  AskToConfirm(Messages::kExitWithoutSaving, MessageBoxAction::DiscardToFrontPage);
  return EFI_SUCCESS;
}

LayoutNode* FindRememberedRow(const LayoutNode& page) {
  const LayoutNode* form = GetFormNode(&page);
  if (!form) return nullptr;
  for (LayoutNode& row : form->Children()) {
    if (row.item.IsEngine(LayoutItemKind::QuestionRow) && GetRowKey(row.item) == page.item.remembered_row) return &row;
  }
  return nullptr;
}

void FocusCurrentFormPage() {
  if (!IsFrameShown() || !gCurrentFormPage) return;
  const LayoutNode* row = FindRememberedRow(*gCurrentFormPage);
  if ((IsNodeShown(row) && FocusFirstInside(row)) || FocusFirstInside(gCurrentFormPage)) return RevealFocus();

  // Nothing on the page takes the focus, so its tab keeps it.
  CFocusChain& chain = CInputDispatcher::Instance().GetFocusChain();
  const LayoutNode* tab = gLastSelectedTab ? gLastSelectedTab->node : nullptr;
  if (tab && chain.GetFocusedView() != tab->view) chain.SetFocus(tab->view);
}

void RefreshCurrentFormPage() {
  const PAGE_INFO* record = FindPageRecordByIndex(gCurrentPageIndex);
  if (!gCurrentFormPage || !record) return;
  LoadPage(*gCurrentFormPage, *record);
  if (!CInputDispatcher::Instance().GetFocusChain().GetFocusedView()) FocusCurrentFormPage();
}

void NoteCurrentFormPageLost(const PAGE_INFO& record) {
  const PAGE_INFO* ancestor = &record;
  for (size_t steps = GetPageCount(); steps > 0 && ancestor && ancestor->Handle == record.Handle; --steps) {
    ancestor = GetParentPage(*ancestor);
  }
  const uint16_t fallback = ancestor ? ancestor->PageIndex : gDynamicParentPage;
  gLostPage = {record.Handle, record.FormId, gCurrentFormPage->item.remembered_row, fallback};
}

void OnFormsChanged() {
  if (gCurrentFormPage) return RefreshCurrentFormPage();
  if (!gLostPage) OpenFormPage(FindPageRecordByIndex(gCurrentPageIndex) ? gCurrentPageIndex : 0);
}

bool IsPageSlideEnabled() {
  const BOARD_SETUP* setup = GetCachedBoardSetup();
  return setup && !setup->PageSlideOff;
}

void StopFormPageSlides() {
  for (CPageContainer* page : {ContainerOf(gPreviousFormPage), ContainerOf(gCurrentFormPage)}) {
    if (page) page->FinishSlide();
  }
}

void SlideFormPages() {
  if (CPageContainer* leaving = ContainerOf(gPreviousFormPage)) {
    leaving->FinishSlide();
    leaving->SetFadeOut(true);
    leaving->SlideIn();
  }
  if (CPageContainer* entering = ContainerOf(gCurrentFormPage)) entering->SlideIn();
  // Moves the new page to where its slide starts before it is first drawn.
  CEventLoop& loop = CEventLoop::Instance();
  if (loop.IsPhaseRequested(Phase::Animation)) loop.FirePhase(Phase::Animation);
}
