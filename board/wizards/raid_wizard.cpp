#include "board/wizards/raid_wizard.h"

#include <algorithm>

#include "app/dialogs/message_box.h"
#include "app/layout/layout_tree.h"
#include "app/save/save_changes.h"
#include "app/theme.h"
#include "board/wizards/raid_dialogs.h"
#include "board/wizards/wizard_page.h"
#include "engine/hii/hii_strings.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/request_variables.h"
#include "resources/strings.h"

namespace {

using namespace theme;

enum Step : size_t { kEnableStep, kPortStep, kDisksStep, kFunctionStep, kTypeStep };
constexpr EFI_STRING_ID kSteps[] = {Str::RaidEnableStep, Str::RaidPortStep, Str::RaidDisksStep, Str::RaidFunctionStep,
                                    Str::RaidTypeStep};

enum StorageFunction : uint8_t { kEasyBackup = 0, kSuperSpeed = 1 };

enum : PictureId {
  kPciePicture = 8418,
  kSataPicture,
  kBackupPicture,
  kSpeedPicture,
  kRaid0Picture,
  kRaid1Picture,
  kRaid5Picture,
  kRaid10Picture,
  kModeChangePicture,
};

constexpr WizardChoice kInterfaces[] = {
    {kPcieDisks, Str::RaidPcieMode, kPciePicture},
    {kSataDisks, Str::RaidSataMode, kSataPicture},
};
constexpr WizardChoice kFunctions[] = {
    {kEasyBackup, Str::RaidEasyBackup, kBackupPicture},
    {kSuperSpeed, Str::RaidSuperSpeed, kSpeedPicture},
};
// By function. The first of each needs only the two disks without which the page cannot be reached.
constexpr std::array<WizardChoice, 2> kTypes[] = {
    {{{kRaid1, Str::RaidLevel1, kRaid1Picture}, {kRaid10, Str::RaidLevel10, kRaid10Picture}}},
    {{{kRaid0, Str::RaidLevel0, kRaid0Picture}, {kRaid5, Str::RaidLevel5, kRaid5Picture}}},
};

constexpr int32_t kLeft = WizardPage::kLeft;
constexpr int32_t kWidth = WizardPage::kWidth;
constexpr int32_t kTop = WizardPage::kTop;

// These last for as long as the driver is loaded.
uint8_t gInterface = kPcieDisks;
uint8_t gFunction = kEasyBackup;
uint8_t gType = kRaid0;

RaidDisks ListCandidateDisks() { return RstRaidRequest().ListDisks(static_cast<DiskInterface>(gInterface)); }

// The board switches the mode when it finds the flag at the next start.
void OnRaidWizard() {
  if (MessageBoxByIds(Str::RaidTitle, Str::RaidEnableQuestion, kBoxYesNo) != kChoiceYes || !GuiSaveChanges()) return;
  kWizardRaidFlag.Write(1, kVariableStoredBoot);
  EndSetupWithReset();
}

void CreateVolume(LayoutItem& button) {
  const auto type = static_cast<RaidType>(gType);
  RaidDisks disks = ListCandidateDisks();
  if (type != kRaid0 && disks.size() > DisksNeededFor(type)) disks.resize(DisksNeededFor(type));
  if (!RunRaidConfirm(Str::RaidFirstWarning, disks) || !RunRaidConfirm(Str::RaidSecondWarning, disks)) {
    return ReturnToWizard(button);
  }
  const std::optional<uint8_t> index = RstRaidRequest().CreateVolume(type, disks);
  if (!index) {
    MessageBoxByIds(Str::RaidTitle, Str::RaidNotCreated);
    return ReturnToWizard(button);
  }
  const RaidVolume volume = RstRaidRequest().DescribeVolume(*index);
  RunRaidResultPage(volume);
  EndSetupWithReset();
}

void ShowPortPage();
void ShowDisksPage();
void ShowFunctionPage();

void ShowTypePage() {
  const size_t disk_count = ListCandidateDisks().size();
  std::array types = kTypes[gFunction];
  for (WizardChoice& type : types) type.enabled = disk_count >= DisksNeededFor(static_cast<RaidType>(type.value));
  // Next must create what this page shows as chosen, and not what was chosen on the other one or with more disks.
  if (std::ranges::none_of(types, [](const WizardChoice& type) { return type.enabled && type.value == gType; })) {
    gType = types.front().value;
  }
  WizardPage page(WizardPane::Raid, kSteps, kTypeStep, Str::RaidTypeTitle, Str::RaidTypePrompt);
  page.AddChoices(types, gType);
  page.AddBack(ShowFunctionPage);
  page.AddNext(Str::WizardNext, CreateVolume, types.front().enabled);
  page.Finish();
}

void ShowFunctionPage() {
  WizardPage page(WizardPane::Raid, kSteps, kFunctionStep, Str::RaidFunctionTitle, Str::RaidFunctionPrompt);
  page.AddChoices(kFunctions, gFunction);
  page.AddBack(ShowDisksPage);
  page.AddNext(Str::WizardNext, ShowTypePage);
  page.Finish();
}

void OnVolumeInfo(LayoutItem& button) {
  ShowRaidDiskPage();
  ReturnToWizard(button);
}

void ShowDisksPage() {
  const RaidDisks disks = ListCandidateDisks();
  const bool has_volumes = !RstRaidRequest().ListVolumes().empty();
  const auto without_disks = has_volumes ? Str::RaidWelcomeOnlyVolumes : Str::RaidWelcomeNoDisks;
  const auto introduction = disks.empty() ? without_disks : Str::RaidWelcome;
  WizardPage page(WizardPane::Raid, kSteps, kDisksStep, Str::RaidDisksTitle);
  page.AddText(introduction, At(kLeft, kTop + 72) + Paragraph(kWidth, kMedium, kSecondary));
  AddRaidDiskLines(page.Add(Grid(0, 0), Box(kLeft, kTop + 166, kWidth, 126)), disks);
  if (has_volumes) page.AddSideButton(Str::RaidVolumeInfo, OnVolumeInfo);
  page.AddBack(ShowPortPage);
  page.AddNext(Str::WizardNext, ShowFunctionPage, disks.size() >= DisksNeededFor(kRaid1));
  page.Finish();
}

void ShowPortPage() {
  WizardPage page(WizardPane::Raid, kSteps, kPortStep, Str::RaidPortTitle, Str::RaidPortPrompt);
  page.AddChoices(kInterfaces, gInterface);
  page.AddNote(picture::kInformation, HiiText(Str::RaidPortNote), kTop + 249);
  page.AddNext(Str::WizardNext, ShowDisksPage);
  page.Finish();
}

void ShowEnablePage() {
  WizardPage page(WizardPane::Raid, kSteps, kEnableStep, Str::RaidEnableTitle, Str::RaidEnablePrompt);
  page.Add(Image(0, 0), At(392, kTop + 106) + PictureSize(240, 72) + Picture(kModeChangePicture));
  page.AddNote(picture::kInformation, HiiText(Str::RaidNote) + u"\n" + HiiText(Str::RaidEnableNote), kTop + 192);
  page.AddNext(Str::Yes, OnRaidWizard);
  page.Finish();
}

}  // namespace

void ShowRaidPane() {
  const auto setup = GetVariableAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
  setup && setup->SataRaidMode ? ShowPortPage() : ShowEnablePage();
}
