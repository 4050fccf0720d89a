#include "text/pages/text_application.h"

#include <algorithm>

#include "platform/base/guards.h"
#include "text/pages/text_hot_click.h"
#include "text/pages/text_hot_key.h"

namespace {

bool IsModifierOrLock(const KEY_RECORD& key) {
  return key.EfiKey == kEfiKeyCapsLock || key.EfiKey == kEfiKeyNumLock || key.EfiKey == kEfiKeyScrollLock ||
         (key.ScanCode == SCAN_NULL && key.UnicodeChar == 0);
}

EFI_STATUS TextApplicationHandleAction(TextApplication& application, TextActionReader& reader) {
  application.replaced_pages.clear();
  for (const auto& hot_spot : application.hot_spots) {
    if (!EFI_ERROR(hot_spot->HandleAction(reader))) return EFI_SUCCESS;
  }
  return reader.IsKey() && IsModifierOrLock(reader.action.key) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// Null for an empty slot, and for a page that cannot be made.
std::unique_ptr<TextPage> MakePage(const PAGE_INFO* record) {
  if (!record || !record->Handle) return nullptr;
  auto page = std::make_unique<TextPage>();
  return EFI_ERROR(TextPageInitialize(*page, *record)) ? nullptr : std::move(page);
}

// The same form in whatever slot it has now; failing that, the first form there is.
uint32_t SuccessorOf(const TextApplication& application, const PAGE_INFO& shown) {
  uint32_t first = 0;
  for (uint32_t index = 1; index < application.pages.size(); ++index) {
    const TextPage* page = application.Page(index);
    if (page && page->record.Handle == shown.Handle && page->record.FormId == shown.FormId) return index;
    if (page && first == 0) first = index;
  }
  return first;
}

}  // namespace

TextObjectTable<TextApplication> TextApplicationMethods = {.HandleAction = TextApplicationHandleAction};

EFI_STATUS TextApplicationInitialize(TextApplication& application, std::span<const SetupHotKey> hot_keys) {
  if (GetPageCount() == 0) return EFI_OUT_OF_RESOURCES;
  for (uint32_t index = 0; index < GetPageCount(); ++index) application.RebuildPage(index);
  for (const SetupHotKey& row : hot_keys) application.hot_spots.push_back(std::make_unique<TextHotKey>(row));
  for (const HotClickArea& area : HotClickAreas())
    application.hot_spots.push_back(std::make_unique<TextHotClick>(area));
  return EFI_SUCCESS;
}

bool TextApplication::GoToPage(uint32_t index, TextNavigation how) {
  if (!Page(index)) return false;
  current_page = index;
  redraw = true;
  navigation = how;
  return true;
}

void TextApplication::FollowChangedForms() {
  const TextPage* shown = CurrentPage();
  for (uint32_t index = 0; index < std::max<size_t>(GetPageCount(), pages.size()); ++index) {
    const PAGE_INFO* live = GetPageInfo(index);
    if (!live || !Page(index) || !Page(index)->Shows(*live)) RebuildPage(index);
  }
  if (shown && shown != CurrentPage()) current_page = SuccessorOf(*this, shown->record);
  redraw = true;
}

bool TextApplication::HasPendingEdit() const { return CurrentPage() && PageHasPendingEdit(*CurrentPage()); }

void TextApplication::CancelPendingEdit() {
  if (TextControl* control = CurrentPage() ? CurrentPage()->ControlFrame().FocusedControl() : nullptr)
    control->editing = false;
}

void TextApplication::RebuildPage(uint32_t index) {
  if (index >= pages.size()) pages.resize(index + 1);
  if (pages[index]) replaced_pages.push_back(std::move(pages[index]));
  // Some offsets are resolved against the current page.
  const ScopedValue building(current_page, index);
  pages[index] = MakePage(GetPageInfo(index));
}

TextControl* TextApplication::FindPageControl(ControlType type, EFI_HII_HANDLE package, uint16_t question) {
  if (!CurrentPage()) return nullptr;
  for (const auto& candidate : CurrentPage()->ControlFrame().controls) {
    const CONTROL_INFO& record = candidate->control;
    if (record.Type == type && record.Handle == package && record.QuestionId == question) return candidate.get();
  }
  return nullptr;
}
