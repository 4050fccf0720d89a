// Walks and searches over the controls of the live pages.
#pragma once

#include "engine/setup_data.h"

// Looks every position up afresh, so `visit` may call a driver, and the tables may change in the meantime.
template <typename Visit>
void ForEachLiveControl(Visit visit) {
  for (uint32_t page = 0; page < GetPageCount(); ++page) {
    for (uint32_t position = 0; CONTROL_INFO* control = GetPageControl(page, position); ++position) visit(*control);
  }
}

// Null when the page has none. Reset buttons and rules have ids of other kinds and are passed over.
const CONTROL_INFO* FindQuestionOnPage(const PAGE_INFO& page, EFI_QUESTION_ID question_id);
// On the given page first, then on the other pages of its form set.
const CONTROL_INFO* FindQuestionFromPage(const PAGE_INFO& page, EFI_QUESTION_ID question_id);

std::optional<uint16_t> FindPageByFormSetGuid(const EFI_GUID& form_set);
std::optional<uint16_t> FindPageByGuidAndFormId(const EFI_GUID& form_set, EFI_FORM_ID form_id);
// The device path of the page's driver as text; empty when there is none.
std::u16string GetDevicePathText(const PAGE_INFO& page);
