// The PPP client, packet by packet. Packets are written as protocol, code and data; the rest of the header is implied.
#include "update/net/ppp.h"

#include <gmock/gmock.h>

#include "platform/base/strings.h"
#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

std::string Hex(ByteSpan bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("%02x", byte);
  for (char& digit : text) digit = ToLower(digit);
  return text;
}

class PppTest : public testing::Test, PppLink {
 protected:
  PppTest() {
    config_.SetLogin(u"ab", u"secret");
    ppp_.Listen();
    ppp_.Start();
    magic_ = sent_.at(0).substr(sent_[0].size() - 8);
  }

  // Returns what the client sends because of it. An answer gets the identifier of the client's last request.
  std::vector<std::string> Peer(std::string_view text, int identifier_error = 0) {
    Frame packet = HexBytes(text);
    const uint16_t length = packet.size() + 1;
    const uint8_t identifier = (packet[2] == 1 ? 0x77 : last_request_[packet[0] << 8 | packet[1]]) + identifier_error;
    packet.insert(packet.begin() + 3, {identifier, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    return Raw(packet);
  }

  std::vector<std::string> Raw(const Frame& packet) {
    sent_.clear();
    ppp_.PPPInput(packet);
    return sent_;
  }

  std::vector<std::string> Wait(int seconds) {
    sent_.clear();
    for (int i = 0; i < 2 * seconds; ++i) ppp_.Tick();
    return sent_;
  }

  std::vector<std::string> OpenLink(const std::string& options = "") {
    Peer("c021 01" + options);
    return Peer("c021 02");
  }

  void OpenIpcp() {
    Peer("8021 03 0306 0a400064");
    Peer("8021 02");
    Peer("8021 01 0306 0a400001");
  }

  EFI_STATUS SendPppPacket(PppProtocol protocol, ByteSpan bytes) override {
    const PppPacket packet = PppPacket::Parse(bytes).value();
    if (packet.code == 1 || protocol == kPppChap) last_request_[protocol] = packet.identifier;
    const uint8_t number[] = {static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol)};
    sent_.push_back(Hex(number) + " " + Hex(BytesOf(packet.code)) + " " + Hex(packet.Data()));
    return EFI_SUCCESS;
  }

  fake::Machine& machine_ = fake::PowerOn();
  ConfigPtr config_;
  PPPService ppp_{*this, config_};
  std::vector<std::string> sent_;
  std::map<uint16_t, uint8_t> last_request_;
  std::string magic_;
};

constexpr char kFirstIpcpRequest[] = "8021 01 030600000000810600000000830600000000";

TEST_F(PppTest, PapThenIpcpGiveThePoolAddressNotThePeers) {
  EXPECT_THAT(sent_, ElementsAre("c021 01 010405d40506" + magic_));
  EXPECT_THAT(Peer("c021 02"), IsEmpty());
  EXPECT_THAT(Peer("c021 01 0304c023 0702"), ElementsAre("c021 02 0304c0230702", "c023 01 02616206736563726574"));
  EXPECT_THAT(Peer("8021 01"), IsEmpty()) << "not logged in yet";
  EXPECT_THAT(Peer("c023 02"), ElementsAre(kFirstIpcpRequest));
  EXPECT_THAT(Peer("8021 01 0206002d0f01 03060a400001"), ElementsAre("8021 04 0206002d0f01"));
  EXPECT_THAT(Peer("8021 04 830600000000"), ElementsAre("8021 01 030600000000810600000000"));
  EXPECT_THAT(Peer("8021 03 03060a400064 810601010101"), ElementsAre("8021 01 03060a400064810601010101"));
  Peer("8021 02");
  EXPECT_FALSE(ppp_.IsUp());
  EXPECT_THAT(Peer("8021 01 03060a400001"), ElementsAre("8021 02 03060a400001"));

  EXPECT_TRUE(ppp_.IsUp());
  EXPECT_EQ(ppp_.Ipcp().LocalAddress(), (EFI_IPv4_ADDRESS{10, 64, 0, 100}));
  EXPECT_EQ(ppp_.Ipcp().PrimaryDns(), (EFI_IPv4_ADDRESS{1, 1, 1, 1}));
  EXPECT_THAT(Wait(60), IsEmpty());
}

TEST_F(PppTest, ChapAnswersEachChallengeAndRepeatsAnUnjudgedResponse) {
  EXPECT_THAT(OpenLink("0305c22305"), IsEmpty());
  EXPECT_THAT(Peer("c223 03"), IsEmpty()) << "a success for nothing";
  EXPECT_THAT(Peer("c223 01 05 'abcd'"), IsEmpty()) << "the value is cut short";
  const std::string response = "c223 02 10f1013e1bdf65ca07cdb5265fb4e3d0256162";
  EXPECT_THAT(Peer("c223 01 04 'abcd' 'peer'"), ElementsAre(response));
  EXPECT_THAT(Wait(3), ElementsAre(response));
  EXPECT_THAT(Peer("c223 03"), ElementsAre(kFirstIpcpRequest));
  OpenIpcp();

  EXPECT_THAT(Peer("c223 01 04 'abcd'"), ElementsAre(response));
  EXPECT_THAT(Peer("c223 03"), IsEmpty());
  EXPECT_TRUE(ppp_.IsUp());
}

TEST_F(PppTest, ThePeersLcpOptionsAreJudged) {
  const std::pair<std::string, std::string> cases[] = {
      {"010405d4 020600000000 0702 0802 090302", "c021 02 010405d402060000000007020802090302"},
      {"0404c025 0702", "c021 04 0404c025"},
      {"0103ff", "c021 04 0103ff"},
      {"0404c025 0304c227", "c021 03 0304c023"},
      {"0305c22381", "c021 03 0305c22305"},
      {"0506" + magic_, "c021 03 0506"},
  };
  for (const auto& [options, answer] : cases) {
    EXPECT_THAT(Peer("c021 01" + options), ElementsAre(StartsWith(answer))) << options;
  }
  for (const char* broken : {"0100", "0701 00", "0209 00", "07"})
    EXPECT_THAT(Peer(std::string("c021 01") + broken), IsEmpty());
  EXPECT_THAT(Raw(HexBytes("c021 01 01 0009 0702")), IsEmpty());
}

TEST_F(PppTest, ThePeersChangesGoIntoTheNextRequest) {
  EXPECT_THAT(Peer("c021 03 01040500", -1), IsEmpty()) << "an answer to an older request";
  EXPECT_THAT(Peer("c021 03 01040500"), ElementsAre("c021 01 010405000506" + magic_));
  EXPECT_THAT(Peer("c021 04 01040500"), ElementsAre("c021 01 0506" + magic_));
  EXPECT_THAT(Peer("c021 03 050611223344"), ElementsAre(testing::Not(testing::HasSubstr(magic_))));
  EXPECT_THAT(Peer("c021 04 050611223344"), ElementsAre("c021 01 "));
  EXPECT_THAT(Peer("c021 09 11223344 'x'"), ElementsAre("c021 0a 0000000078"));
}

TEST_F(PppTest, AnOpenLinkEchoesAndRejectsWithinThePeersMru) {
  EXPECT_THAT(OpenLink("01040080"), ElementsAre(kFirstIpcpRequest));
  EXPECT_THAT(Peer("c021 09 11223344 'x'"), ElementsAre("c021 0a " + magic_ + "78"));
  EXPECT_THAT(Raw(HexBytes("c021 63 05 0005 aa 0000")), ElementsAre("c021 07 63050005aa"));
  EXPECT_THAT(Raw(HexBytes("8021 09 05 0004")), ElementsAre("8021 07 09050004"));
  EXPECT_THAT(Raw(HexBytes("80fd 01 05 ffff")), ElementsAre("c021 08 80fd0105ffff"));
  EXPECT_THAT(Raw(HexBytes("0021 45")), IsEmpty());
  EXPECT_THAT(Raw(Frame(1000, 0x57)), ElementsAre("c021 08 " + Hex(Frame(0x80 - 4, 0x57))));
}

TEST_F(PppTest, APeerThatStartsOverGetsTheLoginAgain) {
  OpenLink("0304c023");
  Peer("c023 02");
  EXPECT_THAT(Peer("c021 01 0304c023"), ElementsAre(StartsWith("c021 01"), "c021 02 0304c023"));
  EXPECT_THAT(Peer("c021 02"), ElementsAre(StartsWith("c023 01")));
  Peer("c023 02");
  OpenIpcp();
  EXPECT_TRUE(ppp_.IsUp());
}

struct Ending {
  std::vector<const char*> packets;
  PppPhase failed;
  size_t repeats = 0;
};

class PppEndingTest : public PppTest, public testing::WithParamInterface<Ending> {};

TEST_P(PppEndingTest, NamesTheStageWithinThirtySeconds) {
  for (const char* packet : GetParam().packets) Peer(packet);
  EXPECT_EQ(Wait(30).size(), GetParam().repeats);
  EXPECT_EQ(ppp_.FailedPhase(), GetParam().failed);
}

const Ending kEndings[] = {
    {{}, PppPhase::Lcp, 9},
    {{"c021 07"}, PppPhase::Lcp},
    {{"c021 01 0304c023", "c021 02"}, PppPhase::Pap, 9},
    {{"c021 01 0304c023", "c021 02", "c023 03", "c021 05"}, PppPhase::Pap},
    {{"c021 01 0304c023", "c021 02", "c021 05"}, PppPhase::Lcp},
    {{"c021 01 0305c22305", "c021 02"}, PppPhase::Chap},
    {{"c021 01 0305c22305", "c021 02", "c223 01 01 00", "c223 04"}, PppPhase::Chap},
    {{"c021 01", "c021 02"}, PppPhase::Ipcp, 9},
    {{"c021 01", "c021 02", "8021 04 030600000000"}, PppPhase::Ipcp},
};
INSTANTIATE_TEST_SUITE_P(Ppp, PppEndingTest, testing::ValuesIn(kEndings));

TEST(Md5, PadsAcrossTheBlockBoundary) {
  const std::pair<size_t, const char*> digests[] = {
      {0, "d41d8cd98f00b204e9800998ecf8427e"},   {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},  {64, "014842d480b571495a4a0363793f7367"},
      {296, "8eb00899fa05847c450e9d2c68e1bf59"},
  };
  for (const auto& [size, digest] : digests) EXPECT_EQ(Hex(Md5(Frame(size, 'a'))), digest);
}

}  // namespace
