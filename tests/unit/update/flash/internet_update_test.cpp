#include "engine/engine_state.h"
#include "engine/timer_event.h"
#include "platform/base/guards.h"
#include "platform/uefi/board_stores.h"
#include "platform/uefi/request_variables.h"
#include "tests/support/fake_concentrator.h"
#include "tests/support/secret_watch.h"
#include "tests/unit/update/flash/flash_test.h"
#include "update/connection.h"

namespace {

using namespace fake;

struct InternetUpdate : FlashTest {
  void OpenConnectionTypes() {
    machine.variables.SetValue(kNetworkStackName, kNetworkStackGuid, NETWORK_STACK_SETUP{.Enable = 1});
    OpenUtility();
    Click(u"via Internet");
    Click(u"Next");
  }
  void PressTwice(std::u16string_view tile) {
    Click(tile);
    Click(tile);
  }
  void Reconnect() {
    Click(u"Internet (Offline)");
    PressTwice(u"DHCP");
  }
  bool ComesToShow(std::u16string_view text) {
    for (int pass = 0; pass < 100 && !Shows(text); ++pass) Settle();
    return Shows(text);
  }

  FakeNetworkCard card;
};

TEST_F(InternetUpdate, EnablesTheNetworkWithAReset) {
  OpenUtility();
  Click(u"Next");
  PressTwice(u"via Internet");
  Click(u"No");
  MoveTo(CentreOf(u"Internet (Offline)"));
  ASSERT_TRUE(Shows(u"File Path: "));
  Click(u"Internet (Offline)");
  Click(u"Yes");
  EXPECT_EQ(outcome, Outcome::Reset);
  EXPECT_EQ(GetVariableAs<NETWORK_STACK_SETUP>(kNetworkStackName, kNetworkStackGuid)->Enable, 1);
  EXPECT_EQ(StoredSetup().CsmNetworkRom, 6);
  EXPECT_EQ(kEnterQvUpdate.Read(), 1);
}

TEST_F(InternetUpdate, WritesNothingWhenAStoreIsMissing) {
  OpenUtility();
  DeleteVariable(kNetworkStackName, kNetworkStackGuid);
  PressTwice(u"via Internet");
  EXPECT_TRUE(Shows(u"could not be enabled"));
  EXPECT_FALSE(GetVariableData(kNetworkStackName, kNetworkStackGuid));
}

TEST_F(InternetUpdate, ReportsEachOutcomeAndFlashesInTheEnd) {
  OpenConnectionTypes();
  Screenshot("types");
  card.dhcp = FakeNetworkCard::Dhcp::Aborts;
  Click(u"DHCP");
  EXPECT_TRUE(Shows(u"Network Connection"));
  Click(u"Next");
  EXPECT_TRUE(Shows(u"Connection Failed."));
  Screenshot("result");
  Press(kEnter);

  card.dhcp = FakeNetworkCard::Dhcp::Grants;
  card.Offer(5010, "/new.zip");
  Reconnect();
  EXPECT_TRUE(Shows(u"Latest BIOS file:") && Shows(u"new.zip"));
  Screenshot("offer");
  Press(kEnter);
  EXPECT_TRUE(Shows(u"File not found!"));
  Press(kEsc);

  card.Offer(5009, "/old.zip");
  Reconnect();
  EXPECT_TRUE(Shows(u"already up to date!"));
  Press(kEnter);

  const Bytes update = Update();
  card.Offer(5010, "/new.zip");
  card.web.Serve("/new.zip", ZipOf("NEW.CAP", update));
  Click(u"Internet (Online)");
  Press(kEnter);
  ASSERT_TRUE(ComesToShow(u"Download successfully!"));
  WatchPathLineWhileWriting();
  Click(u"Yes");
  EXPECT_TRUE(ChipHolds(update) && Shows(u"Update successfully!"));
  // A downloaded image has no file on a drive.
  EXPECT_EQ(path_line_while_writing, u"File Path: fs0:\\");
}

// The network's waits read no keys, so a key typed meanwhile must not answer what the wait ends on before it is seen.
TEST_F(InternetUpdate, AKeyTypedWhileTheNetworkIsAwaitedAnswersNothing) {
  const struct {
    const char* wait;
    bool silent_server;
    bool first_lookup_lost;
    std::u16string_view shown;
    uint64_t waited;
  } cases[] = {
      {"a web server that never answers", true, false, u"File not found!", 30 * kTimerSecond},
      {"a name server that answers the second lookup", false, true, u"Latest BIOS file:", 10 * kTimerSecond},
  };
  card.Offer(5010, "/new.zip");
  const auto answer = card.dns;
  OpenConnectionTypes();
  // The power-on path stops reading its hot keys before it opens setup; here their timer would take the key itself.
  CloseTimerEvent(&gPostKeyTimer);
  for (const auto& [wait, silent_server, first_lookup_lost, shown, waited] : cases) {
    SCOPED_TRACE(wait);
    if (Shows(u"Internet (Offline)")) Click(u"Internet (Offline)");
    card.web.silent = silent_server;
    card.dns = [this, answer, lose = first_lookup_lost, asked = 0](const Frame& query) mutable {
      // Typed as the wait begins.
      if (asked++ == 0) machine.keyboard.Queue(kEnter);
      return asked == 1 && lose ? Frame{} : answer(query);
    };
    const uint64_t start = machine.events.Now();
    PressTwice(u"DHCP");
    EXPECT_TRUE(ComesToShow(shown));
    EXPECT_GE(machine.events.Now() - start, waited);
    Press(kEsc);
  }
}

TEST_F(InternetUpdate, UsesTheTypedAddressesAndKeepsThemForARetry) {
  OpenConnectionTypes();
  PressTwice(u"Fixed IP");
  Click(u"Back");
  EXPECT_EQ(Focused(), u"DHCP");
  Click(u"Next");
  Type(u"224\r");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  Press(kEnter);
  Type(u"192\t168\t77\t20\t255\t255\t255\t0\t192\t168\t77\t1\t10\t200\t0\t53");
  Screenshot("addresses");
  Click(u"OK");
  EXPECT_TRUE(Shows(u"File not found!"));
  Press(kEnter);

  card.Offer(5009, "/old.zip");
  card.dns_servers_asked.clear();
  Click(u"Internet (Offline)");
  PressTwice(u"Fixed IP");
  Click(u"OK");
  EXPECT_TRUE(Shows(u"already up to date!"));
  EXPECT_THAT(card.dns_servers_asked, testing::ElementsAre(EFI_IPv4_ADDRESS{10, 200, 0, 53}));
}

TEST_F(InternetUpdate, RefusesALongLoginAndKeepsNoPassword) {
  const SecretWatch watch(u"unfurling-fern");
  size_t frames = 0;
  card.on_frame = [&frames](const Frame&) { ++frames; };
  OpenConnectionTypes();
  PressTwice(u"PPPoE");
  Type(std::u16string(41, u'a'));
  Type(u"\tunfurling-fern");
  Screenshot("login");
  Click(u"OK");
  EXPECT_TRUE(Shows(u"up to 40 characters") && frames == 0);
  Press(kEnter);
  Press(kBackspace);
  Click(u"OK");
  EXPECT_TRUE(ComesToShow(u"Connection Failed.") && frames > 0);
  Press(kEnter);
  EXPECT_EQ(watch.Findings(), "");
}

TEST_F(InternetUpdate, ASessionEndedDuringTheDownloadIsAFailedConnection) {
  Concentrator concentrator(card);
  concentrator.GrantAddresses();
  card.Offer(5010, "/new.zip");
  card.web.responses["/new.zip"] = "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + std::string(10'000, 'z');
  OpenConnectionTypes();
  PressTwice(u"PPPoE");
  Type(u"koru\tfern");
  Click(u"OK");
  ASSERT_TRUE(ComesToShow(u"Latest BIOS file:"));

  auto end = [](EFI_EVENT, void* concentrator) { static_cast<Concentrator*>(concentrator)->EndWithPadt(); };
  const ScopedEvent padt = ScopedEvent::Timer(TimerRelative, 2 * kTimerSecond, end, &concentrator);
  const uint64_t start = machine.events.Now();
  Press(kEnter);
  EXPECT_TRUE(ComesToShow(u"Connection Failed."));
  EXPECT_LE(machine.events.Now() - start, 5 * kTimerSecond);
  EXPECT_FALSE(Shows(u"File not found!"));
}

// While the update waits for the user, the concentrator ends the session in one of its ways. The Internet button says
// so at once, and the next try, from that button or from the offer's OK, asks to log in again and dials afresh.
TEST_F(InternetUpdate, ASessionEndedBetweenTriesIsDialledAgain) {
  constexpr uint8_t kPadi = 0x09, kPadr = 0x19, kPadt = 0xA7;
  Concentrator concentrator(card);
  concentrator.GrantAddresses();
  const Bytes update = Update();
  card.web.Serve("/new.zip", ZipOf("NEW.CAP", update));
  auto log_in = [this] {
    PressTwice(u"PPPoE");
    Type(u"koru\tfern");
    Click(u"OK");
  };
  card.Offer(5009, "/new.zip");
  OpenConnectionTypes();
  log_in();
  ASSERT_TRUE(ComesToShow(u"already up to date!"));

  const struct {
    const char* end;
    void (*ending)(Concentrator&);
    int offered_next;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"PADT", [](Concentrator& c) { c.EndWithPadt(); }, 5009, {kPadi, kPadr}},
      // LCP has ended, but the PPPoE session stands until the client ends it with a PADT.
      {"Terminate-Request", [](Concentrator& c) { c.EndWithTerminateRequest(); }, 5010, {kPadt, kPadi, kPadr}},
      {"PADT at the offer", [](Concentrator& c) { c.EndWithPadt(); }, 5010, {kPadi, kPadr}},
  };
  for (const auto& [end, ending, offered_next, codes] : cases) {
    SCOPED_TRACE(end);
    const bool at_offer = Shows(u"Latest BIOS file:");
    concentrator.requests.clear();
    card.Offer(offered_next, "/new.zip");
    if (!at_offer) {
      Press(kEnter);
      EXPECT_TRUE(Shows(u"Internet (Online)"));
    }
    ending(concentrator);
    Wait(1000);
    EXPECT_FALSE(IsUpdateOnline());
    if (at_offer) {
      Press(kEnter);
    } else {
      EXPECT_TRUE(Shows(u"Internet (Offline)"));
      Click(u"Internet (Offline)");
    }
    ASSERT_TRUE(ComesToShow(u"Internet connection type"));
    log_in();
    ASSERT_TRUE(ComesToShow(offered_next > 5009 ? u"Latest BIOS file:" : u"already up to date!"));
    EXPECT_EQ(concentrator.Codes(), codes);
  }
  Press(kEnter);
  ASSERT_TRUE(ComesToShow(u"Download successfully!"));
  Click(u"Yes");
  EXPECT_TRUE(ChipHolds(update));
}

}  // namespace
