#include "text/controls/text_page_menu.h"

#include <algorithm>

#include "engine/hii/hii_strings.h"
#include "engine/setup_data.h"
#include "text/screen/drawing.h"
#include "text/screen/screen_buffer.h"
#include "text/screen/text_metrics.h"

namespace {

constexpr size_t kTabPadding = 2;
constexpr size_t kMargins = 2;
// A title cut short ends in "...", and its tab keeps the padding and the row's margin.
constexpr size_t kCutTitleReserve = 3 + kTabPadding + kMargins;
const auto kPlaceholderPackage = reinterpret_cast<EFI_HII_HANDLE>(0xFFFF);

bool HasTab(const PAGE_INFO& page) {
  return page.Handle && page.Handle != kPlaceholderPackage && page.PageIndex != 0 && page.ParentPageIndex == 0 &&
         !page.Has(kPageUnlisted);
}

bool Names(const PageMenuRecord& record, const PAGE_INFO& page) {
  const PAGE_ID_INFO* id = GetPageIdInfo(page);
  return page.FormId == record.form && id && id->FormSet == record.form_set &&
         (!record.package || record.package == page.Handle);
}

void AddTabs(TextPageMenu& menu, const PageMenuRecord* wanted) {
  for (const auto& page : gPages) {
    if (HasTab(*page) && (!wanted || Names(*wanted, *page)))
      menu.tabs.push_back({page->Handle, page->PageIndex, page->Title});
  }
}

// The count bounds the walk, since forms may refer to each other in a circle.
uint16_t TopLevelPageOf(uint16_t index) {
  for (uint32_t steps = GetPageCount(); steps > 0; --steps) {
    const PAGE_INFO* page = GetPageInfo(index);
    if (!page || page->ParentPageIndex == 0) break;
    index = page->ParentPageIndex;
  }
  return index;
}

EFI_STATUS TextPageMenuInitialize(TextPageMenu& menu, const CONTROL_INFO& record) {
  if (const EFI_STATUS status = menu.TextPageControl::Initialize(record); EFI_ERROR(status)) return status;
  menu.foreground = menu.colors.PopupForeground;
  menu.background = menu.colors.PopupBackground;
  if (gPageMenuList) {
    for (const PageMenuRecord& wanted : *gPageMenuList) AddTabs(menu, &wanted);
  } else {
    AddTabs(menu, nullptr);
  }
  const PAGE_INFO* page = GetPageInfo(record.PageIndex);
  menu.on_sub_page = page && page->ParentPageIndex != 0;
  const uint16_t top = TopLevelPageOf(record.PageIndex);
  const auto own = std::find_if(menu.tabs.begin(), menu.tabs.end(), [top](const auto& tab) { return tab.page == top; });
  menu.selected = own == menu.tabs.end() ? 0 : own - menu.tabs.begin();
  return EFI_SUCCESS;
}

// The run of tabs that fits one row and holds the selected one.
struct TabRun {
  size_t first = 0;
  size_t end = 0;
};

TabRun FindSelectedRun(const TextPageMenu& menu, const std::vector<std::u16string>& titles) {
  const size_t room = Minus(menu.visible_width, kMargins);
  TabRun run;
  for (size_t used = 0; run.end < titles.size(); ++run.end) {
    const size_t width = std::min(TextColumns(titles[run.end]) + kTabPadding, room);
    used += width;
    if (used < room) continue;
    if (run.end > menu.selected) break;
    run.first = run.end;
    used = width + kMargins;
  }
  return run;
}

void DrawTabs(const TextPageMenu& menu, const std::vector<std::u16string>& titles, TabRun run) {
  size_t column = menu.column + 1;
  for (size_t i = run.first; i < run.end; ++i) {
    const size_t room = Minus(menu.visible_width, column);
    const std::u16string title = Abbreviate(titles[i], room, Minus(room, kCutTitleReserve));
    if (i == menu.selected) {
      DrawString(column, menu.row, u' ' + title + u' ', menu.colors.TabBackground | menu.colors.TabForeground);
    } else if (!menu.on_sub_page) {
      DrawString(column, menu.row, u' ' + title + u' ', menu.Attribute());
    }
    if (title != titles[i]) return;
    column += TextColumns(title) + kTabPadding;
  }
}

EFI_STATUS TextPageMenuDraw(TextPageMenu& menu) {
  DrawString(menu.column, menu.row, std::u16string(menu.visible_width, u' '), menu.Attribute());
  MarkScreenRowsDirty(menu.row, menu.row);
  const Appearance appearance(menu.control);
  if (!appearance.IsVisible()) return EFI_UNSUPPORTED;
  std::vector<std::u16string> titles;
  for (const TextPageMenu::Tab& tab : menu.tabs) {
    const auto title = HiiGetStringByLang(tab.package, tab.title);
    if (!title) return EFI_OUT_OF_RESOURCES;
    titles.push_back(*title);
  }
  const TabRun run = FindSelectedRun(menu, titles);
  if (run.first > 0 && !menu.on_sub_page) DrawString(menu.column, menu.row, u"◄ ", menu.Attribute());
  DrawTabs(menu, titles, run);
  if (run.end < titles.size() && !menu.on_sub_page) DrawString(gScreenColumns - 1, menu.row, u"►", menu.Attribute());
  return appearance.DrawResult();
}

EFI_STATUS TextPageMenuHandleAction(TextPageMenu& menu, TextActionReader& reader) {
  const PAGE_INFO* page = gTextApplication ? GetPageInfo(gTextApplication->current_page) : nullptr;
  if (!reader.IsKey() || !page || !page->Handle || page->Has(kPageModal) || menu.tabs.empty()) return EFI_UNSUPPORTED;
  const KEY_ACTION action = reader.MappedAction();
  if (action != KEY_ACTION_LEFT && action != KEY_ACTION_RIGHT) return EFI_UNSUPPORTED;
  const size_t count = menu.tabs.size();
  const size_t index = (menu.selected + (action == KEY_ACTION_RIGHT ? 1 : count - 1)) % count;
  if (!menu.on_sub_page) menu.Report({TextReport::Kind::PageChoice, menu.tabs[index].page});
  return EFI_SUCCESS;
}

EFI_STATUS TextPageMenuSetFocus(TextPageMenu& menu, bool focused) {
  menu.focused = focused;
  return EFI_SUCCESS;
}

EFI_STATUS TextPageMenuSetDimensions(TextPageMenu& menu, size_t width, size_t height) {
  menu.SetVisibleWidth(width);
  return menu.TextControl::SetDimensions(menu.visible_width, height);
}

}  // namespace

TextControlTable<TextPageMenu> TextPageMenuMethods = {
    .Initialize = TextPageMenuInitialize,
    .Draw = TextPageMenuDraw,
    .HandleAction = TextPageMenuHandleAction,
    .SetFocus = TextPageMenuSetFocus,
    .SetDimensions = TextPageMenuSetDimensions,
};

void TextPageMenu::SetVisibleWidth(size_t columns) { visible_width = Minus(columns, kMargins); }
