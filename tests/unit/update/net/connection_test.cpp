// From the link to the copy on the stick, over a fake card.
#include "update/connection.h"

#include <gmock/gmock.h>

#include "platform/uefi/request_variables.h"
#include "tests/firmware/firmware.h"
#include "tests/support/fake_network.h"
#include "tests/support/reference_picture.h"
#include "update/net/dns.h"
#include "update/net/download.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Dhcp = FakeNetworkCard::Dhcp;

constexpr char kModel[] = "ZYG VANTA Q100-K DARIVI";
constexpr EFI_IPv4_ADDRESS kPublicDns = {8, 8, 8, 8};
constexpr ConnectionRequest kDhcp = {ConnectionType::Dhcp};
constexpr ConnectionRequest kFixed = {ConnectionType::FixedIp, {},           {}, {10, 0, 0, 5}, {255, 0, 0, 0},
                                      {10, 0, 0, 1},           {10, 0, 0, 2}};

Frame Silence(const Frame&) { return {}; }

class ConnectionTest : public testing::Test {
 protected:
  ConnectionTest() {
    for (size_t i = 0; i < image_.size(); ++i) image_[i] = i * 7 % 251;
    card_.Offer(5010, "\\pub\\new.zip");
    card_.web.Serve("/pub/new.zip", ZipOf("../EFI/NEW.CAP", image_));
  }

  EFI_STATUS Download(void (*while_waiting)() = nullptr) {
    return DownloadUpdate({.path = "/pub/new.zip"}, received_, while_waiting);
  }
  uint64_t Seconds() const { return machine_.events.Now() / kTimerSecond; }

  fake::Machine& machine_ = fake::PowerOn();
  FakeNetworkCard card_;
  Frame image_ = Frame(100'000);
  Buffer received_;
};

TEST_F(ConnectionTest, DhcpLeadsToTheImageAndACopyOnEachRootBridgeStick) {
  auto& fresh = machine_.AddUsbStick();
  auto& used = machine_.AddUsbStick().Write(u"\\NEW.CAP", Frame(200'000));
  auto& locked = machine_.AddUsbStick();
  locked.write_status = EFI_WRITE_PROTECTED;
  auto& bridged = machine_.AddDrive(fake::DevicePath().PciRoot().Pci(1, 0).Pci(0, 0).Usb(0));

  ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  EXPECT_THAT(card_.dns_servers_asked, ElementsAre(kPublicDns));
  EXPECT_EQ(card_.web.access_point.StationAddress, card_.kLease);
  EXPECT_EQ(card_.web.access_point.RemoteAddress, card_.kWebServer);
  EXPECT_THAT(card_.web.gateways, ElementsAre(card_.kRouter));

  const auto offer = FetchNewestUpdate(kModel);
  ASSERT_TRUE(offer);
  EXPECT_EQ(std::tie(offer->version, offer->name, offer->path), std::tuple(5010, u"new.zip", "/pub/new.zip"));
  EXPECT_EQ(card_.web.requests[0],
            "GET /pub/KORU/mb/idx/AM4/private/ZYG-VANTA-Q100-K-DARIVI.idx HTTP/1.1\r\nAccept: */*\r\n"
            "Accept-Encoding: gzip, deflate\r\nHost: upload.koru.example\r\nConnection: Keep-Alive\r\n\r\n");

  static std::vector<uint32_t> percents;
  ASSERT_EQ(Download([] { percents.push_back(DownloadPercent().value_or(0)); }), EFI_SUCCESS);
  EXPECT_TRUE(std::ranges::is_sorted(percents) && percents.back() >= 98);
  EXPECT_FALSE(DownloadPercent());
  EXPECT_TRUE(std::ranges::equal(received_, image_));
  EXPECT_EQ(fresh.Read(u"\\NEW.CAP"), image_);
  EXPECT_EQ(used.Read(u"\\NEW.CAP"), image_);
  EXPECT_THAT(bridged.Files(), IsEmpty());

  StopUpdateLink();
  StopUpdateLink();
  EXPECT_EQ(card_.Outstanding(), 0);
}

TEST_F(ConnectionTest, AClearedFactoryFlagSelectsTheDownloadServer) {
  RequestVariable{u"FTMActiveFlag", kKoruVariableGuid}.Write(0, kVariableBoot);
  ASSERT_EQ(ConnectUpdateServer(kFixed), EFI_SUCCESS);
  ASSERT_TRUE(FetchNewestUpdate(kModel));
  EXPECT_THAT(card_.web.requests[0], testing::ContainsRegex("/idx/Z2/.*Host: download.koru.example"));
  EXPECT_EQ(Frame(card_.dns_queries[0].begin() + 2, card_.dns_queries[0].end()),
            HexBytes("0100 0001 0000 0000 0000 08 'download' 04 'koru' 07 'example' 00 0001 0001"));
}

TEST_F(ConnectionTest, EachFailureLeavesNothingBehindAndTheNextAttemptWorks) {
  const auto working_dns = card_.dns;
  const std::pair<const char*, std::function<void()>> faults[] = {
      {"korucable->Start = EFI_TIMEOUT", [&] { card_.dhcp = Dhcp::Silent; }},
      {"korucable->Start = EFI_NO_MAPPING", [&] { card_.dhcp = Dhcp::Aborts; }},
      {"korudns->GetIPbyName = EFI_TIMEOUT", [&] { card_.dns = Silence; }},
      {"korudns->GetIPbyName",
       [&] { card_.dns = [](Frame query) { return query[2] = 0x81, query[3] = 0x83, query; }; }},
      {"koruhttp->HTTPConnect", [&] { card_.web.connect_status = EFI_CONNECTION_REFUSED; }},
  };
  const size_t events = machine_.events.OpenEvents();
  for (const auto& [failure, arrange] : faults) {
    SCOPED_TRACE(failure);
    card_.dhcp_bound = card_.dhcp_running = false;
    arrange();
    const uint64_t start = Seconds();
    EXPECT_TRUE(EFI_ERROR(ConnectUpdateServer(kDhcp)));
    EXPECT_THAT(LastConnectionFailure(), HasSubstr(failure));
    EXPECT_LE(Seconds() - start, 31);
    EXPECT_FALSE(IsUpdateOnline());
    EXPECT_EQ(card_.Outstanding() + machine_.events.OpenEvents(), events);

    card_.dhcp = Dhcp::Grants;
    card_.dns = working_dns;
    card_.web.connect_status = EFI_SUCCESS;
    EXPECT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  }
}

TEST_F(ConnectionTest, TheSecondOfExactlyTwoDevicesIsTried) {
  card_.dhcp = Dhcp::Silent;
  card_.dns = Silence;
  FakeNetworkCard second;
  ASSERT_EQ(ConnectUpdateServer(kFixed), EFI_SUCCESS);
  EXPECT_THAT(card_.dns_servers_asked, ElementsAre(kFixed.dns_server, kPublicDns, kPublicDns));
  EXPECT_THAT(second.dns_servers_asked, ElementsAre(kFixed.dns_server));
  ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  EXPECT_EQ(second.web.access_point.StationAddress, second.kLease);

  FakeNetworkCard third;
  EXPECT_EQ(ConnectUpdateServer(kDhcp), EFI_TIMEOUT);
}

// The log says why, and of a path that is too long by how much.
TEST_F(ConnectionTest, AnIndexWithoutASafePathOffersNothing) {
  ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  const struct {
    std::string path;
    const char* logged;
  } cases[] = {
      {"none", "has no name"},
      {"/pub/", "has no name"},
      {"/a\rX-Evil: 1", "cannot be asked for"},
      {"/a HTTP/0.9", "cannot be asked for"},
      {"/pub/" + std::string(95, 'a'), "has 100 characters, more than the 99 that the update takes"},
  };
  for (const auto& [path, logged] : cases) {
    const size_t start = machine_.status_codes.log.size();
    card_.Offer(5010, path);
    EXPECT_FALSE(FetchNewestUpdate(kModel)) << path;
    EXPECT_THAT(machine_.status_codes.log.substr(start), HasSubstr(logged)) << path;
  }
  card_.Offer(5010, "/pub/" + std::string(94, 'a'));
  EXPECT_EQ(FetchNewestUpdate(kModel)->path.size(), 99);
}

TEST_F(ConnectionTest, ResponsesAreReadHoweverTheyAreCut) {
  const std::string zip = ZipOf("A", HexBytes("'image'"));
  card_.web.responses["/pub/new.zip"] =
      Format("HTTP/1.1 200 OK\r\nX-Content-Length: 1\r\ncontent-length:%u\r\nServer: x\r\n\r\n", zip.size()) + zip +
      "excess";
  ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  for (const size_t segment_size : {1, 7, 4096}) {
    card_.web.segment_size = segment_size;
    ASSERT_EQ(Download(), EFI_SUCCESS) << segment_size;
    EXPECT_EQ(AsText(received_), "image");
  }
}

TEST_F(ConnectionTest, BadResponsesFailInTimeAndCopyNothing) {
  auto& stick = machine_.AddUsbStick();
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const Frame packed_otherwise = ReadHostFile(KORU_SOURCE_DIR "/tests/unit/update/net/archives/refused_bzip2.zip");
  const struct {
    std::string response;
    bool closes;
    EFI_STATUS status;
  } cases[] = {
      {"HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", false, kHttpFailure},
      {ok + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false, kHttpFailure},
      {ok + "Content-Length: 4000000000\r\n\r\n", false, kHttpFailure},
      {ok + "Content-Length: -1\r\n\r\n", false, kHttpFailure},
      {ok + std::string(100'000, 'x'), false, kHttpFailure},
      {ok + "Content-Length: 9\r\n\r\nhalf", false, kHttpFailure},
      {ok + "Content-Length: 9\r\n\r\nhalf", true, EFI_CONNECTION_FIN},
      {ok + "Content-Length: 0\r\n\r\n", false, EFI_LOAD_ERROR},
      {ok + Format("Content-Length: %u\r\n\r\n", packed_otherwise.size()) + std::string(AsText(packed_otherwise)),
       false, EFI_CRC_ERROR},
  };
  for (const auto& [response, closes, status] : cases) {
    SCOPED_TRACE(response.substr(0, 60));
    card_.web.responses["/pub/new.zip"] = response;
    card_.web.closes_after_response = closes;
    ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
    const uint64_t start = Seconds();
    EXPECT_EQ(Download(), status);
    EXPECT_LE(Seconds() - start, 31);
    EXPECT_FALSE(received_);
  }
  EXPECT_THAT(stick.Files(), IsEmpty());
}

TEST_F(ConnectionTest, TheDownloadTakesANewConnectionWhenTheServerEndedTheIndexOne) {
  const struct {
    const char* server;
    std::string status_line_and_headers;
    bool closes_after_response;
    bool closes_unseen;
    std::vector<size_t> connections;
  } cases[] = {
      {"keeps it", "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\n", false, false, {1, 1}},
      {"closes it after the answer", "HTTP/1.1 200 OK\r\n", true, false, {1, 2}},
      {"says that it closes it", "HTTP/1.1 200 OK\r\nconnection:keep-alive,  Close \r\n", false, true, {1, 2}},
      {"answers in HTTP/1.0", "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\n", false, true, {1, 2}},
      {"closed it while it was idle", "HTTP/1.1 200 OK\r\n", false, true, {1, 1, 2}},
  };
  for (const auto& [server, head, closes_after_response, closes_unseen, connections] : cases) {
    SCOPED_TRACE(server);
    card_.Offer(5010, "/pub/new.zip");
    for (auto& [path, response] : card_.web.responses) {
      if (path.ends_with(".idx")) response.replace(0, response.find("Content-Length"), head);
    }
    card_.web.closes_after_response = closes_after_response;
    card_.web.requests.clear();
    card_.web.request_connections.clear();
    card_.web.connections = card_.web.closed_up_to = 0;
    ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
    ASSERT_TRUE(FetchNewestUpdate(kModel));
    if (closes_unseen) card_.web.closed_up_to = card_.web.connections;

    ASSERT_EQ(Download(), EFI_SUCCESS);
    EXPECT_TRUE(std::ranges::equal(received_, image_));
    EXPECT_EQ(card_.web.request_connections, connections);
  }
  StopUpdateLink();
  EXPECT_EQ(card_.Outstanding(), 0);
}

TEST_F(ConnectionTest, ARequestThatFindsTheKeptConnectionClosedIsSentOnceMoreOnANewOne) {
  ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  ASSERT_TRUE(FetchNewestUpdate(kModel));
  // As if the server closed every connection before reading from it.
  card_.web.closed_up_to = SIZE_MAX;
  EXPECT_EQ(Download(), kHttpFailure);
  EXPECT_THAT(card_.web.request_connections, ElementsAre(1, 1, 2));

  card_.web.closed_up_to = 0;
  ASSERT_TRUE(FetchNewestUpdate(kModel));
  card_.web.responses.erase("/pub/new.zip");
  EXPECT_EQ(Download(), kHttpFailure);
  EXPECT_THAT(card_.web.request_connections, ElementsAre(1, 1, 2, 3, 3));
}

TEST_F(ConnectionTest, TheMembersThatTheUpdateDoesNotCallWork) {
  auto& stick = machine_.AddUsbStick();
  ASSERT_EQ(ConnectUpdateServer(kDhcp), EFI_SUCCESS);
  ASSERT_EQ(Download(), EFI_SUCCESS);
  auto* download = LocateProtocol<KORU_DOWNLOAD_PROTOCOL>();
  EXPECT_EQ(download->Download_File(download, "host", "/pub/new.zip", false, true, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_THAT(stick.Files(), ElementsAre(u"\\Download.zip", u"\\NEW.CAP"));

  auto* http = LocateProtocol<KORU_HTTP_PROTOCOL>();
  EXPECT_EQ(http->HTTPDisconnect(http, http->Connection), EFI_SUCCESS);
  EXPECT_EQ(card_.Outstanding(), 0);

  auto* dns = LocateProtocol<KORU_DNS_PROTOCOL>();
  std::unique_ptr<DNSptr> client;
  dns->DNSInit(dns, Out(client), &kFixed.subnet_mask);
  ASSERT_EQ(dns->DNSConnect(dns, card_.handle, nullptr, client.get()), EFI_SUCCESS);
  EXPECT_EQ(dns->DNS_GetIdxIPbyName(dns, client.get()), EFI_SUCCESS);
  EXPECT_THAT(std::string(AsText(card_.dns_queries.back())), HasSubstr("\5index\4koru"));
  EXPECT_EQ(dns->GetIPbyName(dns, client.get(), std::string(32, 'a').c_str()), kDnsRejected);
}

TEST_F(ConnectionTest, DnsAnswersAreCheckedAndBounded) {
  const std::string question = " 01 'a' 00 0001 0001 ";
  const std::string address = " c00c 0001 0001 00000000 0004 01020304";
  const Frame query = HexBytes("1234 0100 0001 0000 0000 0000" + question);
  auto check = [&](const std::string& header, const std::string& rest) {
    return CheckDnsResponse(query, HexBytes(header + " 0000 0000" + rest));
  };
  const std::string long_alias = "c00c 0005 0001 00000000 0082" + std::string(2 * 0x82, '0');
  const EFI_IPv4_ADDRESS expected = {1, 2, 3, 4};
  EXPECT_EQ(check("1234 8180 0001 0002", question + long_alias + address), expected);
  EXPECT_EQ(check("1234 8180 0001 0001", question + "01 'a' 00 0001 0001 00000000 0004 01020304"), expected);

  EXPECT_FALSE(check("1235 8180 0001 0001", question + address));
  EXPECT_FALSE(check("1234 8100 0001 0001", question + address));
  EXPECT_FALSE(check("1234 8180 0002 0001", question + address));
  EXPECT_FALSE(check("1234 8180 0001 0001", "01 'b' 00 0001 0001" + address));
  EXPECT_FALSE(check("1234 8180 0001 00ff", question + long_alias));
  EXPECT_FALSE(check("1234 8180 0001 0001", question + "c00c 0001 0001 00000000 0005 0102030405"));
  EXPECT_FALSE(check("1234 8180 0001 0001", question + "c00c 0001 0001 00000000 0004 010203"));
}

TEST(StrToIPv4, WritesOnlyAWholeAddress) {
  const EFI_IPv4_ADDRESS untouched = {9, 9, 9, 9};
  const std::pair<const char16_t*, EFI_IPv4_ADDRESS> cases[] = {
      {u" 255.0.010.1 x", {255, 0, 10, 1}},
      {u".1.2.3", {0, 1, 2, 3}},
      {u"1.2.3", untouched},
      {u"1.2.3.256", untouched},
      {u"1..2.3", untouched},
      {u"1.2.3.4.", untouched},
  };
  for (const auto& [text, expected] : cases) {
    EFI_IPv4_ADDRESS address = untouched;
    EXPECT_EQ(StrToIPv4(text, address.Addr), EFI_SUCCESS);
    EXPECT_EQ(address, expected);
  }
}

}  // namespace
