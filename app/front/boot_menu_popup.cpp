#include "app/dialogs/dialog_look.h"
#include "app/dialogs/message_box.h"
#include "app/entry/boot_attempt.h"
#include "app/front/front_page.h"
#include "app/layout/template.h"
#include "engine/boot/boot_menu.h"
#include "engine/boot/launch.h"
#include "platform/base/variable.h"
#include "platform/uefi/board_stores.h"
#include "resources/strings.h"

namespace {

using dialog_look::kColumnWidth;

NodePtr gBootMenuPopupPage;

// The boot menu entry of each row.
std::vector<uint16_t> ListedEntries() {
  std::vector<uint16_t> entries;
  for (uint16_t entry = 0, count = GetBootMenuEntryCount(); entry < count; ++entry) {
    if (!IsBootMenuEntryDisabled(entry)) entries.push_back(entry);
  }
  return entries;
}

void FillBootMenuPopupList(LayoutItem& list, int32_t row) {
  const std::vector<uint16_t> entries = ListedEntries();
  if (row == kListFill) {
    list.data.rows.clear();
    for (const uint16_t entry : entries) list.data.rows.push_back(GetBootMenuEntryName(entry));
  } else if (static_cast<size_t>(row) < entries.size()) {
    BootEntryFromSetup(entries[row]);
  }
}

void CloseBootMenuPopup() { ShowLayoutPage(gMainPage); }

enum : StyleId { kFrame = 40960, kBackdrop, kBand, kColumn, kTitle, kSeparator, kList = 40967, kCancel };

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Grid(kColumn, kFrame),
    Label(kTitle, kColumn, Str::BootMenuTitle),
    Widget(WidgetType::SeparatorLine, kSeparator, kColumn),
    List(kList, kColumn, FillBootMenuPopupList),
    Button(kCancel, kFrame, Str::Cancel, CloseBootMenuPopup),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::TallScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(410)),
    Style(kColumn, Box(dialog_look::kColumnLeft, 239, kColumnWidth, 350)),
    Style(kTitle, dialog_look::Heading(kColumnWidth)),
    Style(kSeparator, dialog_look::Separator()),
    Style(kList, dialog_look::ColumnList(300)),
    Style(kCancel, theme::DialogButton(638, 594)));
// clang-format on

void BuildBootMenuPopup() { RebuildLayoutTree(gBootMenuPopupPage, kTemplate, kStyles); }

}  // namespace

void BootEntryFromSetup(uint16_t entry) {
  {
    const BootAttempt attempt;
    LaunchBootMenuEntry(entry);
  }
  ReturnToMainPage();
}

// With entries that are all disabled, the list is shown, empty.
void ShowBootMenuPopup() {
  if (GetBootMenuEntryCount() == 0) {
    MessageBoxByIds(Str::BootMenuTitle, Str::NoBootableDevices);
    return;
  }
  BuildBootMenuPopup();
  ShowLayoutPage(gBootMenuPopupPage);
}

void OnBootMenuHotKey() {
  const auto items = GetVariableAs<BOARD_ITEM_CONTROL>(kBoardItemControlName, kBoardItemControlGuid);
  if (items && items->BootMenuInSetup && gQvModePage && gShownPage == gQvModePage) ShowBootMenuPopup();
}
