// The table of erasable drives. Its questions are pages of the shared message box, whose actions lead back here.
#include "app/binding/refresh.h"
#include "app/dialogs/message_box.h"
#include "app/entry/page_model.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "board/erase/erase_drives.h"
#include "engine/engine_state.h"
#include "engine/hii/hii_strings.h"
#include "engine/setup_ui.h"
#include "gui/containers/page_container.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/engine_service.h"
#include "platform/uefi/request_variables.h"
#include "resources/strings.h"

namespace {

using namespace theme;

// Lists the drives and leads the user through a chain of questions to the erase and a cold reset.
// Each question hands a MessageBoxAction to the message box, and the next step finds its drive in
// gSelectedDrive, which the chosen row has set. BuildSecureErasePage must have created gPage
// before OpenSecureErase can show it. ResumeSecureErase remembers where to return and lists the
// drives anew. Rows refer to gDrives by index, so the list and its rows are always rebuilt
// together.
void OnSecureEraseKey(LayoutItem& page, ItemEvent event);
void ConfirmLeaveSecureErase();

enum : StyleId {
  kPage = 0x8800,
  kBackground,
  kHeaderPanel,
  kTitleText,
  kColumnTitles,
  kPortTitle,
  kNameTitle,
  kStatusTitle,
  kCapacityTitle,
  kDriveList,
  kExit,
  kFooterPanel,
  kLogoImage,
  kWordmarkImage,
  kClock,
  kColumnRule,
  kHelpRule,
  kHelpIcon,
  kIntroduction,
  // The row and cell ids are shared by all drives. What tells one row from another is the
  // parameter of its cells.
  kRow = 0x10000,
  kPortCell,
  kNameCell,
  kStatusCell,
  kCapacityCell,
};

// An entry names its parent, which stands earlier in the table. kDriveList is empty here and gets
// its rows from BuildSecureEraseRows.
constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::Page, kPage, LayoutItemKind::ToolPage).Handler(OnSecureEraseKey),
    Image(kBackground, kPage),
    Image(kHeaderPanel, kPage),
    Image(kFooterPanel, kPage),
    Image(kLogoImage, kPage),
    Image(kWordmarkImage, kPage),
    Widget(WidgetType::Clock, kClock, kPage).Kind(LayoutItemKind::ArrowButton),
    Label(kTitleText, kPage, Str::EraseTitle),
    Panel(kColumnTitles, kPage),
    Label(kPortTitle, kColumnTitles, Str::ErasePortColumn),
    Label(kNameTitle, kColumnTitles, Str::EraseNameColumn),
    Label(kStatusTitle, kColumnTitles, Str::EraseStatusColumn),
    Label(kCapacityTitle, kColumnTitles, Str::EraseCapacityColumn),
    Image(kColumnRule, kPage),
    Widget(WidgetType::VerticalList, kDriveList, kPage),
    Image(kHelpRule, kPage),
    Image(kHelpIcon, kPage),
    Label(kIntroduction, kPage, Str::EraseIntroduction),
    Button(kExit, kPage, Str::ExitButton, ConfirmLeaveSecureErase),
};

constexpr PictureId kFocusedRowPicture = 8430;
constexpr PictureId kHoveredRowPicture = 8431;

// Each title starts where the one before it ends: 50 + 110 = 160, 160 + 290 = 450, 450 + 180 =
// 630. The cells repeat the first three widths, so a change to one of these columns has to be made
// in both places.
constexpr auto ColumnTitle(StyleId id, int32_t x, int32_t width) {
  return Style(id, Box(x, 0, width, 26), Line(kTitle, kSecondary));
}

constexpr auto Cell(StyleId id, int32_t width) {
  return Style(id, Size(width, 30), Line(kMedium), ActiveTextColours());
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kPage, FullScreen(), Set(Property::NavigationMode, NavigationMode::RowWithTab)),
    Style(kBackground, FullScreen(), Background(kScreen)),
    Style(kHeaderPanel, Box(0, 0, kScreenWidth, 86), Background(kPanel)),
    Style(kFooterPanel, Box(0, 695, kScreenWidth, 73), Background(kPanel)),
    Style(kLogoImage, Logo()),
    Style(kWordmarkImage, Wordmark()),
    Style(kClock, Box(22, 41, 170, 36), Text(kSmall)),
    Style(kTitleText, Box(34, 100, 956, 36), Line(24)),
    Style(kColumnTitles, Box(0, 155, kScreenWidth, 26)),
    ColumnTitle(kPortTitle, 50, 110),
    ColumnTitle(kNameTitle, 160, 290),
    ColumnTitle(kStatusTitle, 450, 180),
    ColumnTitle(kCapacityTitle, 630, 360),
    Style(kColumnRule, Hairline(34, 185, 956)),
    Style(kDriveList, Box(0, 190, kScreenWidth, 360), ListLayout(0, 10)),
    Style(kRow, Size(kScreenWidth, 30), GridLayout(50, 0), Set(Property::FocusedImage, kFocusedRowPicture),
          Set(Property::HoverImage, kHoveredRowPicture)),
    Cell(kPortCell, 110),
    Cell(kNameCell, 290),
    Cell(kStatusCell, 180),
    Cell(kCapacityCell, 393),
    Style(kHelpRule, Hairline(34, 596, 956)),
    Style(kHelpIcon, At(11, 619), Icon(picture::kInformation, 26)),
    Style(kIntroduction, At(50, 607), Paragraph(964, 13)),
    Style(kExit, Box(885, 714, 129, 35), FramedButton()));
// clang-format on

NodePtr gPage;
// Owns the records. Clearing it destroys them.
EraseDriveList gDrives;
// Borrowed from gDrives and null until a row is chosen. The later steps check it and fall back to
// showing the page.
EraseDriveRecord* gSelectedDrive = nullptr;
ItemPtr gSelectedCell;
// The page and focus from before this page was opened, restored when the user leaves.
NodePtr gReturnPage;
ItemPtr gReturnFocus;

// The stored setting counts, because that is the mode which the controller runs in. Nothing when it cannot be read.
std::optional<bool> IsSataInRaidMode() {
  const auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
  return setup ? std::optional(setup->SataRaidMode != 0) : std::nullopt;
}

void Ask(EFI_STRING_ID question, MessageBoxAction action) { AskToConfirm(u"", HiiText(question), action); }

// Runs for whichever cell of a row is activated, since all four carry the drive's index. A drive
// that is not supported becomes the selected one but raises no question.
void OnSecureEraseDriveRow(LayoutItem& cell) {
  if (cell.data.parameter >= gDrives.size()) return;
  gSelectedDrive = gDrives[cell.data.parameter].get();
  gSelectedCell = &cell;
  if (gSelectedDrive->status == EraseDriveStatus::NotSupported) return;
  if (gSelectedDrive->status == EraseDriveStatus::Ready) {
    return Ask(Str::EraseQuestion, MessageBoxAction::SecureEraseSecondQuestion);
  }
  // Frozen and locked drives come here and begin with the advice to back up, where a ready drive
  // goes straight to the second question.
  Ask(Str::EraseBackUpFirst, MessageBoxAction::SecureEraseFirstQuestion);
}

// The texts stand in the order of the EraseDriveStatus values, so Ready, which is 3, picks the
// fourth. A new status needs its text at the same position.
EFI_STRING_ID StatusText(EraseDriveStatus status) {
  constexpr EFI_STRING_ID kTexts[] = {Str::DriveNotSupported, Str::DriveFrozen, Str::DriveLocked, Str::DriveReady};
  return kTexts[static_cast<size_t>(status)];
}

// Asking every namespace takes a while, so it waits until the page is wanted.
void BuildSecureEraseRows() {
  // Cleared first, because the next line destroys the record it points to. The page must exist by
  // now, as its list node is used without a check.
  gSelectedDrive = nullptr;
  gDrives.clear();
  // The status is ignored on purpose of showing what was found: an error in the search still
  // leaves the earlier drives in the list.
  EnumerateEraseDrives(gDrives);
  LayoutNode& list = *FindLayoutNodeByStyleId(gPage, kDriveList);
  FreeLayoutChildren(&list);
  for (uint32_t index = 0; index < gDrives.size(); ++index) {
    const EraseDriveRecord& drive = *gDrives[index];
    LayoutNode& row = AppendTemplateNode(list, Grid(kRow, kDriveList));
    // `text` is generic because the status cell passes a string ID and the others a string.
    const auto add_cell = [&](StyleId style, const auto& text) {
      const auto cell = Widget(WidgetType::LinkItem, style, kRow).Kind(LayoutItemKind::Text).Value(ValueKind::Text);
      SetNodeText(&AppendTemplateNode(row, cell.Parameter(index).Handler(OnSecureEraseDriveRow)), text);
    };
    add_cell(kPortCell, drive.port);
    add_cell(kNameCell, drive.name);
    add_cell(kStatusCell, StatusText(drive.status));
    add_cell(kCapacityCell, drive.capacity);
  }
  // The styles are applied once the rows exist, so that the new nodes get theirs as well.
  ApplyStyleTable(&list, kStyles);
}

// The tree is always built with the logo, which is then taken out again if it is to be hidden.
void BuildSecureEraseTemplate() {
  RebuildLayoutTree(gPage, kTemplate, kStyles);
  if (gHideLogo) FreeLayoutTree(FindLayoutNodeByStyleId(gPage, kLogoImage));
}

// Not meant for Success, which would be shown as a stopped erase; RunSecureErase handles that case
// itself. A frozen drive leads to the offer of a reset, and the remaining failures share one text.
void ShowSecureEraseResult(SecureEraseResult result) {
  if (result == SecureEraseResult::Frozen) return Ask(Str::EraseFrozen, MessageBoxAction::ResetToUnfreezeDrive);
  Ask(result == SecureEraseResult::Unsupported ? Str::EraseUnsupported : Str::EraseStopped,
      MessageBoxAction::SecureEraseResult);
}

void ConfirmLeaveSecureErase() {
  // Any answer but yes, including closing the box, stays on the page.
  if (MessageBoxByIds(Str::EraseTitle, Str::EraseLeaveQuestion, kBoxYesNo) != kChoiceYes) return;
  gMainPage = gReturnPage;
  gMainPageFocus = gReturnFocus;
  ReturnToMainPage();
}

void OnSecureEraseKey(LayoutItem&, ItemEvent event) {
  if (event == ITEM_EVENT_CANCEL) ConfirmLeaveSecureErase();
}

// The progress box, for as long as the object lives. The erase command tells nothing of its progress and blocks, so a
// timer moves the bar by the drive's own estimate.
class EraseProgress {
 public:
  // The box is opened before the timer starts, so the first tick already has one to update. The
  // estimate must not be 0, as the tick divides by it; EstimatedSeconds returns at least 120.
  explicit EraseProgress(uint32_t estimated_seconds) : estimated_seconds_(estimated_seconds) {
    Draw(kProgressOpen, u"", 0);
    timer_ = ScopedEvent::Timer(TimerPeriodic, kTimerSecond, SecureEraseProgressTick, this, TPL_NOTIFY);
  }
  // The timer holds the address of this object, so a copy could not take over its ticks.
  EraseProgress(const EraseProgress&) = delete;

  // The timer is closed first, so that no tick can draw into a box that is already gone.
  ~EraseProgress() {
    timer_.Close();
    Draw(kProgressUpdate, title_.c_str(), kComplete);
    Draw(kProgressClose, u"", kComplete);
  }

 private:
  static constexpr size_t kComplete = 100;

  static void SecureEraseProgressTick(EFI_EVENT, void* context) {
    auto& self = *static_cast<EraseProgress*>(context);
    // Multiplying before dividing keeps the fraction from being lost. With an estimate of 240
    // seconds, the 60th tick gives 60 * 100 / 240 = 25 percent.
    self.Draw(kProgressUpdate, self.title_.c_str(), ++self.elapsed_seconds_ * kComplete / self.estimated_seconds_);
  }

  void Draw(ProgressBoxOperation operation, const char16_t* message, size_t percentage) {
    // Without the engine service the erase still runs, only with no box to show for it.
    if (engine_) engine_->ShowProgressBoxEx(operation, title_.c_str(), message, nullptr, percentage, &box_, nullptr);
  }

  const ENGINE_SERVICE_PROTOCOL* const engine_ = LocateProtocol<ENGINE_SERVICE_PROTOCOL>();
  const std::u16string title_ = HiiText(Str::EraseTitle);
  const size_t estimated_seconds_;
  size_t elapsed_seconds_ = 0;
  // Passed by address to each call, so the box that the open operation stores here is the one
  // updated and closed later.
  void* box_ = nullptr;
  ScopedEvent timer_;
};

// The progress object is destroyed on return, so its box is closed before the caller shows the
// result.
SecureEraseResult EraseWithProgress(EraseDriveRecord& drive) {
  const EraseProgress progress(drive.EstimatedSeconds());
  return drive.EraseDrive();
}

}  // namespace

void ReadSecureEraseRequest() {
  if (kSecureEraseRequest.Read()) gEnterSetupRequested = true;
}

// A setting that cannot be read counts as RAID here, and then no page is built. The old tree is
// freed in either case.
void BuildSecureErasePage() {
  FreeLayoutTree(gPage);
  if (!IsSataInRaidMode().value_or(true)) BuildSecureEraseTemplate();
}

void OpenSecureErase() {
  const std::optional<bool> raid = IsSataInRaidMode();
  // With the mode unknown, neither the page nor the message would be right, so nothing opens.
  if (!raid) return;
  // Without a page the controller was in RAID mode when setup opened, and stays so until the next reset.
  if (*raid || !gPage) {
    MessageBoxByIds(Str::EraseTitle, Str::EraseNeedsAhci);
  } else {
    ResumeSecureErase();
  }
}

void ResumeSecureErase() {
  if (!gPage) return;
  // When this page is already the main one, saving it would make it its own return page, and
  // leaving would lead straight back to it.
  if (gMainPage != gPage) {
    gReturnPage = gMainPage;
    gReturnFocus = gMainPageFocus;
  }
  gMainPage = gPage;
  gMainPageFocus = &gPage->item;
  // The rows have to exist before the values are refreshed and the page is shown.
  BuildSecureEraseRows();
  RefreshLayoutValues(gPage);
  ReturnToMainPage();
}

void ShowSecureErasePage() { ShowLayoutPage(gPage, gSelectedCell); }

void CheckSecureEraseDriveState() {
  if (!gSelectedDrive) return ShowSecureErasePage();
  // The status dates from when the list was built. A frozen drive is sent to the reset question
  // instead of the last confirmation, while a locked one goes on.
  if (gSelectedDrive->status == EraseDriveStatus::Frozen) return ShowSecureEraseResult(SecureEraseResult::Frozen);
  Ask(Str::EraseLastQuestion, MessageBoxAction::SecureEraseConfirmed);
}

// The erase blocks until the drive has finished. A failure leads to its message and leaves the
// machine running; success waits for OK and then resets, so nothing after that call is reached.
void RunSecureErase() {
  if (!gSelectedDrive) return ShowSecureErasePage();
  const SecureEraseResult result = EraseWithProgress(*gSelectedDrive);
  if (result != SecureEraseResult::Success) return ShowSecureEraseResult(result);
  RunMessageBox(u"", HiiText(Str::EraseCompleted), kBoxOk);
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}
