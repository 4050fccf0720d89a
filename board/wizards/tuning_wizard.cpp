// Opens the wizard, and runs its OC pane: the system as it is, its use, its cooler, and the gain to expect.
#include "app/dialogs/message_box.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/save/save_changes.h"
#include "app/theme.h"
#include "board/service/setup_service.h"
#include "board/wizards/raid_wizard.h"
#include "board/wizards/wizard_page.h"
#include "engine/hii/hii_strings.h"
#include "gui/controls/spinner.h"
#include "platform/base/format.h"
#include "platform/base/guards.h"
#include "platform/base/protocol.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/tuning_service.h"
#include "resources/strings.h"

namespace {

using namespace theme;

enum Step : size_t { kSystemStep, kScenarioStep, kCoolerStep, kEstimateStep };
constexpr EFI_STRING_ID kSteps[] = {Str::WizardSystemStep, Str::WizardScenarioStep, Str::WizardCoolerStep,
                                    Str::WizardEstimateStep};

constexpr PictureId kBusyPicture = 2323;
enum : PictureId {
  kCpuPicture = 8410,
  kMemoryPicture,
  kDailyPicture,
  kMediaPicture,
  kBoxCoolerPicture,
  kTowerCoolerPicture,
  kWaterCoolerPicture,
  kUnknownCoolerPicture,
};

constexpr WizardChoice kScenarios[] = {
    {kScenarioDailyComputing, Str::WizardDailyComputing, kDailyPicture},
    {kScenarioMediaEditing, Str::WizardMediaEditing, kMediaPicture},
};
constexpr WizardChoice kCoolers[] = {
    {kCoolerBox, Str::WizardBoxCooler, kBoxCoolerPicture},
    {kCoolerTower, Str::WizardTowerCooler, kTowerCoolerPicture},
    {kCoolerWater, Str::WizardWaterCooler, kWaterCoolerPicture},
    {kCoolerUnknown, Str::WizardUnknownCooler, kUnknownCoolerPicture},
};

constexpr int32_t kTop = WizardPage::kTop;

struct SystemSummary {
  std::u16string frequency, ratio, base_clock, temperature, memory;
};

struct Gains {
  uint8_t cpu, memory;
};

// All of this lasts for as long as the driver is loaded.
WizardPane gStartPane = WizardPane::Tuning;
uint8_t gScenario = kScenarioNone;
uint8_t gCooler = kCoolerBox;
std::optional<SystemSummary> gSummary;
std::optional<Gains> gGains;
bool gSpinnerHasRun = false;

NodePtr gSpinner;
NodePtr gCpuSummary;
NodePtr gMemorySummary;

std::u16string InfoText(InfoItem item) {
  std::optional<std::u16string> text;
  GetSystemInfoText(item, text);
  return text.value_or(u"");
}

void TuningWizardFillSummary() {
  if (gSummary) return;
  gSummary = {InfoText(InfoItem::CpuFrequency), InfoText(InfoItem::CpuRatio), InfoText(InfoItem::BaseClock),
              InfoText(InfoItem::CpuTemperature), InfoText(InfoItem::MemoryFrequency)};
}

void ShowSummaryTexts() {
  const auto& [frequency, ratio, base_clock, temperature, memory_frequency] = *gSummary;
  SetNodeText(gCpuSummary, Format(HiiText(Str::WizardCpuSummary), frequency, ratio, base_clock, temperature));
  SetNodeText(gMemorySummary, Format(HiiText(Str::WizardMemorySummary), memory_frequency));
  for (LayoutNode* text : {gCpuSummary.get(), gMemorySummary.get()}) ProcessLayoutUpdates(text);
}

void OnTuningWizardSpinnerDone(uint64_t frames) {
  constexpr uint64_t kLastFrame = 30;
  if (frames != kLastFrame) return;
  FreeLayoutTree(gSpinner);
  ShowSummaryTexts();
}

void StartTuningWizardSpinner() {
  auto* spinner = gSpinner->As<CSpinner>();
  spinner->SetRotatingImage(kBusyPicture);
  spinner->SetFrameCallback(OnTuningWizardSpinnerDone);
  spinner->SetRunning(true);
}

// The service reads the choices from "Setup", which must not keep them yet.
void EstimateGains() {
  BOARD_SETUP* setup = CachedBoardSetup();
  const auto* service = LocateProtocol<TUNING_SERVICE_PROTOCOL>();
  if (!setup || !service) return;
  const ScopedValue scenario(setup->TuningScenario, gScenario);
  const ScopedValue cooler(setup->TuningCooler, gCooler);
  gGains = {service->EstimateGain(TunedPart::Cpu), service->EstimateGain(TunedPart::Memory)};
}

void ConfirmTuning() {
  if (MessageBoxByIds(Str::WizardNotice, Str::WizardTuningQuestion, kBoxYesNo) != kChoiceYes) return;
  BOARD_SETUP* setup = CachedBoardSetup();
  if (!setup) return;
  setup->TuningScenario = gScenario;
  setup->TuningCooler = gCooler;
  const auto* service = LocateProtocol<TUNING_SERVICE_PROTOCOL>();
  if (!service || !MaySaveChanges()) return;
  service->Apply();
  if (GuiSaveChanges()) EndSetupWithReset();
}

void ShowScenarioPage();
void ShowCoolerPage();

void AddGain(WizardPage& page, int32_t x, PictureId picture, EFI_STRING_ID caption, std::u16string_view gain) {
  constexpr int32_t kCardWidth = 312, kCardTop = kTop + 80, kTextIndent = 124;
  constexpr int32_t kTextWidth = kCardWidth - kTextIndent - 8;
  page.Add(Image(0, 0), Box(x, kCardTop, kCardWidth, 120) + Background(kPanel));
  page.Add(Image(0, 0), At(x + 16, kCardTop + 24) + PictureSize(96, 72) + Picture(picture));
  page.AddText(caption, Box(x + kTextIndent, kCardTop + 16, kTextWidth, 40) + Text(kMedium, kSecondary) +
                            AlignText(Align::Start, Align::End));
  SetNodeText(&page.AddText(0, At(x + kTextIndent, kCardTop + 58) + Paragraph(kTextWidth, 28)), gain);
}

void ShowEstimatePage() {
  EstimateGains();
  const auto gain = [](uint8_t Gains::*part, EFI_STRING_ID without_estimate) {
    return gGains ? Format(HiiText(Str::WizardGain), *gGains.*part) : HiiText(without_estimate);
  };
  WizardPage page(WizardPane::Tuning, kSteps, kEstimateStep, Str::WizardEstimateTitle);
  AddGain(page, 195, kCpuPicture, Str::WizardCpuPerformance, gain(&Gains::cpu, Str::WizardUsualCpuGain));
  AddGain(page, 517, kMemoryPicture, Str::WizardMemoryPerformance, gain(&Gains::memory, Str::WizardUsualMemoryGain));
  page.AddNote(picture::kInformation, HiiText(Str::WizardCaution), kTop + 214);
  page.AddBack(ShowCoolerPage);
  page.AddNext(Str::WizardNext, ConfirmTuning);
  page.Finish();
}

void ShowCoolerPage() {
  WizardPage page(WizardPane::Tuning, kSteps, kCoolerStep, Str::WizardCoolerTitle, Str::WizardCoolerPrompt);
  page.AddChoices(kCoolers, gCooler);
  page.AddBack(ShowScenarioPage);
  page.AddNext(Str::WizardNext, ShowEstimatePage);
  page.Finish();
}

void ShowScenarioPage() {
  WizardPage page(WizardPane::Tuning, kSteps, kScenarioStep, Str::WizardScenarioStep, Str::WizardScenarioPrompt);
  page.AddChoices(kScenarios, gScenario);
  page.AddNext(Str::WizardNext, ShowCoolerPage);
  page.Finish();
}

void ShowSystemPage() {
  WizardPage page(WizardPane::Tuning, kSteps, kSystemStep, Str::WizardSystemStep);
  page.Add(Image(0, 0), At(280, kTop + 82) + PictureSize(96, 72) + Picture(kCpuPicture));
  page.Add(Image(0, 0), At(280, kTop + 170) + PictureSize(96, 72) + Picture(kMemoryPicture));
  gCpuSummary = &page.AddText(0, At(400, kTop + 66) + Paragraph(450, kLarge));
  gMemorySummary = &page.AddText(0, At(400, kTop + 180) + Paragraph(450, kLarge));
  if (!std::exchange(gSpinnerHasRun, true)) {
    gSpinner = &page.Add(Widget(WidgetType::Spinner, 0, 0), At(496, kTop + 113) + PictureSize(25, 25));
  }
  page.AddNext(Str::WizardNext, ShowScenarioPage);
  page.Finish();
  gSpinner ? StartTuningWizardSpinner() : ShowSummaryTexts();
}

void OpenWizard() {
  TuningWizardFillSummary();
  gStartPane == WizardPane::Tuning ? ShowSystemPage() : ShowRaidPane();
}

}  // namespace

void BuildTuningWizardPages() { BuildWizardFrame(ShowSystemPage); }

void ShowTuningWizardOrTooltip(LayoutItem&, ItemEvent event) {
  if (!UpdateTooltip(event, Str::WizardTooltip)) OpenWizard();
}

void OnTuningWizardHotKey() {
  if (gShownPage && (gShownPage == gAdvancedFrame || gShownPage == gQvModePage)) OpenWizard();
}

void ResumeRaidWizard() {
  gStartPane = WizardPane::Raid;
  OpenWizard();
}
