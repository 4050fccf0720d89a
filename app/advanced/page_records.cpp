#include "app/advanced/page_records.h"

#include "engine/power_on/boot_flow.h"
#include "platform/uefi/board_setup.h"

namespace {

constexpr EFI_GUID kBootFlowFormSet = Guid("80E1202E-2697-4264-9CC9-80762C3E5863");
constexpr uint16_t kBootFlowForm = 1;

bool BelongsTo(const PAGE_INFO& page, const EFI_GUID& form_set) {
  const PAGE_ID_INFO* id = GetPageIdInfo(page);
  return id && id->FormSet == form_set;
}

}  // namespace

PAGE_INFO* FindPageRecordByKeyAndGuid(uint16_t key, const EFI_GUID& form_set) {
  for (const auto& page : gPages) {
    if (page->Handle && page->FormId == key && (!GetPageIdInfo(*page) || BelongsTo(*page, form_set))) return page.get();
  }
  return nullptr;
}

PAGE_INFO* FindPageRecordByKey(uint16_t key) { return FindPageRecordByKeyAndGuid(key, kMainFormSetGuid); }

PAGE_INFO* FindPageRecordByIndex(uint32_t page_index) {
  PAGE_INFO* page = GetPageInfo(page_index);
  return page && page->Handle ? page : nullptr;
}

uint16_t GetMainPageKey(const PAGE_INFO* page) { return page && BelongsTo(*page, kMainFormSetGuid) ? page->FormId : 0; }

PAGE_INFO* GetParentPage(const PAGE_INFO& page) {
  PAGE_INFO* parent = page.ParentPageIndex ? FindPageRecordByIndex(page.ParentPageIndex) : nullptr;
  return parent == &page || GetMainPageKey(parent) == page_key::kTabGroup ? nullptr : parent;
}

PAGE_INFO& GetTopLevelPage(PAGE_INFO& page) {
  PAGE_INFO* top = &page;
  // Forms that refer to each other can be each other's parents.
  for (size_t steps = gPages.size(); steps > 0 && GetParentPage(*top); --steps) top = GetParentPage(*top);
  return *top;
}

bool IsPageOffered(const PAGE_INFO& page) {
  const uint16_t key = GetMainPageKey(&page);
  if (!page.Handle || key == page_key::kTabGroup || key == page_key::kHidden) return false;
  return gBootFlowPage != 0 || page.FormId != kBootFlowForm || !BelongsTo(page, kBootFlowFormSet);
}

bool HasMenuTab(const PAGE_INFO& page) {
  if (!IsPageOffered(page) || page.Has(kPageUnlisted)) return false;
  // The tabs are the pages without a parent and the children of the tab group listed last before them.
  uint16_t group = 0;
  for (const auto& listed : gPages) {
    if (listed.get() == &page) break;
    if (listed->Handle && GetMainPageKey(listed.get()) == page_key::kTabGroup) group = listed->PageIndex;
  }
  return page.ParentPageIndex == 0 || page.ParentPageIndex == group;
}
