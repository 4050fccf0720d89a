// Finds the engine's pages, and knows those of the board's own form set that the advanced mode treats specially.
#pragma once

#include <cstdint>

#include "engine/setup_data.h"

// Form ids in the main form set.
namespace page_key {

constexpr uint16_t kTabGroup = 10001;  // no page of its own: its children are the tabs
constexpr uint16_t kFavorites = 10003;
constexpr uint16_t kStart = 10004;
constexpr uint16_t kHidden = 10005;
constexpr uint16_t kTuning = 10009;
constexpr uint16_t kAdvanced = 10010;
constexpr uint16_t kMonitor = 10013;
constexpr uint16_t kBoot = 10015;
constexpr uint16_t kTools = 10017;
constexpr uint16_t kExit = 10018;
constexpr uint16_t kWideTexts = 10082;
constexpr uint16_t kPcieSlots = 10361;
constexpr uint16_t kDramTimings = 10423;

}  // namespace page_key

// All give null for a page that does not exist or whose form set is gone.
PAGE_INFO* FindPageRecordByKey(uint16_t key);  // in the main form set
PAGE_INFO* FindPageRecordByKeyAndGuid(uint16_t key, const EFI_GUID& form_set);
PAGE_INFO* FindPageRecordByIndex(uint32_t page_index);

// The form id of a page of the main form set, else 0: other drivers number their forms as they like.
uint16_t GetMainPageKey(const PAGE_INFO* page);
// Null for a top-level page.
PAGE_INFO* GetParentPage(const PAGE_INFO& page);
// The top-level page that this one hangs under, or itself.
PAGE_INFO& GetTopLevelPage(PAGE_INFO& page);

// False for the tab group, the hidden page, and the boot flow's page while no flow asks for it.
bool IsPageOffered(const PAGE_INFO& page);
bool HasMenuTab(const PAGE_INFO& page);
