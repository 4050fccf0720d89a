/*
 * Routes a page's messages: Left and Right go to the tab list, Tab goes outwards, and a focus that
 * arrives is recorded and then reported.
 */
#include "gui/containers/setup_page_container.h"

#include "gui/containers/horizontal_list_container.h"

void CKoruSetupPageContainer::OnMessage(ViewMessage message) {
  if (!GetView()->GetParent()) return;
  if (message == NAV_MSG_LEFT || message == NAV_MSG_RIGHT) return SteerTabs(KeyOfMessage(message));
  if (message == NAV_MSG_TAB) return GetView()->SendMessageUp(message);
  if (message != CTRL_MSG_FOCUS_GAINED) return;
  RecordAndMarkFocusedChild();
  ReportPageItem();
}

void CKoruSetupPageContainer::SteerTabs(KEY_ACTION action) {
  for (CView* child = GetView()->GetFirstChild(); child; child = child->GetNextSibling()) {
    // The first horizontal list among the direct children is the one steered; without one the key
    // is dropped.
    if (!WidgetAs<CHorizontalListContainer>(child)) continue;
    child->SendKeyAction(action);
    return;
  }
}

void CKoruSetupPageContainer::ReportPageItem() {
  const CView* view = GetView()->GetFocusedChild();
  // A focused child that is no page reports nothing. In a page, the innermost focused view
  // supplies the item.
  if (!WidgetAs<CPageContainer>(view)) return;
  while (view->GetFocusedChild()) view = view->GetFocusedChild();
  if (const CControl* control = CControl::Of(view)) Send(ITEM_EVENT_PAGE_ITEM, {.item = control->GetItem()});
}
