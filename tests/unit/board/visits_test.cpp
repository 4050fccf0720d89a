// Setup entered and left many times in one boot, as when nothing boots and the boot loop comes back to it.
#include "app/layout/pages.h"
#include "refboard/parts.h"
#include "tests/support/board_test.h"

// The address sanitizer's count of the bytes that the process has allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

struct Figures {
  size_t pool_bytes;
  size_t pool_blocks;
  size_t pages;
  size_t heap_bytes;
  bool operator==(const Figures&) const = default;
};

void PrintTo(const Figures& figures, std::ostream* out) {
  *out << "pool " << figures.pool_bytes << " bytes in " << figures.pool_blocks << " blocks, " << figures.pages
       << " pages, heap " << figures.heap_bytes << " bytes";
}

struct Visits : BoardTest {
  Visits() {
    FitHardware("cards=1:10DE");
    refboard::FitPart("fan-chip");
    refboard::FitPart("tuning");
  }

  // The fake firmware's records of the calls that it saw grow with every visit, and are none of the driver's memory.
  template <typename Record>
  static void Forget(Record& record) {
    Record().swap(record);
  }

  Figures Measure() {
    Forget(machine.graphics.blits);
    Forget(machine.config_routing.extracted);
    Forget(machine.config_routing.routed);
    Forget(machine.variables.writes);
    Forget(machine.status_codes.reported);
    Forget(machine.status_codes.log);
    Forget(machine.registers.writes);
    Forget(machine.protocols.history);
    Forget(machine.console.writes);
    return {machine.memory.LiveBytes(), machine.memory.LiveBlocks(), machine.memory.LivePages(),
            __sanitizer_get_current_allocated_bytes()};
  }

  void ExpectAdvancedMode() { EXPECT_EQ(gShownPage, gAdvancedFrame); }

  // Pages of the advanced mode, two lists, the password dialog, the tools, the fan page, the tuning wizard, favourites,
  // the easy mode with its boot menu, a message box and the start screen.
  void VisitTheMainScreens() {
    EnterSetup();
    Activate(u"System Language");
    Press(fake::kEsc);
    Activate(u"Security");
    Activate(u"Administrator Password");
    EXPECT_TRUE(Shows(u"Create New Password"));
    Press(fake::kEsc, 2);
    OpenPath({u"Advanced", u"SATA Configuration"});
    Activate(u"SATA Mode");
    Press(fake::kEsc, 2);
    OpenPath({u"Tools", u"Graphics Card Slots"});
    EXPECT_TRUE(Shows(u"Card: NVIDIA GPU"));
    Press(fake::kEsc);
    OpenPath({u"Tools", u"Memory Modules"});
    Press(fake::kEsc);
    OpenPath({u"Tools", u"SSD Secure Erase"});
    Press(fake::kEsc);
    Click(u"Yes");
    ExpectAdvancedMode();
    Press(fake::ScanKey(SCAN_F6));
    Wait(1000);
    EXPECT_TRUE(Shows(u"Ventix Control"));
    Press(fake::kEsc);
    Press(fake::ScanKey(SCAN_F11));
    Click(u"Next");
    Click(u"Darivi/Media Editing");
    Click(u"Next");
    Click(u"Water cooler");
    Click(u"Next");
    EXPECT_TRUE(Shows(u"CPU performance"));
    Press(fake::kEsc);
    Press(fake::ScanKey(SCAN_F3));
    EXPECT_TRUE(Shows(u"Setup Tree Map"));
    Press(fake::kEsc);
    Press(fake::ScanKey(SCAN_F7));
    Wait(1500);
    EXPECT_TRUE(Shows(u"DRAM Status"));
    Press(fake::ScanKey(SCAN_F8));
    EXPECT_TRUE(Shows(u"The system cannot find any bootable devices."));
    Press(fake::kEnter);
    Press(fake::ScanKey(SCAN_F7));
    Press(fake::ScanKey(SCAN_F10));
    EXPECT_TRUE(Shows(u"Save configuration and reset?"));
    Press(fake::kEsc);
    OpenPath({u"Exit", u"Go to the Start Screen"});
    Press(fake::kEnter);
    EXPECT_EQ(gShownPage, gFrontPage);
    Click(u"Setup");
    ExpectAdvancedMode();
    LeaveSetup();
    ASSERT_EQ(outcome, fake::Outcome::Returned);
  }
};

// The first visit fills caches that last for the boot, such as fonts, pictures and the strings of the lists.
TEST_F(Visits, TheTwentiethLeavesNoMoreMemoryInUseThanTheSecond) {
  VisitTheMainScreens();
  VisitTheMainScreens();
  const Figures second = Measure();
  for (int visit = 3; visit <= 20 && !HasFailure(); ++visit) VisitTheMainScreens();
  EXPECT_EQ(Measure(), second);
}

}  // namespace
