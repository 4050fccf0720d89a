// The row of tabs. Every page has its own, with that page's tab selected; Left and Right report a PageChoice.
#pragma once

#include "text/controls/page_control.h"

struct PageMenuRecord {
  EFI_GUID form_set;
  EFI_FORM_ID form;
  EFI_HII_HANDLE package;  // null for any
};

// When a board sets it, the tabs are just these pages, in this order.
inline std::optional<std::vector<PageMenuRecord>> gPageMenuList;

struct TextPageMenu;
extern TextControlTable<TextPageMenu> TextPageMenuMethods;

struct TextPageMenu : TextControlClass<TextPageMenu, TextPageControl, TextPageMenuMethods> {
  struct Tab {
    EFI_HII_HANDLE package;
    uint16_t page;
    EFI_STRING_ID title;
  };

  void SetVisibleWidth(size_t columns);

  std::vector<Tab> tabs;
  size_t selected = 0;
  bool on_sub_page = false;  // then only the tab of its top-level page shows
  size_t visible_width = 0;
};
