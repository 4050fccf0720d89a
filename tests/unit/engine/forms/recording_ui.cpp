#include "tests/unit/engine/forms/recording_ui.h"

#include "engine/setup_data.h"
#include "engine/setup_ui.h"

EFI_STATUS EnterSetupGui() {
  gUi.on_enter();
  return EFI_SUCCESS;
}

EFI_STATUS HandleBrowserActionRequest(uint64_t request) {
  gUi.on_request(request);
  return EFI_SUCCESS;
}

void BuildFormPages(uint32_t first_page, uint32_t) { gUi.built.push_back(first_page); }
void OpenFormPage(uint32_t page_index) { gUi.opened.push_back(page_index); }
void RebindLayoutTrees() { ++gUi.rebinds; }
void MarkFormPageStale(const PAGE_INFO& page) { gUi.stale.push_back(page.PageIndex); }
void TakeBackScreen() {}
void AdoptPublishedStore(uint32_t) {}
