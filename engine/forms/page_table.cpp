#include "engine/forms/page_table.h"

#include <algorithm>

#include "engine/forms/refresh_events.h"
#include "engine/setup_ui.h"

namespace {

// A second separator sets the entries after this many apart from the board's own.
constexpr size_t kBoardRootEntries = 7;

void AttachControl(PAGE_INFO& page, CONTROL_INFO& control) {
  control.PageIndex = page.PageIndex;
  page.Controls.push_back(&control);
  if (control.Handle && control.Has(kControlRefreshByEvent)) RegisterRefreshEventGroup(control);
}

void Retire(CONTROL_INFO& control) {
  control.Handle = nullptr;
  control.Flags = 0;
  control.IfrOp = control.Condition = nullptr;
  control.IfrStorage.reset();
}

}  // namespace

CONTROL_INFO& PageTable::AppendControlRecord(PAGE_INFO& page, CONTROL_INFO control) {
  CONTROL_INFO& record = *gControlData.emplace_back(std::make_unique<CONTROL_INFO>(std::move(control)));
  AttachControl(page, record);
  return record;
}

PAGE_INFO& PageTable::AppendPageRecord(const PAGE_INFO& header) {
  PAGE_INFO& page = *gPages.emplace_back(std::make_unique<PAGE_INFO>(header));
  page.PageIndex = GetPageCount() - 1;
  return page;
}

EFI_STATUS PageTable::AddForms(ParsedFormSet parsed) {
  if (GetPageCount() + parsed.forms.size() > kNoPage) return EFI_OUT_OF_RESOURCES;

  std::vector<PAGE_INFO*> pages;
  std::vector<RemovedPage> predecessors;
  for (const ParsedForm& form : parsed.forms) {
    predecessors.push_back(TakeRemovedPage(form.page));
    pages.push_back(&ReplaceDynamicPage(form, predecessors.back()));
  }
  for (size_t position = 0; position < pages.size(); ++position) {
    ParsedForm& form = parsed.forms[position];
    if (form.parent) pages[position]->ParentPageIndex = pages[*form.parent]->PageIndex;
    if (form.page.Has(kPageDynamic)) pages[position]->ParentPageIndex = gDynamicParentPage;
    for (CONTROL_INFO& control : form.controls) {
      if (control.Type != ControlType::Ref) continue;
      const auto target = parsed.LookupFormPage(control.IfrOp, position);
      control.TargetPageIndex = target ? pages[*target]->PageIndex : 0;
    }
    FillPage(*pages[position], std::move(form.controls), std::move(predecessors[position].controls));
  }
  if (!pages.empty()) AddRootEntry(*pages.front());
  return parsed.status;
}

// Without one, the result has page index 0.
PageTable::RemovedPage PageTable::TakeRemovedPage(const PAGE_INFO& header) {
  const auto found = std::ranges::find_if(removed_, [&header](const RemovedPage& removed) {
    return removed.handle == header.Handle && removed.form_id == header.FormId;
  });
  if (found == removed_.end()) return {};
  RemovedPage removed = std::move(*found);
  removed_.erase(found);
  return removed;
}

// Also when the form has other controls now: the page keeps its place in the lists, and whatever leads to it.
PAGE_INFO& PageTable::ReplaceDynamicPage(const ParsedForm& form, const RemovedPage& removed) {
  if (removed.page_index == 0) return AppendPageRecord(form.page);
  PAGE_INFO& slot = *gPages[removed.page_index] = form.page;
  slot.PageIndex = removed.page_index;
  return slot;
}

void PageTable::FillPage(PAGE_INFO& page, std::vector<CONTROL_INFO> controls, std::vector<CONTROL_INFO*> spare) {
  for (CONTROL_INFO& control : controls) {
    const auto slot = std::ranges::find_if(spare, [&control](const CONTROL_INFO* old) {
      return old && old->Type == control.Type && old->QuestionId == control.QuestionId;
    });
    if (slot == spare.end()) {
      AppendControlRecord(page, std::move(control));
    } else {
      AttachControl(page, *std::exchange(*slot, nullptr) = std::move(control));
    }
  }
}

void PageTable::RemovePages(EFI_HII_HANDLE handle) {
  CloseRefreshEvents(handle);
  for (const auto& page : gPages) {
    if (page->Handle != handle) continue;
    MarkFormPageStale(*page);
    for (CONTROL_INFO* control : page->Controls) Retire(*control);
    removed_.push_back({handle, page->FormId, page->PageIndex, std::exchange(page->Controls, {})});
    page->Handle = nullptr;
  }
  for (CONTROL_INFO* entry : gPages.front()->Controls) {
    if (entry->Handle == handle) entry->Handle = nullptr;
  }
}

CONTROL_INFO& PageTable::AddRootEntry(const PAGE_INFO& page) {
  PAGE_INFO& root = *gPages.front();
  for (CONTROL_INFO* entry : root.Controls) {
    if (entry->Handle || !entry->Has(kControlValid) || entry->TargetPageIndex != page.PageIndex) continue;
    entry->Handle = page.Handle;
    return *entry;
  }
  root.Controls.insert(root.Controls.end(), root_entries_++ == kBoardRootEntries ? 2 : 1, separator_);
  return AppendControlRecord(
      root,
      {.Handle = page.Handle, .Type = ControlType::Ref, .TargetPageIndex = page.PageIndex, .Flags = kControlValid});
}

void PageTable::StartRootEntries(CONTROL_INFO* separator, size_t static_entries) {
  separator_ = separator;
  root_entries_ = static_entries;
}
