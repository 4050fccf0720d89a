#include "app/advanced/form_navigation.h"
#include "app/advanced/form_pages.h"
#include "app/advanced/page_records.h"
#include "app/advanced/question_rows.h"
#include "app/binding/item_values.h"
#include "app/dialogs/message_box.h"
#include "app/favorites/favorites.h"
#include "app/favorites/favorites_editor.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/template.h"
#include "engine/setup_ui.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/event_loop.h"
#include "platform/uefi/request_variables.h"
#include "resources/strings.h"

namespace {

using namespace favorites_style;

// Keeps the defaults out of a list that the user emptied. It is written at once, saved or not.
void NoteDeletedAll(bool deleted) { kCheckFavDelAll.Write(deleted, kVariableStoredBoot); }

void GoToControl(const CONTROL_INFO& control) {
  ReturnToMainPage();
  PAGE_INFO* page = FindPageRecordByIndex(control.PageIndex);
  if (!page) return;
  gFavoritesMode = false;
  FocusMenuTab(GetTopLevelPage(*page).FormId);
  OpenFormPage(page->PageIndex);

  const LayoutNode* form = GetFormNode(gCurrentFormPage);
  if (!form) return;
  for (const LayoutNode& row : form->Children()) {
    if (row.item.control == &control) gCurrentFormPage->item.remembered_row = GetRowKey(row.item);
  }
  FocusCurrentFormPage();
}

void RemoveFavoriteRow(LayoutNode& row) {
  if (!RemoveFavorite(*row.item.control)) return;
  const CView& list = *row.parent->view;
  CView* neighbour = list.FindPrevFocusable(row.view->GetPrevSibling());
  if (!neighbour) neighbour = list.FindNextFocusable(row.view->GetNextSibling());
  FreeLayoutTree(&row);
  if (!neighbour) {
    FocusFirstInside(FindEditorPart(kRecover));
    return;
  }
  CEventLoop::Instance().SetFocus(neighbour);
  gFocusedControlView = neighbour;
  neighbour->SendMessageUp(NAV_MSG_REVEAL_CURRENT);
}

void OnFavoriteRowEvent(LayoutItem& item, ItemEvent event, const ItemArgument& argument) {
  if (event != ITEM_EVENT_ACTIVATE) return;
  if (argument.number == kAlternateAction) return GoToControl(*item.control);
  RemoveFavoriteRow(*item.node);
}

void AppendFavoriteRow(LayoutNode& list, CONTROL_INFO& control) {
  LayoutNode& row = AppendTemplateNode(list, Widget(WidgetType::ItemButton, kRow, kList)
                                                 .Kind(LayoutItemKind::ControlName)
                                                 .Text(GetControlPromptId(control))
                                                 .Handler(OnFavoriteRowEvent));
  row.item.control = &control;
  ShowNewEditorNodes(row);
}

}  // namespace

void RebuildFavoriteRows() {
  LayoutNode& list = *FindEditorPart(kList);
  FreeLayoutChildren(&list);
  if (list.widget) list.widget->GetContentView()->SetTop(0);
  for (CONTROL_INFO* control : FindFavoriteControls()) AppendFavoriteRow(list, *control);
}

void AddFavorite(LayoutItem& tree_item) {
  CONTROL_INFO& control = *tree_item.control;
  if (IsFavorite(control)) return;
  if (!AppendFavorite(control)) {
    const ItemPtr focus = &tree_item;
    MessageBoxByIds(Str::FavoritesHeading, Str::FavoritesFull);
    return ShowLayoutPage(gFavoritesPage, focus);
  }
  LayoutNode& list = *FindEditorPart(kList);
  AppendFavoriteRow(list, control);
  CUpdateQueue::Instance().Flush();
  list.view->SendKeyAction(kShowListEndAction);
  // The last row has announced itself, and Tab would go on from there.
  FocusFirstInside(tree_item.node);
  NoteDeletedAll(false);
}

void DeleteAllFavorites() {
  NoteDeletedAll(true);
  for (const CONTROL_INFO* control : FindFavoriteControls()) RemoveFavorite(*control);
  RebuildFavoriteRows();
}

void OnRecoverDefaultFavorites() {
  DeleteAllFavorites();
  ForceDefaultFavorites();
  RebuildFavoriteRows();
  NoteDeletedAll(false);
}
