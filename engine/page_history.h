// The way by which the user came to the current text page, so that Escape can lead back along it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/uefi/types.h"

struct PageHistoryParent {
  uint16_t PageIndex;
  size_t Position;  // of the page that was asked about
};

// None for a page that is not in the history, for its first page, and when the parent is gone.
std::optional<PageHistoryParent> FindParentPageInHistory(uint32_t page_index);

// Appends the page, or cuts the history back to it. EFI_SUCCESS only when it already had a parent there or did not
// change; a page that was appended or is the first one gives EFI_NOT_FOUND, an unknown page EFI_ABORTED.
EFI_STATUS AddPageToHistory(uint32_t previous_page_index, uint32_t page_index);

size_t GetPageHistoryLength();
void ClearPageHistory();
