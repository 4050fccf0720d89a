#include "update/flash/flash_page.h"

#include "app/dialogs/message_box.h"
#include "app/entry/update_capsule.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "engine/hii/hii_strings.h"
#include "gui/controls/progress_bar.h"
#include "gui/event_loop.h"
#include "platform/base/format.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/request_variables.h"
#include "resources/strings.h"
#include "update/connection.h"
#include "update/flash/flashing.h"
#include "update/internet/internet_update.h"
#include "update/internet/method_panel.h"
#include "update/tool_page.h"

namespace {

using namespace tool_page;

enum : StyleId {
  kInternet = kFirstOwn,
  kInternetRule,
  kStorageIcon,
  kStorageCaption,
  kFilePane,
  kFileIcon,
  kFileCaption,
  kFileModel,
  kFileVersion,
  kFileDate,
  kFileRule,
  kProgressText,
  kProgressBar,
};

constexpr PictureId kStoragePicture = 8601;
constexpr PictureId kFilePicture = 8602;

// The lists end above the pane of the selected file.
constexpr int32_t kListBottom = 474;

constexpr auto DriveColumn(int32_t top) {
  constexpr int32_t kCaptionHeight = 28;
  return Style(kStorageIcon, At(kDriveListLeft + 3, top + 3), theme::Icon(kStoragePicture, 20)) +
         Style(kStorageCaption, Reading(kDriveListLeft + 30, top + 1, 198)) +
         Style(kDriveList,
               ListBox(kDriveListLeft, top + kCaptionHeight, kDriveListWidth, kListBottom - top - kCaptionHeight));
}

// clang-format off
constexpr auto kStyles = StyleTable(
    kSharedStyles,
    Style(kInternet, Box(kDriveListLeft, kListTop, kDriveListWidth, 38), theme::FramedButton()),
    Style(kInternetRule, theme::Hairline(kDriveListLeft + 3, 275, kDriveListWidth - 6)),
    DriveColumn(kListTop),
    Style(kFileList, ListBox(kFileListLeft, kListTop, kFileListWidth, kListBottom - kListTop)),
    Style(kFilePane, Box(42, 487, 940, 83)),
    Style(kFileIcon, At(5, 16), theme::Icon(kFilePicture, 20)),
    Style(kFileCaption, Caption(33, 14, 400)),
    Style(kFileModel, Reading(63, 41, 290)),
    Style(kFileVersion, Reading(358, 41, 400)),
    Style(kFileDate, Reading(776, 41, 164)),
    Style(kFileRule, theme::Hairline(47, 572, 930)),
    Style(kProgressText, Reading(100, 614, 770)),
    Style(kProgressBar, Box(100, 640, 770, 20), Background(theme::kPanel)),
    Style(kExit, Box(885, 714, 120, 35), theme::FramedButton(), Set(Property::TextSize, theme::kLarge)));
constexpr auto kDriveColumnBelowInternet = DriveColumn(281);
// clang-format on

// The label of the Internet button follows the link, which a concentrator may end while the user looks elsewhere.
class LinkWatch final : public CTickClient {
 public:
  static constexpr uint32_t kMilliseconds = 500;

  void Tick() override {
    if (!IsUpdateOnline()) ShowInternetState(false);
  }
};

LinkWatch gLinkWatch;
NodePtr gFlashPage;
NodePtr gReturnPage;
ItemPtr gReturnFocus;
FileBrowser gBrowser(u".cap", u".CAP");

void LeaveFlashUtility() {
  if (MessageBoxByIds(Str::FlashTitle, Str::LeaveFlashQuestion, kBoxYesNo) != kChoiceYes) return;
  gMainPage = gReturnPage;
  gMainPageFocus = gReturnFocus;
  FreeLayoutTree(gFlashPage);
  ShowInternetState(false);
  FreeDriveList();
  // These boot modes have no other page, and cannot go on to an operating system.
  if (IsFlashBootMode()) {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    HaltForever();
  }
  if (!gMainPage) EndMainLoop();
  ReturnToMainPage();
}

void OnFlashPageKey(LayoutItem&, ItemEvent key) {
  if (key == ITEM_EVENT_CANCEL) LeaveFlashUtility();
}

void RefreshFlashFileList() {
  ShowFolder(gFlashPage, gBrowser);
  gMainPageFocus = ItemOf(gFlashPage, kFileList);
  ReturnToMainPage();
}

void OnFlashDriveChosen(LayoutItem& list, int32_t row) {
  if (row == kListFill) {
    list.data.rows.clear();
    for (const Drive& drive : gDriveList.volumes) list.data.rows.push_back(drive.text);
    return;
  }
  RememberChoice(list, row);
  if (row == kListLeft) return LeaveFlashUtility();
  if (gBrowser.Enter(gDriveList.volumes[row].root)) return RefreshFlashFileList();
  MessageBoxByIds(Str::FlashTitle, Str::ReadingFailed);
}

void OnFlashFileChosen(LayoutItem& list, int32_t row) {
  if (row == kListFill) return;
  RememberChoice(list, row);
  if (row == kListLeft) return LeaveFlashUtility();
  const FileBrowser::Choice choice = gBrowser.Choose(row);
  if (choice.kind == FileBrowser::Choice::Moved) return RefreshFlashFileList();
  if (choice.kind == FileBrowser::Choice::File) return BiosFileCheck(choice.path);
  MessageBoxByIds(Str::FlashTitle, Str::ReadingFailed);
}

constexpr LayoutTemplateEntry kOwnRows[] = {
    Button(kInternet, kPage, Str::InternetOffline, StartInternetUpdate),
    Image(kInternetRule, kPage),
    Image(kStorageIcon, kPage),
    Label(kStorageCaption, kPage, Str::StorageDevices),
    ListRow(kDriveList, OnFlashDriveChosen),
    ListRow(kFileList, OnFlashFileChosen),
    Panel(kFilePane, kPage),
    Image(kFileIcon, kFilePane),
    Label(kFileCaption, kFilePane, Str::FileCaption),
    Label(kFileModel, kFilePane, Str::ModelLabel),
    Label(kFileVersion, kFilePane, Str::VersionLabel),
    Label(kFileDate, kFilePane, Str::DateLabel),
    Image(kFileRule, kPage),
    Label(kProgressText, kPage, Str::FlashProcessing),
    Widget(WidgetType::ProgressBar, kProgressBar, kPage)
        .Kind(LayoutItemKind::ProgressBar)
        .Value(ValueKind::I64, ConstraintKind::Progress),
    Button(kExit, kPage, Str::ToolExit, LeaveFlashUtility),
};

void SetFlashProgressBarVisible(bool visible) {
  SetElementPresent(gFlashPage, kHelpPane, !visible);
  for (const StyleId style : {kProgressText, kProgressBar}) SetElementPresent(gFlashPage, style, visible);
}

void BuildFlashUtilityPage(const BOARD_ITEM_CONTROL& items) {
  std::vector<LayoutTemplateEntry> rows = SharedRows(
      {LayoutItemKind::ToolPage, OnFlashPageKey, Str::FlashUtilityTitle, Str::FlashHelpKeys, items.HideLogo != 0});
  rows.insert(rows.end(), std::begin(kOwnRows), std::end(kOwnRows));
  if (!items.InternetUpdate) RemoveElementsById(rows, std::array<ElementId, 2>{kInternet, kInternetRule});
  if (gDriveList.volumes.empty()) RemoveElementsById(rows, std::array<ElementId, 2>{kDriveList, kFileList});
  RebuildLayoutTree(gFlashPage, rows, kStyles);
  if (items.InternetUpdate) ApplyStyleTable(gFlashPage, kDriveColumnBelowInternet);
  ShowInternetState(IsUpdateOnline());
  SetFlashProgressBarVisible(false);
}

void ShowCurrentBiosInfo() {
  if (const std::string model = GetFlashImageInfo().model; !model.empty()) ShowRunningFirmware(gFlashPage, model);
}

}  // namespace

EFI_STATUS OpenFlashUtility() {
  EnumerateDrives();
  const BOARD_ITEM_CONTROL items =
      GetVariableAs<BOARD_ITEM_CONTROL>(kBoardItemControlName, kBoardItemControlGuid).value_or(BOARD_ITEM_CONTROL{});
  BuildFlashUtilityPage(items);
  ShowCurrentBiosInfo();
  gBrowser.Start(u"fs0:\\");
  ShowFolder(gFlashPage, gBrowser);

  gReturnPage = std::exchange(gMainPage, gFlashPage);
  gReturnFocus = gMainPageFocus;
  ShowFlashPageAtDrives();
  FlashFromCapsuleOnUpdateBoot();
  if (items.InternetUpdate && !IsFlashBootMode()) ShowUpdateMethodPanel();
  return kEnterQvUpdate.Write(0, kVariableStoredBoot);
}

void ShowFlashPageAtDrives() {
  gMainPageFocus = ItemOf(gFlashPage, kDriveList);
  ReturnToMainPage();
}

void ShowFlashFileInfo(const FlashImageInfo& info) {
  SetElementText(gFlashPage, kFileModel, Format(u"%s%a", HiiText(Str::ModelLabel), info.model));
  SetElementText(gFlashPage, kFileVersion, Format(u"%s%a%a", HiiText(Str::VersionLabel), info.major, info.minor));
  SetElementText(gFlashPage, kFileDate, Format(u"%s%a", HiiText(Str::DateLabel), info.date));
  ReturnToMainPage();
}

void ShowFlashedName(const FlashImageInfo& info) {
  SetElementText(gFlashPage, kPath,
                 Format(u"%s%s%a-KORU-%a%a.CAP", HiiText(Str::FilePathLabel), gBrowser.Folder(), info.model, info.major,
                        info.minor));
}

void ShowInternetState(bool online) {
  CEventLoop& loop = CEventLoop::Instance();
  loop.RemoveTickClient(&gLinkWatch);
  if (online && gFlashPage) loop.AddTickClient(&gLinkWatch, LinkWatch::kMilliseconds);
  LayoutNode* button = FindLayoutNodeByStyleId(gFlashPage, kInternet);
  SetNodeText(button, online ? Str::InternetOnline : Str::InternetOffline);
  // The page may be in front, with nothing else to bring the change to the screen.
  ProcessLayoutUpdates(button);
}

void ShowFlashProgressPage() {
  ItemOf(gFlashPage, kProgressBar)->data.value = 0;
  SetFlashProgressBarVisible(true);
  ReturnToMainPage();
  CEventLoop::Instance().PaintOnly();
}

void ShowFlashProgress(uint32_t done, uint32_t total) {
  LayoutNode& bar = *FindLayoutNodeByStyleId(gFlashPage, kProgressBar);
  const uint64_t percent = total ? uint64_t{done} * 100 / total : 0;
  if (std::exchange(bar.item.data.value, percent) == percent) return;
  bar.As<CProgressBar>()->SetProgress(done, total);
  CEventLoop::Instance().PaintOnly();
}

void HideFlashProgress() {
  SetFlashProgressBarVisible(false);
  SetElementText(gFlashPage, kPath, HiiText(Str::FilePathLabel) + gBrowser.Folder());
  ReturnToMainPage();
}
