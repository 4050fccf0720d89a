// The panels on the page of the graphics slots: each slot's name, picture and card, and a warning for a misplaced card.
#include "app/features.h"
#include "app/layout/layout_tree.h"
#include "app/layout/pages.h"
#include "app/layout/template.h"
#include "app/theme.h"
#include "board/slots/slot_probe.h"
#include "engine/hii/hii_strings.h"
#include "platform/base/format.h"
#include "resources/strings.h"

namespace {

using namespace theme;

// The nodes are created with these ids alone; kStyles gives each id its size, colour and picture.
enum : StyleId {
  kSlotPanel = 69888,
  kDetails = 65542,
  kName = 131079,
  kMisplacedName = 131095,
  kEmptyName = 131111,
  kSpacer = 131126,
  kSpacerBeforeWarning = 131110,
  kWarningButton = 131094,
  kEmptySlot = 131077,
  kFilledSlot = 131073,
  kMisplacedSlot = 131089,
  kSingleLaneSlot = 131081,
  kCard = 131076,
  kMisplacedCard = 131092,
  kNoCard = 131108,
  kLink = 131083,
  kMisplacedLink = 131099,
};

enum : PictureId {
  kWarningPicture = 2056,
  kMisplacedPicture = 2065,
  kEmptyPicture = 2067,
  kFilledPicture = 2068,
  kSingleLanePicture = 2070,
};

constexpr uint32_t kRed = 0xFFCC0C2D;
constexpr uint32_t kGrey = 0xFF727171;
constexpr int32_t kIndent = 52;
// Taken off the spacer in front of the warning button: 38 + 14 makes the same 52 as the plain
// spacer, so the slot's picture keeps its place with or without the button.
constexpr int32_t kWarningWidth = 14;

constexpr auto Indented(int32_t indent, int32_t size, uint32_t colour) {
  return Line(size, colour) + Set(Property::MarginX, indent);
}
// The three helpers below and this one take the colour or picture as a parameter, so that the
// variants of a style cannot drift apart in size.
constexpr auto Name(uint32_t colour) { return Size(820, 18) + Indented(kIndent, kMedium, colour); }
constexpr auto Card(uint32_t colour) { return Size(470, 17) + Indented(18, 13, colour); }
constexpr auto Link(uint32_t colour) { return Size(280, 17) + Indented(18, 13, colour); }
constexpr auto Slot(PictureId picture) { return Size(252, 26) + Picture(picture); }

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kSlotPanel, At(4, 0), Size(820, 60), GridLayout(0, 3), Set(Property::FocusedBackground, 0x30FFFFFFu),
          Set(Property::HoverBackground, 0x00FFFFFFu), Set(Property::HoverFocusedBackground, 0x00FFFFFFu)),
    Style(kDetails, Width(470), FitHeight()),
    Style(kName, Name(kText)),
    Style(kMisplacedName, Name(kRed)),
    Style(kEmptyName, Name(kGrey)),
    Style(kSpacer, Size(kIndent, 25)),
    Style(kSpacerBeforeWarning, Size(kIndent - kWarningWidth, 25)),
    Style(kWarningButton, Size(kWarningWidth, 25), Picture(kWarningPicture), Set(Property::KeyForwarding, 0),
          Set(Property::ReportPointer, true)),
    Style(kEmptySlot, Slot(kEmptyPicture)),
    Style(kFilledSlot, Slot(kFilledPicture)),
    Style(kMisplacedSlot, Slot(kMisplacedPicture)),
    Style(kSingleLaneSlot, Slot(kSingleLanePicture)),
    Style(kCard, Card(kText)),
    Style(kMisplacedCard, Card(kRed)),
    Style(kNoCard, Card(kGrey), Height(26)),
    Style(kLink, Link(kText)),
    Style(kMisplacedLink, Link(kRed)));
// clang-format on

struct StateLook {
  StyleId name;
  StyleId picture;
  // Zero where a state shows no such line: an empty slot has no link, and a single-lane slot has
  // neither card nor link.
  StyleId card = 0;
  StyleId link = 0;
};

// By SlotState.
constexpr StateLook kLooks[] = {
    {kEmptyName, kEmptySlot, kNoCard},
    {kName, kFilledSlot, kCard, kLink},
    {kMisplacedName, kMisplacedSlot, kMisplacedCard, kMisplacedLink},
    {kEmptyName, kSingleLaneSlot},
};

// By CardClass.
constexpr EFI_STRING_ID kCardTexts[] = {Str::CardAmd, Str::CardNvidia, Str::CardOther};

// Picks the advice by the number of slots that hold graphics cards: one text for exactly one,
// another for any other number. ProbePcieSlots returns its remembered result, so pointer events do
// not probe the hardware again.
void OnSlotRowButton(LayoutItem&, ItemEvent event) {
  // Closer to the pointer than elsewhere, as the warning is small.
  constexpr int32_t kBelowPointer = 25;
  UpdateTooltip(event, ProbePcieSlots().gpu_slot_count == 1 ? Str::SlotAdviceOneCard : Str::SlotAdviceMoreCards,
                kBelowPointer);
}

// Returns a node without a parent. It is up to the caller to attach it, as AppendDetails does, or
// to hand it on, as BuildPanel does.
LayoutNode& NewPanelNode(StyleId style) {
  LayoutNode& node = NewLayoutNode(WidgetType::Grid, style);
  node.item.kind = LayoutItemKind::Label;
  return node;
}

// The text may be left out for a spacer, or for a line whose formatted text SetNodeText supplies
// afterwards.
LayoutNode& AppendText(LayoutNode& parent, StyleId style, EFI_STRING_ID text = 0) {
  return AppendTemplateNode(parent, Label(style, 0, text).Kind(LayoutItemKind::Text));
}

void AppendDetails(LayoutNode& panel, const PcieSlotEntry& entry, const StateLook& look) {
  LayoutNode& details = AppendLayoutChild(panel, NewPanelNode(kDetails));
  // An empty slot gets one line and ends here, which keeps the zero link style of its look from
  // being used.
  if (!entry.HasCard()) {
    AppendText(details, look.card, Str::NoGraphicsCard);
    return;
  }
  // The card's class is the index, so kCardTexts has to keep the order of CardClass and gain an
  // entry for any class added there.
  AppendText(details, look.card, kCardTexts[static_cast<size_t>(entry.card_class)]);
  // The link width is known only at run time, so the string serves as a format and the result is
  // set on the node.
  SetNodeText(&AppendText(details, look.link), Format(HiiText(Str::SlotLinkWidth), entry.width));
}

LayoutNode& BuildPanel(size_t slot, const PcieSlotEntry& entry) {
  // The state is the index into kLooks. A new SlotState needs a row at the same position, or this
  // reads past the end.
  const StateLook& look = kLooks[static_cast<size_t>(entry.state)];
  const bool misplaced = entry.state == SlotState::Misplaced;
  LayoutNode& panel = NewPanelNode(kSlotPanel);
  // Slots count from 0 in the code and from 1 on the screen, so index 2 is shown as slot 3.
  SetNodeText(&AppendText(panel, look.name), Format(HiiText(Str::SlotName), kSlotLanes[slot], slot + 1));
  // The narrower spacer goes with the button appended next; both depend on the same condition and
  // have to change together.
  AppendText(panel, misplaced ? kSpacerBeforeWarning : kSpacer);
  if (misplaced) {
    const auto button = Widget(WidgetType::Button, kWarningButton, 0).Kind(LayoutItemKind::TooltipButton);
    AppendTemplateNode(panel, button.Handler(OnSlotRowButton));
  }
  AppendTemplateNode(panel, Image(look.picture, 0));
  // A single-lane slot ends with its picture, as its look has no styles for the details. An empty
  // slot still gets its line about the missing card.
  if (entry.state != SlotState::SingleLane) AppendDetails(panel, entry, look);
  // Runs once the tree is complete, so that the nested details are there to be styled as well.
  ApplyStyleTable(&panel, kStyles);
  return panel;
}

}  // namespace

// Overwrites all the pointers in panels with new nodes, one for each slot and in slot order. They
// are not attached to the page here, which is left to the caller.
void BuildPcieSlotInfoPanel(std::array<LayoutNode*, kSlotCount>& panels) {
  const PcieSlotSummary& summary = ProbePcieSlots();
  for (size_t slot = 0; slot < kSlotCount; ++slot) panels[slot] = &BuildPanel(slot, summary.slots[slot]);
}
