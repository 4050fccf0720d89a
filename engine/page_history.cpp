#include "engine/page_history.h"

#include <algorithm>
#include <vector>

#include "engine/setup_data.h"

namespace {

// A page is known by its form, because its index changes when its driver publishes the form set again. Its parent is
// the entry before it.
struct PAGE_HISTORY_ENTRY {
  EFI_HII_HANDLE Handle;
  uint16_t FormId;

  bool operator==(const PAGE_HISTORY_ENTRY&) const = default;
};

std::vector<PAGE_HISTORY_ENTRY> gHistory;
uint32_t gRootPageIndex = 0;

std::optional<PAGE_HISTORY_ENTRY> EntryFor(uint32_t page_index) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  if (!page) return std::nullopt;
  return PAGE_HISTORY_ENTRY{page->Handle, page->FormId};
}

}  // namespace

std::optional<PageHistoryParent> FindParentPageInHistory(uint32_t page_index) {
  const size_t position = std::find(gHistory.begin(), gHistory.end(), EntryFor(page_index)) - gHistory.begin();
  if (position == 0 || position == gHistory.size()) return std::nullopt;
  for (uint32_t parent = gRootPageIndex; parent < GetPageCount(); ++parent) {
    if (EntryFor(parent) == gHistory[position - 1]) return PageHistoryParent{static_cast<uint16_t>(parent), position};
  }
  return std::nullopt;
}

EFI_STATUS AddPageToHistory(uint32_t previous_page_index, uint32_t page_index) {
  if (previous_page_index == page_index) return EFI_SUCCESS;
  const auto entry = EntryFor(page_index);
  if (!entry) return EFI_ABORTED;
  if (gHistory.empty()) gRootPageIndex = page_index;

  if (const auto parent = FindParentPageInHistory(page_index)) {
    gHistory.resize(parent->Position + 1);
    return EFI_SUCCESS;
  }
  if (!gHistory.empty() && gHistory.front() == entry) gHistory.clear();
  gHistory.push_back(*entry);
  return EFI_NOT_FOUND;
}

size_t GetPageHistoryLength() { return gHistory.size(); }

void ClearPageHistory() { gHistory = {}; }
