#include "update/tool_page.h"

#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "engine/hii/hii_strings.h"
#include "gui/controls/popup_choice.h"
#include "gui/event_loop.h"
#include "platform/base/format.h"
#include "resources/build_settings.h"
#include "resources/strings.h"

namespace tool_page {

std::vector<LayoutTemplateEntry> SharedRows(const Content& content) {
  std::vector<LayoutTemplateEntry> rows = {
      Root(WidgetType::LinearPage, kPage, content.kind).Handler(content.on_key),
      Image(kBackground, kPage),
      Image(kWordmark, kPage),
      Label(kTitle, kPage, content.title),
      Image(kFlashIcon, kPage),
      Label(kFlashCaption, kPage, Str::FlashCaption),
      Label(kModel, kPage),
      Label(kVersion, kPage),
      Label(kDate, kPage),
      Image(kRule, kPage),
      Label(kPath, kPage),
      Label(kDriveCaption, kPage, Str::DriveCaption),
      Label(kFolderCaption, kPage, Str::FolderCaption),
      Panel(kHelpPane, kPage),
      Image(kHelpIcon, kHelpPane),
      Label(kHelpCaption, kHelpPane, Str::ToolHelp),
      Label(kHelpKeys, kHelpPane, content.help),
  };
  if (!content.hide_logo) rows.push_back(Image(kLogo, kPage));
  return rows;
}

void ShowRunningFirmware(LayoutNode* page, std::string_view model) {
  SetElementText(page, kModel, Format(u"%s %a", HiiText(Str::ModelLabel), model));
  SetElementText(page, kVersion, Format(u"%s %a%a", HiiText(Str::VersionLabel), kFirmwareMajor, kFirmwareMinor));
  SetElementText(page, kDate, Format(u"%s%a", HiiText(Str::DateLabel), kFirmwareDate));
}

void ShowFolder(LayoutNode* page, const FileBrowser& browser) {
  SetElementText(page, kPath, HiiText(Str::FilePathLabel) + browser.Folder());
  LayoutNode* list = FindLayoutNodeByStyleId(page, kFileList);
  if (!list) return;
  list->item.data.rows = browser.Rows();
  list->item.data.value = 0;
  // New controls for the whole page start the list at its top and keep the order of the focus.
  DestroyLayoutWidgets(page);
}

void RememberChoice(LayoutItem& list, int32_t row) {
  gMainPageFocus = &list;
  if (row == kListLeft) return;
  list.data.value = row;
  list.node->Raise(PendingUpdate::Value);
}

LayoutItem* ItemOf(LayoutNode* page, StyleId style) {
  LayoutNode* node = FindLayoutNodeByStyleId(page, style);
  return node ? &node->item : nullptr;
}

void SetElementText(LayoutNode* page, StyleId style, std::u16string_view text) {
  SetNodeText(FindLayoutNodeByStyleId(page, style), text);
}

void SetElementPresent(LayoutNode* page, StyleId style, bool present) {
  LayoutNode* node = FindLayoutNodeByStyleId(page, style);
  if (!node) return;
  node->dormant = !present;
  if (!present) DestroyLayoutWidgets(node);
}

void PaintPage(LayoutNode* page) {
  ShowLayoutPage(page);
  CEventLoop::Instance().PaintOnly();
}

void RunUntil(const bool& done) {
  const ScopedValue lists_report(gModalDialogActive, false);
  const ScopedValue many_passes(gModalAbort, false);
  CEventLoop& loop = CEventLoop::Instance();
  loop.ClearLeftDown();
  while (!done) loop.RunModal();
  loop.WithdrawModalExit();
}

}  // namespace tool_page
