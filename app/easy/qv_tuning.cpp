// The easy mode's choice of a tuning mode. The arrows reach the presets only; "Customized" is just shown.
#include "app/easy/qv_look.h"
#include "app/easy/qv_mode_page.h"
#include "app/easy/qv_sections.h"
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "gui/controls/animated_image.h"
#include "gui/event_loop.h"
#include "gui/images/image_cache.h"
#include "resources/strings.h"

namespace {

using namespace qv_look;
using namespace theme;

enum : StyleId {
  kTuningBox = 45148,
  kTitle = 45149,
  kHint = 45150,
  kLargePicture = 45151,
  kQuiet = 45152,
  kPerformance = 45153,
  kEnergySaving = 45154,
  kSmallPicture = 45155,
  kModeButton = 45165,
  kLeftArrow = 45166,
  kRightArrow = 45167,
  kHeadingIcon = 47200,
};

// The next id is the same arrow under the pointer.
constexpr PictureId kLeftArrowPicture = 8218;
constexpr PictureId kRightArrowPicture = 8220;

struct ModeLook {
  EFI_STRING_ID name;
  uint32_t colour;
  PictureId large_picture;
  PictureId small_picture;
};

constexpr ModeLook kModes[kTuningModeCount] = {
    {Str::QvModePowerSaving, 0xFF6CE55A, 1800, 1796},
    {Str::QvModeNormal, 0xFFFFFFFF, 1801, 1797},
    {Str::QvModeOptimal, 0xFFFF0037, 1802, 1798},
    {Str::QvModeCustomized, 0xFFF4EA34, 1803, 1799},
};

NodePtr gBox;
uint8_t gModeCount = kTuningModeCount;
std::optional<uint8_t> gShownMode;

// The last mode is the one that hand-made changes lead to.
uint8_t LastPreset() { return gModeCount - 2; }
uint8_t FirstPreset() { return IsTuningRestricted() ? kTuningNormal : kTuningPowerSaving; }

void Select(uint8_t mode) {
  gQvTuningMode = mode;
  UpdateQvTuningSelector();
  gMainPageFocus = &FindLayoutNodeByStyleId(gBox, kModeButton)->item;
}

void OnQvTuningPrevious() { Select(gQvTuningMode <= FirstPreset() ? LastPreset() : gQvTuningMode - 1); }

void OnQvTuningNext() { Select(gQvTuningMode < LastPreset() ? gQvTuningMode + 1 : FirstPreset()); }

constexpr LayoutTemplateEntry kTemplate[] = {
    Panel(kTuningBox, 0),
    Image(kHeadingIcon, kTuningBox),
    Label(kTitle, kTuningBox, Str::QvSystemTuning),
    Label(kHint, kTuningBox, Str::QvTuningHint),
    Label(kPerformance, kTuningBox, Str::QvPerformance),
    Label(kQuiet, kTuningBox, Str::QvQuiet),
    Label(kEnergySaving, kTuningBox, Str::QvEnergySaving),
    Widget(WidgetType::AnimatedImage, kLargePicture, kTuningBox).Kind(LayoutItemKind::Button).Handler(OnQvTuningNext),
    Widget(WidgetType::AnimatedImage, kSmallPicture, kTuningBox).Kind(LayoutItemKind::Button),
    Button(kModeButton, kTuningBox, Str::QvModeNormal, OnQvTuningNext),
    Button(kLeftArrow, kTuningBox, 0, OnQvTuningPrevious).Kind(LayoutItemKind::ArrowButton),
    Button(kRightArrow, kTuningBox, 0, OnQvTuningNext).Kind(LayoutItemKind::ArrowButton),
};

constexpr auto Arrow(int32_t x, PictureId id) {
  return At(x, 176) + PictureSize(25, 25) + Picture(id) + Set(Property::HoverImage, id + 1) +
         Set(Property::ActivateWhenNotFocusable, true);
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kTuningBox, Box(0, 0, kColumnWidth, 228)),
    Heading(kHeadingIcon, kTitle, kTuningIcon, kColumnMargin, 275),
    Style(kHint, Box(kColumnMargin, 35, 270, 36), Text(kSmall, kSecondary)),
    Style(kPerformance, Box(65, 69, 160, 18), Line(kSmall, kSecondary, Align::Centre)),
    Style(kQuiet, Box(0, 152, 96, 18), Line(kSmall, kSecondary, Align::End)),
    Style(kEnergySaving, Box(193, 152, 104, 18), Line(kSmall, kSecondary)),
    Style(kLargePicture, Box(100, 87, 90, 80), Picture(kModes[kTuningNormal].large_picture)),
    Style(kSmallPicture, At(11, 94), Icon(kModes[kTuningNormal].small_picture, 50)),
    Style(kModeButton, Box(77, 171, 136, 34), FramedButton()),
    Style(kLeftArrow, Arrow(52, kLeftArrowPicture)),
    Style(kRightArrow, Arrow(213, kRightArrowPicture)));
// clang-format on

CAnimatedImage& ModePicture(StyleId style) { return *FindLayoutNodeByStyleId(gBox, style)->As<CAnimatedImage>(); }

void ShowMode(const ModeLook& mode) {
  LayoutNode* button = FindLayoutNodeByStyleId(gBox, kModeButton);
  auto& text = button->widget->Style().text;
  text.normal = text.focused = text.hovered = text.hovered_focused = mode.colour;
  button->widget->UpdateStateColors();
  SetNodeText(button, mode.name);
  ProcessLayoutUpdates(button);
  ModePicture(kSmallPicture).SetImage(mode.small_picture);
  ModePicture(kLargePicture).SetImage(mode.large_picture);
}

void SlideInOver(const ModeLook& old_mode) {
  CAnimatedImage& picture = ModePicture(kLargePicture);
  picture.GetBackView()->SetImageFromPackage(GuiImagePackage, old_mode.large_picture);
  picture.StartTransition();
  // Moves the new picture to where its slide starts before it is first drawn.
  CEventLoop::Instance().FirePhase(Phase::Animation);
}

}  // namespace

LayoutNode& BuildQvTuningBox() {
  gShownMode.reset();
  gBox = &BuildLayoutTree(kTemplate, kStyles);
  return *gBox;
}

void ReadQvTuningMode() {
  uint8_t mode = kTuningNormal;
  GetTuningMode(mode, gModeCount);
  gModeCount = std::clamp<uint8_t>(gModeCount, 2, std::size(kModes));
  gQvTuningMode = std::min<uint8_t>(mode, gModeCount - 1);
}

void UpdateQvTuningSelector() {
  if (!gBox || !gBox->widget || gShownMode == gQvTuningMode) return;
  ShowMode(kModes[gQvTuningMode]);
  if (const auto old_mode = std::exchange(gShownMode, gQvTuningMode)) SlideInOver(kModes[*old_mode]);
}
