// Saves or discards the values of a page and of the pages below it, leaving the rest of their variables as it is.
#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/ifr_access.h"
#include "engine/settings/save.h"
#include "engine/setup_data.h"
#include "platform/base/debug.h"

namespace {

struct ValueRange {
  size_t offset;
  size_t width;

  bool LiesIn(const Buffer& value) const { return offset + width <= value.size(); }
};

struct VariableRanges {
  uint32_t id;
  std::vector<ValueRange> ranges;
};

void AddRange(std::vector<VariableRanges>& variables, const CONTROL_INFO& control) {
  const ValueRange range{GetIfrVarOffset(control), GetIfrValueWidth(control.IfrOp)};
  if (range.width == 0 || control.VariableId >= gCurrentCache.size()) return;
  auto variable = std::ranges::find(variables, control.VariableId, &VariableRanges::id);
  if (variable == variables.end()) variable = variables.insert(variable, {control.VariableId, {}});
  variable->ranges.push_back(range);
}

class VisitedPages {
 public:
  void MarkPageVisited(uint32_t page_index) { pages_.push_back(page_index); }
  bool IsPageVisited(uint32_t page_index) const { return std::ranges::find(pages_, page_index) != pages_.end(); }

 private:
  std::vector<uint32_t> pages_;
};

// The root page and the pages above the first one lead to it rather than lie under it, as a link back up does, so the
// walk counts them as seen without entering them.
void MarkPagesAbove(uint32_t page_index, VisitedPages& visited) {
  visited.MarkPageVisited(0);
  for (const PAGE_INFO* page = GetPageInfo(page_index); page && page->ParentPageIndex != 0;) {
    if (visited.IsPageVisited(page->ParentPageIndex) || page->ParentPageIndex == page_index) break;
    visited.MarkPageVisited(page->ParentPageIndex);
    page = GetPageInfo(page->ParentPageIndex);
  }
}

// Grouped by variable, so that each is read and written once.
std::vector<VariableRanges> CollectRanges(uint32_t first_page) {
  std::vector<VariableRanges> variables;
  VisitedPages visited;
  MarkPagesAbove(first_page, visited);
  std::vector<uint32_t> walk = {first_page};
  visited.MarkPageVisited(first_page);
  for (size_t next = 0; next < walk.size(); ++next) {
    for (uint32_t position = 0; const CONTROL_INFO* control = GetPageControl(walk[next], position); ++position) {
      if (!control->IfrOp) continue;
      if (control->Type != ControlType::Ref && control->Type != ControlType::PageLink) {
        AddRange(variables, *control);
      } else if (!visited.IsPageVisited(control->TargetPageIndex)) {
        visited.MarkPageVisited(control->TargetPageIndex);
        walk.push_back(control->TargetPageIndex);
      }
    }
  }
  return variables;
}

void CopyRanges(std::span<const ValueRange> ranges, const Buffer& from, Buffer& to) {
  for (const ValueRange& range : ranges) {
    if (range.LiesIn(from) && range.LiesIn(to)) std::copy_n(&from[range.offset], range.width, &to[range.offset]);
  }
}

// The cache holds these in another form than the store does.
bool NeedsWholeSave(uint32_t id) {
  return id == VARIABLE_ID_LANGUAGE || id == VARIABLE_ID_BOOT_ORDER || id == VARIABLE_ID_LEGACY_DEV_ORDER ||
         id == VARIABLE_ID_DRIVER_ORDER;
}

// As after a save of the whole setup, the page's bytes are what the store reads back once they were routed, in the
// cache and in what the next save compares with; a change that the driver did not keep stays in the cache, and the next
// save lists and routes it again.
void TakeWhatTheDriverGaveBack(const VariableRanges& variable) {
  const uint32_t id = variable.id;
  const Buffer read_back = IsDriverStore(id) ? NvramReadVariable(id) : Buffer();
  // What the page routed; beyond its bytes, what the other pages hold.
  const Buffer shown = Buffer::CopyOf(gCurrentCache[id]);
  if (read_back) CopyRanges(variable.ranges, read_back, gCurrentCache[id]);
  for (const ValueRange& range : variable.ranges) {
    KeepShownDriverBytes(id, gCurrentCache[id], range.offset, range.width);
  }
  if (read_back && ReturnUnkeptValues(id, shown)) {
    DebugPrint("Setup: the driver of %s did not keep all that its page routed to it\n", GetVariableInfo(id)->Name);
  }
}

EFI_STATUS CheckPage(uint32_t page_index) {
  const PAGE_INFO* page = GetPageInfo(page_index);
  if (!page) return EFI_INVALID_PARAMETER;
  return page->Handle ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS SavePageValues(uint32_t page_index) {
  DebugPrint("Setup: a page saves its own values\n");
  EFI_STATUS result = CheckPage(page_index);
  for (const VariableRanges& variable : CollectRanges(page_index)) {
    if (NeedsWholeSave(variable.id)) continue;
    const Buffer stored = NvramReadVariable(variable.id);
    if (!stored) continue;
    Buffer updated = Buffer::CopyOf(stored);
    if (!updated) return EFI_OUT_OF_RESOURCES;
    CopyRanges(variable.ranges, gCurrentCache[variable.id], updated);
    const EFI_STATUS status = StoreVariable(variable.id, updated);
    if (EFI_ERROR(status) && !std::ranges::equal(stored, updated)) {
      result = status;
      continue;
    }
    TakeWhatTheDriverGaveBack(variable);
  }
  return result;
}

EFI_STATUS DiscardPageValues(uint32_t page_index) {
  for (const VariableRanges& variable : CollectRanges(page_index)) {
    const Buffer stored = NvramReadVariable(variable.id);
    CopyRanges(variable.ranges, stored, gCurrentCache[variable.id]);
    for (const ValueRange& range : variable.ranges)
      KeepShownDriverBytes(variable.id, stored, range.offset, range.width);
  }
  if (const PAGE_INFO* page = GetPageInfo(page_index); page && page->Handle) ForgetSubmitRequestOf(page->Handle);
  return CheckPage(page_index);
}
