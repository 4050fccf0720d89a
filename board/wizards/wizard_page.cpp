#include "board/wizards/wizard_page.h"

#include "app/layout/layout_tree.h"
#include "app/layout/layout_widgets.h"
#include "app/layout/pages.h"
#include "app/theme.h"
#include "engine/settings/save.h"
#include "gui/controls/control.h"
#include "resources/strings.h"

namespace {

using namespace theme;

constexpr PictureId kWizardPicture = 8400;
constexpr PictureId kStepDonePicture = 8401;
constexpr PictureId kStepCurrentPicture = 8402;
constexpr PictureId kRadioPicture = 8403;
constexpr PictureId kRadioChosenPicture = 8404;
constexpr PictureId kSelectedTabPicture = 8016;

// The last two have no entry in the style table.
enum : StyleId {
  kFrame = 0xD800,
  kBackdrop,
  kSurface,
  kTitleIcon,
  kTitleText,
  kTabBand,
  kTabMark,
  kTab,

  kPagePart,
  kChosenMark,
};

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::Dialog),
    Image(kBackdrop, kFrame),
    Image(kSurface, kFrame),
    Image(kTitleIcon, kFrame),
    Label(kTitleText, kFrame, Str::WizardTitle),
    Image(kTabBand, kFrame),
    Image(kTabMark, kFrame),
    Button(kTab, kFrame, Str::WizardTuningTab, {}).Reports(),
};

constexpr int32_t kLeft = WizardPage::kLeft;
constexpr int32_t kWidth = WizardPage::kWidth;
constexpr int32_t kTop = WizardPage::kTop;
constexpr int32_t kRight = kLeft + kWidth;

constexpr int32_t kButtonTop = kTop + 292;
constexpr int32_t kButtonWidth = 130;
constexpr int32_t kButtonPitch = 134;
constexpr int32_t kCancelLeft = kRight - kButtonWidth + kFrameInset;

constexpr int32_t kCardTop = kTop + 98;
constexpr int32_t kCardHeight = 140;

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, FullScreen()),
    Style(kBackdrop, Backdrop()),
    Style(kSurface, DialogBand(430, 172)),
    Style(kTitleIcon, At(151, 187), Icon(kWizardPicture, 32)),
    Style(kTitleText, Box(kLeft, 185, kWidth, 36), Line(28)),
    Style(kTabBand, Box(0, 229, kScreenWidth, 29), Background(kPanel)),
    Style(kTabMark, Box(245, 229, 120, 29), Picture(kSelectedTabPicture)),
    Style(kTab, Box(245, 229, 120, 29), Line(kTitle, kSecondary, Align::Centre), ActiveTextColours()));
// clang-format on

NodePtr gFrame;
uint8_t* gChosen = nullptr;

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gFrame, style); }

constexpr auto MarkBox(int32_t card_left) { return At(card_left + 12, kCardTop + 12) + PictureSize(16, 16); }

// A card's `value` is its left edge.
void MoveChosenMark(const LayoutItem& card) {
  FreeLayoutTree(Part(kChosenMark));
  LayoutNode& mark = AppendStyledNode(*gFrame, Image(kChosenMark, kFrame),
                                      MarkBox(static_cast<int32_t>(card.data.value)) + Picture(kRadioChosenPicture));
  RealizeLayoutWidgets(&mark);
  ProcessLayoutUpdates(&mark);
}

void OnCardChosen(LayoutItem& card) {
  *gChosen = static_cast<uint8_t>(card.data.parameter);
  MoveChosenMark(card);
}

}  // namespace

LayoutNode& AppendStyledNode(LayoutNode& parent, const LayoutTemplateEntry& row, std::span<const StyleEntry> style) {
  LayoutNode& node = AppendTemplateNode(parent, row);
  AddNodeProperties(node, style);
  return node;
}

void BuildWizardFrame(ItemHandler on_tab) {
  RebuildLayoutTree(gFrame, kTemplate, kStyles);
  Part(kTab)->item.data.handler = on_tab;
}

void ReturnToWizard(LayoutItem& focus) { ShowLayoutPage(gFrame, &focus); }

void EndSetupWithReset() {
  gSettingsModified = true;
  EndMainLoop();
}

WizardPage::WizardPage(WizardPane pane, std::span<const EFI_STRING_ID> steps, size_t step, EFI_STRING_ID title,
                       EFI_STRING_ID prompt) {
  for (LayoutNode& child : gFrame->Children()) {
    if (child.style >= kPagePart) FreeLayoutTree(&child);
  }
  // The language may have changed since the wizard was last open.
  for (const StyleId text : {kTitleText, kTab}) Part(text)->Raise(PendingUpdate::Value);
  RealizeLayoutWidgets(gFrame);
  Part(kTabMark)->view->SetAlpha(pane == WizardPane::Tuning ? UINT8_MAX : 0);

  AddSteps(steps, step);
  AddText(title, Box(kLeft, kTop + 42, kWidth, 26) + Line(kTitle));
  if (prompt) AddText(prompt, Box(kLeft, kTop + 68, kWidth, 22) + Line(kMedium, kSecondary));
}

LayoutNode& WizardPage::Add(const LayoutTemplateEntry& row, std::span<const StyleEntry> style) {
  LayoutNode& node = AppendStyledNode(*gFrame, row, style);
  node.style = kPagePart;
  return node;
}

LayoutNode& WizardPage::AddText(EFI_STRING_ID text, std::span<const StyleEntry> style) {
  return Add(Label(kPagePart, kFrame, text), style);
}

void WizardPage::AddSteps(std::span<const EFI_STRING_ID> steps, size_t current) {
  constexpr int32_t kTextIndent = 16;
  constexpr int32_t kStepsTop = kTop + 3;
  const int32_t pitch = kWidth / static_cast<int32_t>(steps.size());
  for (size_t step = 0; step < steps.size(); ++step) {
    const int32_t x = kLeft + static_cast<int32_t>(step) * pitch;
    const uint32_t colour = step == current ? kText : step < current ? kSecondary : kDisabled;
    AddText(steps[step], At(x + kTextIndent, kStepsTop) + Paragraph(pitch - kTextIndent, kSmall, colour));
    if (step > current) continue;
    Add(Image(kPagePart, kFrame),
        At(x, kStepsTop + 2) + Icon(step == current ? kStepCurrentPicture : kStepDonePicture, 12));
  }
  Add(Image(kPagePart, kFrame), Hairline(kLeft, kTop + 38, kWidth));
}

void WizardPage::AddNote(PictureId icon, std::u16string_view text, int32_t y) {
  constexpr int32_t kTextIndent = 34;
  Add(Image(kPagePart, kFrame), At(kLeft - 3, y - 4) + Icon(icon, 26));
  SetNodeText(&AddText(0, At(kLeft + kTextIndent, y) + Paragraph(kWidth - kTextIndent, kMedium, kSecondary)), text);
}

void WizardPage::AddChoices(std::span<const WizardChoice> choices, uint8_t& chosen) {
  gChosen = &chosen;
  constexpr int32_t kGap = 4;
  const int32_t pitch = (kWidth + 2 * kFrameInset + kGap) / static_cast<int32_t>(choices.size());
  int32_t x = kLeft - kFrameInset;
  for (const WizardChoice& choice : choices) AddCard(choice, std::exchange(x, x + pitch), pitch - kGap);
}

// The button lies on top, without a fill, so that all of the card takes the pointer.
void WizardPage::AddCard(const WizardChoice& choice, int32_t x, int32_t width) {
  constexpr int32_t kPictureWidth = 96, kPictureHeight = 72;
  constexpr int32_t kInset = kFrameInset + 1;
  const auto dimming = Set(Property::Alpha, choice.enabled ? UINT8_MAX : 80);
  Add(Image(kPagePart, kFrame),
      Box(x + kInset, kCardTop + kInset, width - 2 * kInset, kCardHeight - 2 * kInset) + Background(kPanel));
  Add(Image(kPagePart, kFrame), MarkBox(x) + Picture(kRadioPicture) + dimming);
  Add(Image(kPagePart, kFrame), At(x + (width - kPictureWidth) / 2, kCardTop + 20) +
                                    PictureSize(kPictureWidth, kPictureHeight) + Picture(choice.picture) + dimming);
  AddText(choice.text,
          Box(x + 6, kCardTop + 92, width - 12, 42) + Line(kMedium, choice.enabled ? kText : kDisabled, Align::Centre));
  AddButton(Button(kPagePart, kFrame, 0, OnCardChosen).Parameter(choice.value),
            Box(x, kCardTop, width, kCardHeight) + FramedButton() + Set(Property::Fill, false), choice.enabled);
  LayoutItem& card = gFrame->last_child->item;
  card.data.value = x;
  if (choice.value == *gChosen) chosen_card_ = &card;
}

void WizardPage::AddButton(const LayoutTemplateEntry& row, std::span<const StyleEntry> style, bool enabled) {
  LayoutNode& button = Add(row, style);
  if (!enabled) disabled_.push_back(&button);
  if (enabled && !first_focus_) first_focus_ = &button.item;
}

void WizardPage::AddSideButton(EFI_STRING_ID text, ItemHandler handler) {
  AddButton(Button(kPagePart, kFrame, text, handler), DialogButton(kLeft - kFrameInset, kButtonTop, 220));
}

void WizardPage::AddBack(ItemHandler handler) {
  AddButton(Button(kPagePart, kFrame, Str::WizardBack, handler),
            DialogButton(kCancelLeft - 2 * kButtonPitch, kButtonTop));
}

void WizardPage::AddNext(EFI_STRING_ID text, ItemHandler handler, bool enabled) {
  AddButton(Button(kPagePart, kFrame, text, handler), DialogButton(kCancelLeft - kButtonPitch, kButtonTop), enabled);
}

void WizardPage::Finish() {
  AddButton(Button(kPagePart, kFrame, Str::Cancel, ReturnToMainPage), DialogButton(kCancelLeft, kButtonTop));
  ShowLayoutPage(gFrame, first_focus_);
  if (chosen_card_) MoveChosenMark(*chosen_card_);
  for (const LayoutNode* button : disabled_) {
    button->widget->SetState(ControlState::Disabled);
    button->widget->RegisterFocusable();
  }
}
