#include "app/dialogs/popup_list.h"

#include <optional>
#include <span>

#include "app/advanced/form_navigation.h"
#include "app/binding/item_values.h"
#include "app/dialogs/dialog_look.h"
#include "app/dialogs/message_box.h"
#include "app/layout/layout_tree.h"
#include "app/layout/template.h"
#include "engine/hii/hii_strings.h"
#include "engine/message_templates.h"
#include "gui/containers/page_container.h"
#include "gui/controls/popup_choice.h"

namespace {

using dialog_look::kColumnWidth;

// Only a row chooses; both buttons just end the dialog.
void OnPopupListOk();
void OnPopupListCancel();

enum : StyleId {
  kFrame = 17,
  kBackdrop = 18,
  kTitle = 20,
  kList = kPopupListElement,
  kOk = 22,
  kCancel = 23,
  kBand = 24,
  kListArea = 25,
  kSeparator = 26,
  kSecondLine = 27,
  kButtonRow = 28,
};

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::PopupListDialog),
    Image(kBackdrop, kFrame),
    Grid(kBand, kFrame),
    Label(kTitle, kBand, Str::SelectFileSystem),
    Label(kSecondLine, kBand),
    Widget(WidgetType::SeparatorLine, kSeparator, kBand),
    Panel(kListArea, kBand),
    List(kList, kListArea, {}).Reports(),
    Panel(kButtonRow, kListArea),
    Button(kOk, kButtonRow, Str::Ok, OnPopupListOk),
    Button(kCancel, kButtonRow, Str::Cancel, OnPopupListCancel),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::TallScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, At(0, dialog_look::kBandTop), Width(theme::kScreenWidth), FitHeight(), Background(theme::kBand),
          GridLayout(dialog_look::kColumnLeft, 5)),
    Style(kTitle, dialog_look::Heading(kColumnWidth)),
    Style(kSecondLine, theme::DialogText(kColumnWidth, theme::kMedium), Set(Property::TextColour, theme::kSecondary)),
    Style(kSeparator, dialog_look::Separator()),
    Style(kListArea, Size(kColumnWidth, 360), Set(Property::NavigationMode, NavigationMode::RowWithTab)),
    Style(kList, At(0, 0), dialog_look::ColumnList(300)),
    Style(kButtonRow, Box(0, 300, kColumnWidth, 60), Set(Property::NavigationMode, NavigationMode::RowStop)),
    Style(kOk, theme::DialogButton(240, 15)),
    Style(kCancel, theme::DialogButton(380, 15)));
// clang-format on

std::vector<std::u16string> gOptions;
ItemPtr gBoundItem;
// How the last run ended, which decides where the focus goes back to.
enum class Ending : uint8_t { RowOrEsc, Ok, Cancel };
Ending gEnding = Ending::RowOrEsc;

void OnPopupListOk() {
  gEnding = Ending::Ok;
  EndModalDialog();
}

void OnPopupListCancel() {
  gEnding = Ending::Cancel;
  EndModalDialog();
}

// A row or Esc goes back to where the user was; the buttons leave the focus to the page, except that Cancel goes back
// to the advanced mode's last tab.
void ShowMainPageAfterList() {
  if (gEnding == Ending::RowOrEsc) return ReturnToMainPage();
  LayoutItem* tab = gEnding == Ending::Cancel && gMainPage == gAdvancedFrame ? gLastSelectedTab.get() : nullptr;
  ShowLayoutPage(gMainPage, tab);
}

void SetPopupListTexts(std::u16string_view title, std::u16string_view second_line) {
  SetNodeText(FindLayoutNodeByStyleId(gPopupListPage, kTitle), title);
  SetNodeText(FindLayoutNodeByStyleId(gPopupListPage, kSecondLine), second_line);
}

// The row of gOptions that was chosen.
std::optional<size_t> RunPopupList(std::u16string_view title, std::u16string_view second_line) {
  BuildPopupListPage();
  BindPopupListToItem(gPopupListPage, gBoundItem);
  SetPopupListTexts(title, second_line);
  gEnding = Ending::RowOrEsc;
  gPopupListChosen = false;
  ShowLayoutPage(gPopupListPage);
  RunModalDialog();

  const bool chosen = gPopupListChosen && gPopupListChoice < gOptions.size();
  const auto row = chosen ? std::optional<size_t>(gPopupListChoice) : std::nullopt;
  gOptions.clear();
  ShowMainPageAfterList();
  return row;
}

// Marks the entries without a text as hidden, as the text menu does.
std::vector<uint16_t> FindChoosableEntries(std::span<PopupMenuItem> entries) {
  std::vector<uint16_t> positions;
  for (PopupMenuItem& entry : entries) {
    if (!entry.IsHidden() && entry.Text == PopupMenuItem::kHidden) entry.State = PopupItemState::HiddenChoice;
    if (!entry.IsHidden()) positions.push_back(static_cast<uint16_t>(&entry - entries.data()));
  }
  return positions;
}

}  // namespace

void BuildPopupListPage() { RebuildLayoutTree(gPopupListPage, kTemplate, kStyles); }

void BindPopupListToItem(LayoutNode* node, LayoutItem* item) {
  LayoutNode* list = FindLayoutNodeByStyleId(node, kList);
  // The list takes on the control's state, and the binding outlasts the menu that it was made for.
  if (!list || !item || !item->control || GetItemConditionState(*item) != ControlState::Normal) return;
  gBoundItem = item;
  BindNodeToQuestion(*list, *item);
}

void GetPopupListOptions(std::vector<std::u16string>& options) { options = gOptions; }

EFI_STATUS ShowPopupList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID second_line, PopupMenuItem* entries,
                         uint16_t count, uint16_t* index) {
  if (!entries || !index) return EFI_INVALID_PARAMETER;
  const std::vector<uint16_t> positions = FindChoosableEntries({entries, count});
  if (positions.empty() || !CanShowDialogs()) {
    AskToConfirm(Messages::Make(Str::Error, Str::NoValidFile), MessageBoxAction::NothingToChoose);
    return EFI_ABORTED;
  }
  if (!package) package = kOwnHiiHandle;
  gOptions.clear();
  for (const uint16_t position : positions) gOptions.push_back(HiiText(package, entries[position].Text));
  const std::optional<size_t> row = RunPopupList(HiiText(package, title), HiiText(package, second_line));
  if (!row) return EFI_ABORTED;
  *index = positions[*row];
  return EFI_SUCCESS;
}
