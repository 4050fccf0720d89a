// What the flash utility and the profile dialog have in common: the screen around their lists, and how they run.
#pragma once

#include <string_view>

#include "app/layout/template.h"
#include "app/theme.h"
#include "update/files/file_browser.h"

namespace tool_page {

enum : StyleId {
  kPage = 0xAB800,
  kBackground,
  kLogo,
  kWordmark,
  kTitle,
  kFlashIcon,
  kFlashCaption,
  kModel,
  kVersion,
  kDate,
  kPath,
  kDriveCaption,
  kFolderCaption,
  kRule,
  kDriveList,
  kFileList,
  kHelpPane,
  kHelpIcon,
  kHelpCaption,
  kHelpKeys,
  kExit,
  kFirstOwn,
};

constexpr PictureId kBackgroundPicture = 2050;
constexpr PictureId kChipPicture = 8600;

constexpr int32_t kListTop = 230;
constexpr int32_t kDriveListLeft = 90;
constexpr int32_t kDriveListWidth = 180;
constexpr int32_t kFileListLeft = 320;
constexpr int32_t kFileListWidth = 660;

// A list's frame makes it 8 pixels higher than its box.
constexpr auto ListBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  return Box(x, y, width, height) + theme::List() + Set(Property::FitRows, false);
}
constexpr auto Caption(int32_t x, int32_t y, int32_t width) {
  return Box(x, y, width, 24) + theme::Line(theme::kMedium, theme::kSecondary);
}
constexpr auto Reading(int32_t x, int32_t y, int32_t width) {
  return Box(x, y, width, 24) + theme::Line(theme::kMedium);
}

// All but the two lists and the Exit button.
// clang-format off
constexpr auto kSharedStyles = StyleTable(
    Style(kPage, theme::FullScreen()),
    Style(kBackground, theme::FullScreen(), Picture(kBackgroundPicture)),
    Style(kLogo, theme::Logo()),
    Style(kWordmark, theme::Wordmark()),
    Style(kTitle, Box(47, 66, 960, 28), theme::Line(theme::kLarge)),
    Style(kFlashIcon, At(47, 112), theme::Icon(kChipPicture, 20)),
    Style(kFlashCaption, Caption(75, 110, 400)),
    Style(kModel, Reading(105, 135, 290)),
    Style(kVersion, Reading(400, 135, 400)),
    Style(kDate, Reading(818, 135, 190)),
    Style(kRule, theme::Hairline(47, 167, 930)),
    Style(kPath, Reading(47, 175, 930)),
    Style(kDriveCaption, Caption(kDriveListLeft + theme::kFrameInset, 206, 200)),
    Style(kFolderCaption, Caption(kFileListLeft + theme::kFrameInset, 206, 400)),
    Style(kHelpPane, Box(40, 585, 940, 105)),
    Style(kHelpIcon, At(4, 2), theme::Icon(picture::kInformation, 26)),
    Style(kHelpCaption, Box(35, 3, 400, 24), theme::Line(15, theme::kSecondary)),
    Style(kHelpKeys, At(65, 30), theme::Paragraph(875, theme::kMedium)));
// clang-format on

struct Content {
  LayoutItemKind kind;
  ItemHandler on_key;
  EFI_STRING_ID title;
  EFI_STRING_ID help;
  bool hide_logo;
};

// The rows that kSharedStyles styles.
std::vector<LayoutTemplateEntry> SharedRows(const Content& content);
constexpr LayoutTemplateEntry ListRow(StyleId style, ItemHandler handler) {
  return List(style, kPage, handler).Kind(LayoutItemKind::FileList);
}

void ShowRunningFirmware(LayoutNode* page, std::string_view model);
// Writes the path line and gives the file list its rows afresh.
void ShowFolder(LayoutNode* page, const FileBrowser& browser);

// Dialogs then return to this list, at the row that was chosen.
void RememberChoice(LayoutItem& list, int32_t row);

// Null when the page has no such element.
LayoutItem* ItemOf(LayoutNode* page, StyleId style);
void SetElementText(LayoutNode* page, StyleId style, std::u16string_view text);
// An absent element has no controls. One that comes back gets them when its page is next shown.
void SetElementPresent(LayoutNode* page, StyleId style, bool present);

// Shows the page at once, and reads neither keys nor pointer.
void PaintPage(LayoutNode* page);
// Lets the user work until `done` is set. Lists report as on a page, and the dialogs that come and go meanwhile end
// neither this loop nor one under it.
void RunUntil(const bool& done);

}  // namespace tool_page
