#include "app/favorites/favorite_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/advanced/dynamic_lists.h"
#include "app/advanced/page_records.h"
#include "engine/forms/ifr_access.h"
#include "platform/base/byte_reader.h"
#include "platform/uefi/request_variables.h"

namespace {

constexpr char16_t kFavoritesName[] = u"MyFav";
constexpr size_t kRoomPerBoot = 100;

struct FavoriteEntry {
  uint16_t ControlTag;
  uint16_t ControlSubTag;
  uint16_t PageKey;

  bool operator==(const FavoriteEntry&) const = default;
};
static_assert(sizeof(FavoriteEntry) == 6);

struct DefaultFavorite {
  EFI_STRING_ID prompt;  // in the main form set's package
  uint16_t page_key;

  bool operator==(const DefaultFavorite&) const = default;
};

constexpr DefaultFavorite DefaultFavoriteTable[] = {
    {2040, 10009}, {2086, 10009}, {1904, 10009}, {1908, 10009}, {1907, 10009}, {1911, 10009},
    {1914, 10009}, {2003, 10009}, {196, 10037},  {525, 10010},  {3089, 10010}, {38, 10015},
    {2497, 10015}, {36, 10089},   {1837, 10089}, {1238, 10015},
};

std::optional<std::vector<FavoriteEntry>> gFavoriteList;
size_t gCapacity = 0;
bool gDefaultsDecided = false;

FavoriteEntry EntryOf(const CONTROL_INFO& control) {
  return {control.ControlTag, control.ControlSubTag, GetMainPageKey(GetPageInfo(control.PageIndex))};
}

CONTROL_INFO* FindControl(const FavoriteEntry& entry) {
  const PAGE_INFO* page = FindPageRecordByKey(entry.PageKey);
  if (!page) return nullptr;
  for (CONTROL_INFO* control : page->Controls) {
    if (EntryOf(*control) == entry) return IsDynamicList(*control) ? nullptr : control;
  }
  return nullptr;
}

void StartList(ByteSpan stored) {
  gFavoriteList.emplace();
  for (size_t offset = 0; const auto entry = ReadAt<FavoriteEntry>(stored, offset); offset += sizeof(FavoriteEntry)) {
    gFavoriteList->push_back(*entry);
  }
  gCapacity = gFavoriteList->size() + kRoomPerBoot;
}

bool IsListStored() {
  size_t size = 0;
  return gRT->GetVariable(kFavoritesName, &kKoruVariableGuid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

void AppendDefaults() {
  for (const auto& page : gPages) {
    if (!IsPageOffered(*page)) continue;
    for (const CONTROL_INFO* control : page->Controls) {
      const DefaultFavorite wanted = {GetIfrPromptToken(control->IfrOp), GetMainPageKey(page.get())};
      if (std::ranges::count(DefaultFavoriteTable, wanted) && !IsDynamicList(*control)) AppendFavorite(*control);
    }
  }
}

}  // namespace

// A list that is there but cannot be read for want of memory stays unloaded, so that a save leaves it alone.
void LoadFavorites() {
  if (gFavoriteList) return;
  const Buffer stored = GetVariableData(kFavoritesName, kKoruVariableGuid);
  if (!stored && IsListStored()) return;
  StartList(stored);
}

// Writing an empty list deletes the variable.
UnsavedVariables SaveFavorites() {
  UnsavedVariables unsaved;
  if (gFavoriteList) StoreBesideSettings(kFavoritesName, kKoruVariableGuid, ElementBytes(*gFavoriteList), unsaved);
  return unsaved;
}

void InstallDefaultFavorites() {
  if (std::exchange(gDefaultsDecided, true) || IsListStored()) return;
  StartList({});
  AppendDefaults();
}

void ForceDefaultFavorites() {
  gDefaultsDecided = true;
  AppendDefaults();
}

std::vector<CONTROL_INFO*> FindFavoriteControls() {
  std::vector<CONTROL_INFO*> controls;
  if (!gFavoriteList) return controls;
  for (const FavoriteEntry& entry : *gFavoriteList) {
    if (CONTROL_INFO* control = FindControl(entry)) controls.push_back(control);
  }
  return controls;
}

bool IsFavorite(const CONTROL_INFO& control) {
  return gFavoriteList && std::ranges::count(*gFavoriteList, EntryOf(control)) != 0;
}

bool AppendFavorite(const CONTROL_INFO& control) {
  if (!gFavoriteList || gFavoriteList->size() >= gCapacity) return false;
  gFavoriteList->push_back(EntryOf(control));
  gFavoritesChanged = true;
  return true;
}

bool RemoveFavorite(const CONTROL_INFO& control) {
  if (!IsFavorite(control)) return false;
  gFavoriteList->erase(std::ranges::find(*gFavoriteList, EntryOf(control)));
  gFavoritesChanged = true;
  return true;
}
