// The popup menu that other drivers ask for. An entry's callback may change the caller's array while the menu is open.
#include <algorithm>
#include <span>

#include "engine/hii/hii_strings.h"
#include "text/dialogs/list_popup.h"
#include "text/objects/action_reader.h"

namespace {

class PopupMenu {
 public:
  PopupMenu(const PopupMenuDescriptor& texts, std::span<PopupMenuItem> items, uint16_t& index)
      : texts_(texts), items_(items), index_(index) {
    for (PopupMenuItem& item : items_) {
      if (item.Text == PopupMenuItem::kHidden) item.State = PopupItemState::HiddenChoice;
    }
    RebuildTextPopupMenu();
    popup_.SetCallback(this, TextPopupMenuItemCallback);
  }

  EFI_STATUS Run() {
    const size_t wanted = std::find(positions_.begin(), positions_.end(), index_) - positions_.begin();
    if (!popup_.SelectFrom(popup_.IsSelectable(wanted) ? wanted : 0, true)) return EFI_UNSUPPORTED;
    for (TextActionReader reader; !result_;) {
      popup_.Draw();
      FlushScreenLines();
      if (!reader.NextAction() || !reader.IsKey()) continue;
      index_ = positions_[popup_.selected];
      popup_.HandleAction(reader);
      if (IsAbortKey(reader.action.key)) result_ = EFI_ABORTED;
    }
    return *result_;
  }

 private:
  static void TextPopupMenuItemCallback(void* context, TextObject&, const TextReport* report) {
    PopupMenu& menu = *static_cast<PopupMenu*>(context);
    if (report) return menu.Choose(report->index);
    menu.result_ = EFI_ABORTED;
  }

  void Choose(uint16_t entry) {
    const PopupMenuItem item = popup_.items[entry];
    index_ = positions_[entry];
    if (!item.Callback) {
      result_ = EFI_SUCCESS;
      return;
    }
    item.Callback(item.Context, &popup_, &entry);
    RefreshTextPopupMenu();
  }

  bool IsAbortKey(const KEY_RECORD& key) const {
    return std::any_of(popup_.items.begin(), popup_.items.end(), [&](const PopupMenuItem& item) {
      return item.State == PopupItemState::HiddenAbort && IsHotKeyOf(item, key);
    });
  }

  bool CallerChangedItems() const {
    return !std::equal(popup_.items.begin(), popup_.items.end(), positions_.begin(),
                       [&](const PopupMenuItem& shown, size_t position) {
                         const PopupMenuItem& now = items_[position];
                         return shown.Text == now.Text && shown.State == now.State && shown.Callback == now.Callback &&
                                shown.HotKey == now.HotKey;
                       });
  }

  // A callback closes the menu by hiding entries until one without a callback lies under the cursor.
  void RefreshTextPopupMenu() {
    if (!CallerChangedItems()) return;
    const size_t selected = popup_.selected;
    RebuildTextPopupMenu();
    const PopupMenuItem& under_cursor = popup_.items[selected];
    const bool closes = under_cursor.IsHidden() && !under_cursor.Callback;
    if (closes || !popup_.SelectFrom(under_cursor.IsHidden() ? 0 : selected, true)) result_ = EFI_SUCCESS;
  }

  void RebuildTextPopupMenu() {
    PopupMenuDescriptor menu = texts_;
    positions_.clear();
    for (const bool hidden : {false, true}) {
      for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].IsHidden() != hidden) continue;
        positions_.push_back(i);
        menu.items.push_back(items_[i]);
      }
    }
    // A menu that shrinks must leave nothing behind.
    if (popup_.beneath) {
      CopyIntoScreenBuffer(*popup_.beneath);
      MarkScreenDirty();
    }
    TextListPopupSetItems(popup_, std::move(menu));
  }

  const PopupMenuDescriptor texts_;
  const std::span<PopupMenuItem> items_;
  uint16_t& index_;
  std::vector<uint16_t> positions_;  // in the caller's array, of each of the popup's entries
  TextListPopup popup_;
  std::optional<EFI_STATUS> result_;
};

}  // namespace

EFI_STATUS ShowTextPopupMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help, PopupMenuItem* items,
                             uint16_t count, uint16_t* index) {
  if (!items || !index) return EFI_INVALID_PARAMETER;
  return PopupMenu({package ? package : kOwnHiiHandle, title, help}, {items, count}, *index).Run();
}
