// Discovery and session framing, against a scripted concentrator.
#include <gmock/gmock.h>

#include "platform/uefi/pppoe_data.h"
#include "resources/build_settings.h"
#include "tests/firmware/firmware.h"
#include "tests/support/fake_concentrator.h"
#include "tests/support/secret_watch.h"
#include "update/connection.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr uint8_t kPadi = 0x09, kPadr = 0x19, kPadt = 0xA7;
constexpr ConnectionRequest kLogin = {ConnectionType::Pppoe, u"koru", u"Wintergreen-of-exactly-forty-characters!"};

class PppoeTest : public testing::Test {
 protected:
  fake::Machine& machine_ = fake::PowerOn();
  FakeNetworkCard card_;
};

TEST_F(PppoeTest, ASessionIsPublishedAndEndedCleanly) {
  Concentrator concentrator(card_);
  concentrator.GrantAddresses();
  ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
  EXPECT_THAT(concentrator.requests,
              ElementsAre(HexBytes("ffffffffffff 020000000001 8863 1109 0000 0010 0101 0004 'BIOS' 0103 0004 01000000"),
                          HexBytes("0200000000ac 020000000001 8863 1119 0000 0016 0101 0004 'BIOS' 0103 0004 02000000"
                                   "0104 0002 c00c")));
  const KoruPppoeData& published = *LocateProtocol<KoruPppoeData>();
  EXPECT_TRUE(std::ranges::equal(BytesOf(published), HexBytes("01 020000000001 0200000000ac 00 6488 11 00 1234 2100")));
  EXPECT_THAT(card_.dns_servers_asked, ElementsAre(EFI_IPv4_ADDRESS{1, 1, 1, 1}));
  EXPECT_EQ(card_.web.access_point.StationAddress, (EFI_IPv4_ADDRESS{10, 64, 0, 100}));
  EXPECT_EQ(card_.web.access_point.SubnetMask, (EFI_IPv4_ADDRESS{255, 255, 255, 255}));

  StopUpdateLink();
  EXPECT_EQ(concentrator.requests.back(), HexBytes("0200000000ac 020000000001 8863 11a7 1234 0000"));
  EXPECT_EQ(published.Active, 0);
  EXPECT_EQ(card_.Outstanding(), 0);
  EXPECT_EQ(machine_.events.ArmedTimers(), 0);
  EXPECT_THAT(machine_.status_codes.log, testing::Not(testing::ContainsRegex("57 69 6[Ee] 74")));
}

TEST_F(PppoeTest, ThePasswordIsWipedEverywhere) {
  Concentrator concentrator(card_);
  concentrator.GrantAddresses();
  // The fake card's own copy of the frame is not the client's fault.
  card_.on_frame = [answer = card_.on_frame](const Frame& frame) {
    answer(frame);
    WipeMemory(const_cast<uint8_t*>(frame.data()), frame.size());
  };
  const SecretWatch watch(kLogin.password);
  ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
  StopUpdateLink();
  EXPECT_EQ(watch.Findings(), "");
}

TEST_F(PppoeTest, UnacceptableAnswersEndInFailureWithinBounds) {
  // Six for the service of our own, then six for any.
  const std::vector<uint8_t> padis(12, kPadi), six_padrs = {kPadi, kPadr, kPadr, kPadr, kPadr, kPadr, kPadr};
  const std::vector<uint8_t> ended = {kPadi, kPadr, kPadt};
  const struct {
    const char* log;
    void (*spoil)(Concentrator&);
    std::vector<uint8_t> codes;
  } cases[] = {
      {"retries exceeded", [](auto& c) { c.offers_for = [](auto) { return false; }; }, padis},
      {"ERROR Type", [](auto& c) { c.pado += "0202 0000"; }, padis},
      {"wrong length", [](auto& c) { c.pado += "0103 0001 00"; }, padis},
      {"Tags is Invalid", [](auto& c) { c.pado += "0105 0002 00"; }, padis},
      {"Wrong Length", [](auto& c) { c.overstated = 1; }, padis},
      {"broadcast", [](auto& c) { c.pado_head = "ffffffffffff 0200000000ac"; }, padis},
      {"ErrorType: Generic-Error", [](auto& c) { c.pads += "0203 0000"; }, six_padrs},
      {"not from expected", [](auto& c) { c.pads_head = "020000000001 020000000bad"; }, six_padrs},
      {"Discovery fail", [](auto& c) { c.pads = "0101 0003 'ISP' 0103 0004 UU000000"; }, ended},
      {"Session id is no match", [](auto& c) { c.session_head.back() = '5'; }, ended},
      {"PAP_FAIL", [](auto& c) { c.answers["C023 01"] = {"c023 03 II 0004"}; }, ended},
      {"IPCP_FAIL", [](auto& c) { c.answers["8021 01"] = {}; }, ended},
  };
  for (const auto& [log, spoil, codes] : cases) {
    SCOPED_TRACE(log);
    Concentrator concentrator(card_);
    spoil(concentrator);
    machine_.status_codes.log.clear();
    const uint64_t start = machine_.events.Now();
    EXPECT_TRUE(EFI_ERROR(ConnectUpdateServer(kLogin)));
    EXPECT_LE(machine_.events.Now() - start, 31 * kTimerSecond);
    EXPECT_THAT(machine_.status_codes.log, HasSubstr(log));
    EXPECT_EQ(concentrator.Codes(), codes);
    EXPECT_EQ(card_.Outstanding() + machine_.events.ArmedTimers(), 0);
  }
}

TEST_F(PppoeTest, AConcentratorWithoutOurServiceIsAskedForAnyService) {
  const std::string isp_pads = "0101 0003 'ISP' 0103 0004 UU000000";
  const struct {
    const char* concentrator;
    bool (*offers_for)(std::string_view service);
    std::string pado, pads;
  } cases[] = {
      {"of another service", [](auto name) { return name.empty() || name == "ISP"; },
       "0102 0002 'ac' 0101 0003 'ISP' 0103 0004 UU000000", isp_pads},
      {"of no service by name", [](auto name) { return name.empty(); }, "0102 0002 'ac' 0101 0000 0103 0004 UU000000",
       "0101 0000 0103 0004 UU000000"},
      {"that offers another to everyone", [](auto) { return true; }, "0102 0000 0101 0003 'ISP' 0103 0004 UU000000",
       isp_pads},
  };
  for (const auto& [name, offers_for, pado, pads] : cases) {
    SCOPED_TRACE(name);
    Concentrator concentrator(card_);
    concentrator.GrantAddresses();
    concentrator.offers_for = offers_for;
    concentrator.pado = pado;
    concentrator.pads = pads;
    ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
    std::vector<std::string> services(6, "BIOS");
    services.insert(services.end(), {"", ""});
    EXPECT_EQ(concentrator.Services(), services);
    EXPECT_EQ(concentrator.Codes().at(7), kPadr);
    StopUpdateLink();
  }
}

TEST_F(PppoeTest, WithoutANamedDnsServerThePublicOneIsAskedAtOnce) {
  Concentrator concentrator(card_);
  concentrator.GrantAddressesWithoutDns();
  ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
  EXPECT_THAT(card_.dns_servers_asked, ElementsAre(EFI_IPv4_ADDRESS{8, 8, 8, 8}));
  EXPECT_EQ(card_.web.access_point.StationAddress, (EFI_IPv4_ADDRESS{10, 64, 0, 100}));
}

// The web server sends half of the file, then nothing.
class EndedSessionTest : public PppoeTest {
 protected:
  EndedSessionTest() {
    concentrator_.GrantAddresses();
    card_.Offer(5010, "/new.zip");
    card_.web.responses["/new.zip"] = "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + std::string(10'000, 'z');
  }

  // Ends the session once the download has begun.
  EFI_STATUS DownloadUntil(void (*end)(Concentrator&)) {
    static Concentrator* concentrator;
    static void (*pending)(Concentrator&);
    concentrator = &concentrator_;
    pending = end;
    auto while_waiting = [] {
      if (pending && DownloadPercent().value_or(0) > 0) std::exchange(pending, nullptr)(*concentrator);
    };
    const auto offer = FetchNewestUpdate(kBoardModel);
    Buffer image;
    return offer ? DownloadUpdate(*offer, image, while_waiting) : EFI_NOT_FOUND;
  }

  Concentrator concentrator_{card_};
};

TEST_F(EndedSessionTest, APadtOrATerminateRequestFailsTheDownloadAtOnce) {
  const struct {
    const char* end;
    void (*ending)(Concentrator&);
    std::vector<uint8_t> codes;
  } cases[] = {
      // Nothing more is sent in a session that has been ended by a PADT.
      {"PADT", [](Concentrator& c) { c.EndWithPadt(); }, {kPadi, kPadr}},
      {"Terminate-Request", [](Concentrator& c) { c.EndWithTerminateRequest(); }, {kPadi, kPadr, kPadt}},
  };
  for (const auto& [end, ending, codes] : cases) {
    SCOPED_TRACE(end);
    concentrator_.requests.clear();
    ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
    EXPECT_FALSE(HasUpdateLinkEnded());
    const uint64_t start = machine_.events.Now();
    EXPECT_TRUE(EFI_ERROR(DownloadUntil(ending)));
    EXPECT_LE(machine_.events.Now() - start, kTimerSecond);
    EXPECT_TRUE(HasUpdateLinkEnded());
    StopUpdateLink();
    EXPECT_FALSE(HasUpdateLinkEnded());
    EXPECT_EQ(concentrator_.Codes(), codes);
    EXPECT_EQ(card_.Outstanding() + machine_.events.ArmedTimers(), 0);
  }
  EXPECT_THAT(concentrator_.packets, testing::Contains("c021 06 "));
}

// The connection stands, with its timer, until the user tries again, which may be much later.
TEST_F(EndedSessionTest, AnEndedSessionIsLoggedOnce) {
  for (void (*ending)(Concentrator&) :
       {+[](Concentrator& c) { c.EndWithPadt(); }, +[](Concentrator& c) { c.EndWithTerminateRequest(); }}) {
    ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
    ending(concentrator_);
    machine_.events.Advance(kTimerSecond);
    ASSERT_TRUE(HasUpdateLinkEnded());
    const size_t ended = machine_.status_codes.log.size();
    machine_.events.Advance(60 * kTimerSecond);
    const std::string after = machine_.status_codes.log.substr(ended);
    EXPECT_LT(after.size(), 200u) << after.substr(0, 400);
    StopUpdateLink();
  }
}

TEST_F(PppoeTest, TheFirstDeviceIsLetGoBeforeTheSecondIsTried) {
  FakeNetworkCard second;
  Concentrator concentrator(second);
  concentrator.GrantAddresses();
  concentrator.pado += "0104 0030" + std::string(2 * 0x30, '0');
  ASSERT_EQ(ConnectUpdateServer(kLogin), EFI_SUCCESS);
  EXPECT_EQ(concentrator.requests[1].size(), concentrator.requests[0].size()) << "that cookie does not fit";
  EXPECT_EQ(card_.Outstanding(), 0);
  EXPECT_EQ(second.dns_queries.size(), 1);
}

TEST_F(PppoeTest, ALoginThatIsTooLongIsRefusedNotCut) {
  Concentrator concentrator(card_);
  const std::u16string long_text(kMaxPppoeLoginLength + 1, 'x');
  EXPECT_EQ(ConnectUpdateServer({ConnectionType::Pppoe, long_text, u""}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ConnectUpdateServer({ConnectionType::Pppoe, u"", long_text}), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(concentrator.requests.empty());
}

}  // namespace
