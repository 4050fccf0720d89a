// A popup with a scrolling list from which one entry is picked. Initialize fills it with a question's options,
// TextListPopupSetItems with the items of a menu, which may be separators, greyed or hidden and may have hot keys.
#pragma once

#include "platform/uefi/key_code_input.h"
#include "text/objects/text_popup.h"
#include "text/screen/screen_buffer.h"

struct TextListPopup;
extern TextControlTable<TextListPopup> TextListPopupMethods;

// It reports the picked entry as a Choice, and Esc as a cancellation. The owner closes it.
struct TextListPopup : TextControlClass<TextListPopup, TextPopup, TextListPopupMethods> {
  bool IsMenu() const { return titled_layout; }
  bool IsSelectable(size_t index) const;
  // Goes round the list until it meets an entry that can be selected; false when there is none.
  bool SelectFrom(size_t index, bool downwards);

  EFI_HII_HANDLE package = nullptr;  // of the entries' texts
  std::vector<PopupMenuItem> items;
  size_t shown_count = 0;  // the hidden items come after these
  size_t selected = 0;
  size_t first_visible = 0;
  SavedScreen beneath;
};

struct PopupMenuDescriptor {
  EFI_HII_HANDLE package = nullptr;
  EFI_STRING_ID title = 0;  // 0 for none, as for the help
  EFI_STRING_ID help = 0;
  std::vector<PopupMenuItem> items;  // the hidden ones last
};

bool IsHotKeyOf(const PopupMenuItem& item, const KEY_RECORD& key);

// Lays the popup out afresh, with the first entry selected.
void TextListPopupSetItems(TextListPopup& popup, PopupMenuDescriptor menu);
