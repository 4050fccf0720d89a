#include "update/profiles/profile_dialog.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/text_input_dialog.h"
#include "app/entry/page_model.h"
#include "app/layout/layout_tree.h"
#include "engine/hii/hii_strings.h"
#include "gui/event_loop.h"
#include "platform/base/format.h"
#include "resources/build_settings.h"
#include "resources/strings.h"
#include "update/profiles/settings_export.h"
#include "update/tool_page.h"

namespace {

using namespace tool_page;

constexpr size_t kMaxNameLength = 20;

struct Dialog {
  ProfileCallback callback;
  FileBrowser browser = {u".cmo", u".CMO"};
  NodePtr page = {};
  bool closed = false;
};
Dialog* gDialog = nullptr;

void RefreshProfileFileList() {
  ShowFolder(gDialog->page, gDialog->browser);
  gMainPageFocus = ItemOf(gDialog->page, kFileList);
  ReturnToMainPage();
}

// The question's own end makes the dialog's loop look at the flag.
void CloseProfileDialog() {
  gDialog->closed = MessageBoxIdText(Str::LeaveProfileQuestion, u"", kBoxYesNo) == kChoiceYes;
}

EFI_STRING_ID DescribeLoading(int64_t result) {
  switch (result) {
    case kProfileAccepted:
      return Str::ProfileLoaded;
    case kProfileDamaged:
      return Str::ProfileDamaged;
    case kProfileOfOtherPlatform:
      return Str::ProfileOfOtherPlatform;
    case kProfileOfOtherCpuFamily:
      return Str::ProfileOfOtherCpuFamily;
    default:
      return Str::ProfileNotLoaded;
  }
}

EFI_STRING_ID LoadProfile(std::u16string_view path) {
  Buffer profile = ReadFileOnDrive(gDriveList, path);
  if (!profile) return Str::ProfileNotRead;
  uint64_t size = profile.size();
  void* data = profile.data();
  return DescribeLoading(gDialog->callback(kProfileLoad, &size, &data));
}

void OnProfileLoad(LayoutItem& list, int32_t row) {
  if (row == kListFill) return;
  RememberChoice(list, row);
  if (row == kListLeft) return CloseProfileDialog();
  const FileBrowser::Choice choice = gDialog->browser.Choose(row);
  if (choice.kind == FileBrowser::Choice::Moved) return RefreshProfileFileList();
  if (choice.kind == FileBrowser::Choice::Failed) {
    MessageBoxByIds(Str::ProfileTitle, Str::ProfileNotRead);
  } else if (MessageBoxByIds(Str::ProfileTitle, Str::LoadProfileQuestion, kBoxYesNo) == kChoiceYes) {
    MessageBoxByIds(Str::ProfileTitle, LoadProfile(choice.path));
  }
}

void OnProfileDriveChosen(LayoutItem& list, int32_t row) {
  if (row == kListFill) {
    list.data.rows.clear();
    for (const size_t volume : gDriveList.usb) list.data.rows.push_back(gDriveList.volumes[volume].root);
    return;
  }
  RememberChoice(list, row);
  if (row == kListLeft) return CloseProfileDialog();
  if (gDialog->browser.Enter(gDriveList.Usb(row).root)) return RefreshProfileFileList();
  MessageBoxByIds(Str::ProfileTitle, Str::ProfileNotRead);
}

std::u16string AskForName(EFI_STRING_ID prompt) {
  char16_t name[kMaxNameLength + 1] = {};
  ShowTextInputDialog(kOwnHiiHandle, Str::ProfileTitle, prompt, name, kMaxNameLength);
  return name;
}

// No contents count as a failure.
void SaveInFolder(const std::u16string& name, ByteSpan contents) {
  const std::u16string path = gDialog->browser.Folder() + name;
  const bool sound =
      !contents.empty() && name.find_first_of(u"\\/:") == name.npos && path.size() <= FileBrowser::kMaxPathLength;
  switch (sound ? SaveFileOnDrive(gDriveList, path, contents) : SaveResult::NotWritten) {
    case SaveResult::Saved:
      MessageBoxIdText(Str::ProfileSaved, Format(HiiText(Str::ProfileSavedAs), path));
      break;
    case SaveResult::NotCreated:
      MessageBoxByIds(Str::ProfileShortTitle, Str::UsbFormatUnsupported);
      break;
    case SaveResult::NotWritten:
      MessageBoxByIds(Str::ProfileTitle, Str::ProfileNotSaved);
  }
}

void ExportSettings() {
  const std::u16string name = AskForName(Str::ExportSettingsPrompt);
  const std::u16string text = name.empty() ? u"" : BuildSettingsText();
  if (!text.empty()) SaveInFolder(name + u"_setting.txt", ElementBytes(text));
}

void SaveProfile() {
  const std::u16string name = AskForName(Str::SaveProfilePrompt);
  if (name.empty()) return;
  uint64_t size = 0;
  void* data = nullptr;
  const bool made = gDialog->callback(kProfileSave, &size, &data) == kProfileAccepted && data;
  SaveInFolder(name + u".CMO", made ? Buffer::Adopt(data, size) : Buffer());
}

void OnProfileSave(LayoutItem&, ItemEvent event) {
  if (event == ITEM_EVENT_CANCEL) return CloseProfileDialog();
  const KEY_RECORD key = CEventLoop::Instance().GetKey();
  if (key.ScanCode != SCAN_F2) return;
  (key.ShiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED) ? ExportSettings : SaveProfile)();
  gDialog->browser.Enter(gDialog->browser.Folder());
  RefreshProfileFileList();
}

// clang-format off
constexpr auto kStyles = StyleTable(
    kSharedStyles,
    Style(kDriveList, ListBox(kDriveListLeft, kListTop, kDriveListWidth, 300)),
    Style(kFileList, ListBox(kFileListLeft, kListTop, kFileListWidth, 300)),
    Style(kExit, Box(860, 30, 120, 35), theme::FramedButton()));
// clang-format on

LayoutNode& BuildProfileDialog() {
  std::vector<LayoutTemplateEntry> rows = SharedRows(
      {LayoutItemKind::ProfileDialog, OnProfileSave, Str::ProfileIntroduction, Str::ProfileHelpKeys, gHideLogo});
  rows.push_back(ListRow(kDriveList, OnProfileDriveChosen));
  rows.push_back(ListRow(kFileList, OnProfileLoad));
  rows.push_back(Button(kExit, kPage, Str::ToolExit, CloseProfileDialog));
  return BuildLayoutTree(rows, kStyles);
}

void RunProfileDialog(ProfileCallback callback) {
  Dialog dialog = {callback};
  const ScopedValue open(gDialog, &dialog);
  dialog.page = &BuildProfileDialog();
  dialog.browser.Start(gDriveList.Usb(0).root);
  ShowRunningFirmware(dialog.page, kBoardModel);
  ShowFolder(dialog.page, dialog.browser);

  const ScopedValue main_page(gMainPage, dialog.page);
  const ScopedValue main_focus(gMainPageFocus, nullptr);
  ReturnToMainPage();
  RunUntil(dialog.closed);
  FreeLayoutTree(dialog.page);
}

}  // namespace

EFI_STATUS ShowProfileFileDialog(ProfileCallback callback) {
  // Another driver chooses the moment, so another tool may be open.
  const ScopedValue own_list(gDriveList, {});
  if (EFI_ERROR(EnumerateDrives()) || gDriveList.usb.empty()) {
    MessageBoxByIds(Str::ProfileUnavailable, Str::ProfileNeedsUsbDrive);
    return EFI_LOAD_ERROR;
  }
  RunProfileDialog(callback);
  ReturnToMainPage();
  return EFI_SUCCESS;
}
