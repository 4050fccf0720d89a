// The page that holds the menu tabs and the form pages. Left and Right anywhere in it steer the tabs, and it sends
// ITEM_EVENT_PAGE_ITEM when the focus arrives in one of its pages.
#pragma once

#include "gui/containers/page_container.h"

class CKoruSetupPageContainer final : public CPageContainer {
 public:
  static constexpr ClassTag kClassTag = {u"CKoruSetupPageContainer"};

  explicit CKoruSetupPageContainer(CView* parent) : CPageContainer(parent) { SetClassTag(&kClassTag); }

  bool OnKeyAction(KEY_ACTION) override { return false; }
  void OnMessage(ViewMessage message) override;

 private:
  void SteerTabs(KEY_ACTION action);
  void ReportPageItem();
};
