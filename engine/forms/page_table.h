// Puts pages and their controls into the live tables and takes them out again.
#pragma once

#include <vector>

#include "engine/forms/form_parser.h"

class PageTable {
 public:
  // Adds a control to a page, and registers its refresh event.
  CONTROL_INFO& AppendControlRecord(PAGE_INFO& page, CONTROL_INFO control);
  PAGE_INFO& AppendPageRecord(const PAGE_INFO& header);

  // Numbers the forms and links them. A form that was just removed gets its page number back, and its questions get
  // their records back.
  EFI_STATUS AddForms(ParsedFormSet parsed);

  // Empties the handle's pages. Their records stay allocated, since the interfaces may still point at them.
  void RemovePages(EFI_HII_HANDLE handle);
  void ForgetRemovedPages() { removed_.clear(); }

  // Lists a page on the root page, behind a copy of the separator; a page that is listed is not listed again.
  CONTROL_INFO& AddRootEntry(const PAGE_INFO& page);
  void StartRootEntries(CONTROL_INFO* separator, size_t static_entries);

 private:
  struct RemovedPage {
    EFI_HII_HANDLE handle;
    EFI_FORM_ID form_id;
    uint16_t page_index;
    std::vector<CONTROL_INFO*> controls;
  };

  RemovedPage TakeRemovedPage(const PAGE_INFO& header);
  PAGE_INFO& ReplaceDynamicPage(const ParsedForm& form, const RemovedPage& removed);
  void FillPage(PAGE_INFO& page, std::vector<CONTROL_INFO> controls, std::vector<CONTROL_INFO*> spare);

  std::vector<RemovedPage> removed_;
  CONTROL_INFO* separator_ = nullptr;
  size_t root_entries_ = 0;
};
