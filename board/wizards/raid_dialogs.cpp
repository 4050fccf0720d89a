/*
 * Builds and runs three modal pages: a question before a volume is made, a result page, and a
 * browser of the existing volumes. They share one style table and one tree, gDialog, so only one
 * of them can exist at a time. Each page is rebuilt from its template, has its empty parts filled
 * in by style id, and is then handed to RunDialog, which shows it, waits for its end and frees the
 * tree. The answer survives in gAccepted. The volume page also changes while it is open, as its
 * buttons replace the details and the disk lines.
 */
#include "board/wizards/raid_dialogs.h"

#include "app/dialogs/message_box.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/theme.h"
#include "board/wizards/wizard_page.h"
#include "engine/hii/hii_strings.h"
#include "platform/base/format.h"
#include "resources/strings.h"

namespace {

using namespace theme;

constexpr PictureId kSataDiskPicture = 8405;
constexpr PictureId kPcieDiskPicture = 8406;
constexpr PictureId kWarningPicture = 8407;
constexpr PictureId kDonePicture = 8408;

// Taken from the wizard's page so that the dialogs line up with the column beneath them.
constexpr int32_t kLeft = WizardPage::kLeft;
constexpr int32_t kWidth = WizardPage::kWidth;

// Each id serves both to find a style in kStyles and to find a node through Part. The three
// templates use the same ids, so a change of one style can move a part on several pages.
enum : StyleId {
  kFrame = 0xD8C1,
  kBackdrop,
  kSurface,
  kWarningIcon,
  kDoneIcon,
  kTitleText,
  kMessage,
  kAdvice,
  kVolumeText,
  kVolumeDetails,
  kSeparator,
  kDisksCaption,
  kDisks,
  kYes,
  kCancel,
  kLoneButton,
  kVolumeButton,
};

// Set by Yes alone. Cancel and Ok end the dialog without touching it.
bool gAccepted = false;

void OnRaidConfirmYes() {
  gAccepted = true;
  EndModalDialog();
}

// The message has no text here because the caller supplies the warning.
constexpr LayoutTemplateEntry kConfirmTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kSurface, kFrame),
    Image(kWarningIcon, kFrame),
    Label(kTitleText, kFrame, Str::RaidTitle),
    Label(kMessage, kFrame),
    Image(kSeparator, kFrame),
    Grid(kDisks, kFrame),
    Button(kYes, kFrame, Str::Yes, OnRaidConfirmYes),
    Button(kCancel, kFrame, Str::Cancel, EndModalDialog),
};

// Its single button carries the handler of Yes, which lets the caller tell a press of it from any
// other way of leaving the page.
constexpr LayoutTemplateEntry kResultTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kSurface, kFrame),
    Image(kDoneIcon, kFrame),
    Label(kTitleText, kFrame, Str::RaidTitle),
    Label(kMessage, kFrame, Str::RaidCreated),
    Label(kVolumeText, kFrame),
    Image(kSeparator, kFrame),
    Label(kDisksCaption, kFrame, Str::RaidUsedDisks),
    Grid(kDisks, kFrame),
    Button(kLoneButton, kFrame, Str::Yes, OnRaidConfirmYes),
};

// The volume buttons are missing here because their number is known only at run time.
constexpr LayoutTemplateEntry kVolumeTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kSurface, kFrame),
    Label(kTitleText, kFrame, Str::RaidVolumes),
    Label(kAdvice, kFrame, Str::RaidVolumeAdvice),
    Label(kVolumeDetails, kFrame),
    Image(kSeparator, kFrame),
    Label(kDisksCaption, kFrame, Str::RaidUsedDisks),
    Grid(kDisks, kFrame),
    Button(kLoneButton, kFrame, Str::Ok, EndModalDialog),
};

// The surface covers the wizard's exactly. Yes keeps clear of the wizard's Next, where a click too many would land.
// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, FullScreen()),
    Style(kBackdrop, FullScreen()),
    Style(kSurface, DialogBand(430, 172)),
    Style(kWarningIcon, At(151, 187), Icon(kWarningPicture, 32)),
    Style(kDoneIcon, At(151, 187), Icon(kDonePicture, 32)),
    Style(kTitleText, Box(kLeft, 185, kWidth, 36), Line(28)),
    Style(kMessage, At(kLeft, 236), Paragraph(kWidth, kMedium)),
    Style(kVolumeText, At(kLeft, 300), Paragraph(kWidth, kLarge)),
    Style(kAdvice, At(kLeft, 224), Paragraph(kWidth, kMedium, kSecondary)),
    Style(kVolumeDetails, At(512, 272), Paragraph(317, kLarge)),
    Style(kSeparator, Hairline(kLeft, 398, kWidth)),
    Style(kDisksCaption, Box(kLeft, 402, kWidth, 22), Line(kMedium, kSecondary)),
    Style(kDisks, Box(kLeft, 426, kWidth, 126)),
    Style(kYes, DialogButton(380, 555)),
    Style(kCancel, DialogButton(514, 555)),
    Style(kLoneButton, DialogButton(447, 555)));
// clang-format on

NodePtr gDialog;

// The node belongs to gDialog, so the pointer must not be used after the tree is rebuilt or freed.
LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gDialog, style); }

// True when it was left with Yes.
bool RunDialog(LayoutNode* focus) {
  // Cleared on each run, or a Yes from an earlier dialog would still count.
  gAccepted = false;
  ShowLayoutPage(gDialog, &focus->item);
  RunModalDialog();
  // The tree goes only after the dialog has ended. From here on, the focus and all nodes found by
  // Part are invalid.
  FreeLayoutTree(gDialog);
  return gAccepted;
}

// Serves the first display as well as each later choice, so the old disk lines are removed before
// new ones are added; otherwise they would pile up.
void ShowRaidVolumeInfo(uint8_t index) {
  const RaidVolume volume = RstRaidRequest().DescribeVolume(index);
  SetNodeText(Part(kVolumeDetails),
              Format(HiiText(Str::RaidVolumeDetails), volume.name, volume.level, volume.size, volume.status));
  FreeLayoutChildren(Part(kDisks));
  AddRaidDiskLines(*Part(kDisks), volume.disks);
}

void OnRaidVolumeSelect(LayoutItem& button) {
  // The parameter is the driver's volume number, not the row on the page. With volumes 0 and 2,
  // the second button carries 2.
  ShowRaidVolumeInfo(static_cast<uint8_t>(button.data.parameter));
  // Shows the changed page again with the focus still on the pressed button.
  ShowLayoutPage(gDialog, &button);
}

void BuildRaidVolumePage(std::span<const uint8_t> volumes) {
  constexpr int32_t kRowPitch = 31;
  RebuildLayoutTree(gDialog, kVolumeTemplate, kStyles);
  // The top of the next button. The exchange hands out the old value and stores the next one, so
  // the buttons start at 268, 299 and 330.
  int32_t y = 268;
  for (const uint8_t volume : volumes) {
    LayoutNode& button =
        AppendStyledNode(*gDialog, Button(kVolumeButton, kFrame, 0, OnRaidVolumeSelect).Parameter(volume),
                         Box(kLeft - kFrameInset, std::exchange(y, y + kRowPitch), 296, 34) + FramedButton());
    // Asking for the name opens the volume's page in the driver, along with those of its member
    // disks.
    SetNodeText(&button, RstRaidRequest().DescribeVolume(volume).name);
  }
  // Ok comes last in the order of the focus.
  AppendLayoutChild(*gDialog, *Part(kLoneButton));
}

}  // namespace

// The lines are appended to what the grid already holds, so a caller that refills it must empty it
// first.
void AddRaidDiskLines(LayoutNode& grid, const RaidDisks& disks) {
  // Half the column less 2 lets two lines stand side by side. Three rows of 42 fill the 126 of the
  // disk grid, which makes room for six disks. The indent of 40 leaves 8 between the picture of 32
  // and the text.
  constexpr int32_t kLineWidth = kWidth / 2 - 2, kLineHeight = 42, kTextIndent = 40;
  for (const RaidDisk& disk : disks) {
    LayoutNode& line = AppendStyledNode(grid, Panel(0, 0), Size(kLineWidth, kLineHeight));
    AppendStyledNode(line, Image(0, 0),
                     At(0, 4) + Icon(disk.interface == kSataDisks ? kSataDiskPicture : kPcieDiskPicture, 32));
    const auto text_style = Box(kTextIndent, 0, kLineWidth - kTextIndent, kLineHeight) + Line(kSmall);
    SetNodeText(&AppendStyledNode(line, Label(0, 0), text_style), disk.text);
  }
}

bool RunRaidConfirm(EFI_STRING_ID warning, const RaidDisks& disks) {
  RebuildLayoutTree(gDialog, kConfirmTemplate, kStyles);
  SetNodeText(Part(kMessage), warning);
  // This page has no caption above the disks, so the grid moves up from the 426 of the shared
  // style.
  AddNodeProperties(*Part(kDisks), Set(Property::Top, 412));
  AddRaidDiskLines(*Part(kDisks), disks);
  // An Enter that is held down must not get through both questions.
  return RunDialog(Part(kCancel));
}

void RunRaidResultPage(const RaidVolume& volume) {
  RebuildLayoutTree(gDialog, kResultTemplate, kStyles);
  SetNodeText(Part(kVolumeText), Format(HiiText(Str::RaidVolumeSummary), volume.name, volume.level, volume.size));
  AddRaidDiskLines(*Part(kDisks), volume.disks);
  // Leaving by any other way than the button skips both the return to the main page and the
  // notice.
  if (!RunDialog(Part(kLoneButton))) return;
  ReturnToMainPage();
  MessageBoxByIds(Str::RaidTitle, Str::RaidResetNotice);
}

void ShowRaidDiskPage() {
  const std::vector<uint8_t> volumes = RstRaidRequest().ListVolumes();
  // Without a volume there would be nothing to describe and no button to focus.
  if (volumes.empty()) return;
  BuildRaidVolumePage(volumes);
  // Must follow the building of the page, whose nodes it fills. The first volume is described
  // before any button is pressed.
  ShowRaidVolumeInfo(volumes.front());
  RunDialog(Part(kVolumeButton));
}
