/*
 * Tests the search for graphics cards behind the slot bridges and the advice shown for a card in
 * the wrong slot. Options fit cards and processors, the probe walks the simulated PCI functions,
 * and Summary turns the result into one short line. The last tests open the tool's page and hover
 * over its warning to read the tooltip.
 */
#include "app/advanced/form_navigation.h"
#include "app/layout/layout_tree.h"
#include "board/slots/slot_probe.h"
#include "gui/compositor.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/pci_registers.h"
#include "refboard/chipset/pci_bus.h"
#include "refboard/options.h"
#include "tests/support/board_test.h"

namespace {

struct Slots : BoardTest {
  // For each slot: "-", the card's lanes, or the lanes and the slot that is suggested instead.
  static std::string Summary() {
    std::string text;
    for (const PcieSlotEntry& slot : ProbePcieSlots().slots) {
      text += slot.HasCard() ? std::to_string(slot.width) : "-";
      // Suggested slots count from zero and are printed from one. "16 - 4>2 " means 16 lanes in
      // the first slot, nothing in the second, and a card with 4 lanes in the third that belongs
      // in the second. The closing space is part of each entry.
      text += slot.state == SlotState::Misplaced ? ">" + std::to_string(slot.suggested_slot + 1) + " " : " ";
    }
    return text;
  }

  static constexpr StyleId kWarningButton = 131094;
  // The node is dereferenced unchecked, so the slots page must be open and show a warning.
  static Point WarningCentre() { return CentreOf(*FindLayoutNodeByStyleId(gCurrentFormPage, kWarningButton)); }
  void HoverOverWarning() { MoveTo(WarningCentre()); }

  static std::vector<std::u16string> Tooltip() { return Texts(CCompositor::Instance().GetTooltipView()); }
};

struct Machines : Slots, testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(Machines, PlaceTheirCards) {
  FitHardware(GetParam().first);
  EXPECT_EQ(Summary(), GetParam().second);
}

// The processor decides which slots are seen and judged: cards 1 and 3 give "16 - 4>2 " by
// default, but "16 - 4 " without advice on 660F01, and on 810F10 a card in the second slot does
// not appear. A card in the second slot takes half the lanes of the first, 8 and 8.
INSTANTIATE_TEST_SUITE_P(Slots, Machines,
                         testing::Values(std::pair("", "16 - - "), std::pair("cards=1,2,3", "8 8 4 "),
                                         std::pair("cards=1,3", "16 - 4>2 "), std::pair("cards=2,3", "- 8 4>1 "),
                                         std::pair("cpu=800F11 cards=2", "- 8>1 - "),
                                         std::pair("cpu=660F01 cards=1,3", "16 - 4 "),
                                         std::pair("cpu=810F10 cards=1,2", "16 - - "),
                                         std::pair("cpu=820F00 cards=3", "- - 4>1 "), std::pair("cpu=A20F10", "- - - "),
                                         std::pair("no-pci", "- - - ")));

TEST_F(Slots, ACardGoesToTheFirstOccupiedSlotAndNeedsItsHandle) {
  FitHardware("cards=1:10DE,2");
  // Only the options change here, yet the class stays Nvidia: the card fitted as 10DE now answers
  // from the second slot.
  refboard::SetOptions("cards=2");
  EXPECT_EQ(Summary(), "- 8>1 - ");
  EXPECT_EQ(ProbePcieSlots().slots[1].card_class, CardClass::Nvidia);

  // Losing the PCI I/O protocol makes no difference before setup is entered, but afterwards a card
  // without it is not reported.
  machine.protocols.Remove(EFI_PCI_IO_PROTOCOL::kGuid);
  EXPECT_EQ(Summary(), "- 8>1 - ");
  EnterSetup();
  EXPECT_EQ(Summary(), "- - - ");
}

TEST_F(Slots, ALoopOfCapabilitiesAndTheLastBusEndTheSearch) {
  FitHardware();
  auto& port = *refboard::PciFunction::Find(0, {3, 1});
  // The byte after a capability's id points to the next one, so the first capability now points to
  // itself. The search must still end; the card is found, but with 0 lanes.
  port.config[port.config[kPciFirstCapability] + 1] = port.config[kPciFirstCapability];
  EXPECT_EQ(Summary(), "0 - - ");
  port.SetBuses(254, 255);
  EXPECT_FALSE(ProbeSlotBridge({0, 3, 1}).HasCard());
}

TEST_F(Slots, AMisplacedCardHasAWarningWithAdvice) {
  FitHardware("cpu=800F11 cards=2:10DE");
  EnterSetup();
  OpenPath({u"Tools", u"Graphics Card Slots"});
  EXPECT_THAT(
      Texts(gCurrentFormPage->view),
      testing::ElementsAre(testing::_, u"Slot: PCIEX16_1", u"NO VGA Card", u"Slot: PCIEX16_2", u"Card: NVIDIA GPU",
                           u"Type: running at x8 Native", u"Slot: PCIEX16_3", u"NO VGA Card"));
  HoverOverWarning();
  Screenshot("slots");
  EXPECT_THAT(Tooltip(), testing::ElementsAre(u"Install the graphics card in PCIEX16_1 or PCIEX16_2 slot."));
  EXPECT_LT(CCompositor::Instance().GetTooltipView()->GetLeft(), 100);
  // The tooltip opens 25 pixels below the centre of the warning and goes away when the pointer
  // leaves.
  EXPECT_EQ(CCompositor::Instance().GetTooltipView()->GetTop(), WarningCentre().y + 25);
  MoveTo({500, 500});
  EXPECT_THAT(Tooltip(), testing::IsEmpty());
}

TEST_F(Slots, TwoCardsGetOtherAdvice) {
  FitHardware("cards=1,3:8086");
  EnterSetup();
  OpenPath({u"Tools", u"Graphics Card Slots"});
  // The card in slot 1 has no vendor in the options and shows as AMD; 8086 counts as Other.
  EXPECT_TRUE(Shows(u"Card: AMD GPU") && Shows(u"Card: Other GPU"));
  Press(fake::kDown);
  Screenshot("two_cards");
  HoverOverWarning();
  EXPECT_THAT(Tooltip(), testing::ElementsAre(u"Install the graphics cards in PCIEX16_1 and PCIEX16_2 slots."));
}

}  // namespace
