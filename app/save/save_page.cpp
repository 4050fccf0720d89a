#include "app/save/save_page.h"

#include <iterator>

#include "app/dialogs/dialog_look.h"
#include "app/favorites/favorites.h"
#include "app/front/front_page.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/save/change_log.h"
#include "app/save/save_changes.h"
#include "engine/hii/hii_strings.h"
#include "engine/settings/save.h"
#include "resources/strings.h"

namespace {

using dialog_look::kColumnWidth;

enum : StyleId {
  kFrame = 40960,
  kBackdrop,
  kBand,
  kColumn,
  kTitle,
  kSeparator,
  kSubtitle,
  kList,
  kOk = 40978,
  kCancel
};

NodePtr gLogPage;     // whichever of the two was opened last
ChangeLines gListed;  // what the save page shows is what Ok writes

void ListLines(LayoutItem& list, const ChangeLines& lines) {
  list.data.rows = lines.empty() ? ChangeLines{HiiText(Str::NoChanges)} : lines;
}

void FillChangeList(LayoutItem& list, int32_t row) {
  if (row != kListFill) return;
  gListed = BuildChangeLog();
  ListLines(list, gListed);
}

void FillLastModifiedList(LayoutItem& list, int32_t row) {
  if (row == kListFill) ListLines(list, ReadStoredChangeLog());
}

void OnSaveAndReset() {
  ReturnToMainPage();  // a refused save stays there
  if (!MaySaveChanges()) return;
  CommitQvModeChoices();
  UnsavedVariables unsaved = SaveFavorites();
  std::ranges::move(SaveFrontPageLayout(), std::back_inserter(unsaved));
  const std::vector<ListedChange> listed = ListChanges();
  LogSaveBegins(listed);
  UnkeptSettings unkept = SaveAllSettings();
  unkept.variables.insert(unkept.variables.begin(), unsaved.begin(), unsaved.end());
  // After the settings, so that the log never tells of a change that the store lacks.
  LeaveOutUnsavedChanges(gListed, listed, unkept.variables);
  StoreChangeLog(gListed, unkept.variables);
  ReportUnkeptSettings(unkept);
  LogSaveEnded(true);
  gSettingsModified = true;
  EndMainLoop();
}

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),
    Grid(kColumn, kFrame),
    Label(kTitle, kColumn, Str::SaveAndReset),
    Label(kSubtitle, kColumn, Str::SaveAndResetQuestion),
    Widget(WidgetType::SeparatorLine, kSeparator, kColumn),
    List(kList, kColumn, FillChangeList),
    Button(kOk, kFrame, Str::Ok, OnSaveAndReset),
    Button(kCancel, kFrame, Str::Cancel, ReturnToMainPage),
};

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::TallScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(410)),
    Style(kColumn, Box(dialog_look::kColumnLeft, 239, kColumnWidth, 360), GridLayout(0, 0, 0, 4)),
    Style(kTitle, dialog_look::Heading(kColumnWidth)),
    Style(kSubtitle, dialog_look::Body(kColumnWidth)),
    Style(kSeparator, dialog_look::Separator()),
    Style(kList, dialog_look::ColumnList(240)),
    Style(kOk, theme::DialogButton(498, 594)),
    Style(kCancel, theme::DialogButton(638, 594)));
// clang-format on

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gLogPage, style); }

void BuildSaveChangesPage() { RebuildLayoutTree(gLogPage, kTemplate, kStyles); }

void BuildLastModifiedPage() {
  BuildSaveChangesPage();
  SetNodeText(Part(kTitle), Str::LastModifiedTitle);
  SetNodeText(Part(kSubtitle), Str::LastModifiedSubtitle);
  Part(kList)->item.data.handler = FillLastModifiedList;
  FreeLayoutTree(Part(kOk));
}

}  // namespace

void ShowSaveChangesPage() {
  BuildSaveChangesPage();
  ShowLayoutPage(gLogPage, &Part(kOk)->item);
}

void OpenLastModifiedPage() {
  BuildLastModifiedPage();
  ShowLayoutPage(gLogPage);
}
