// A network card on the fake firmware, with a DHCP, a DNS and a web server behind it, and raw frames for PPPoE.
//
//   FakeNetworkCard card;
//   card.Offer(5010, "/pub/new.zip");
//   card.web.Serve("/pub/new.zip", ZipOf("NEW.CAP", image));
#pragma once

#include <deque>
#include <functional>

#include "platform/base/pool.h"
#include "platform/uefi/managed_network.h"
#include "tests/support/fake_tcp.h"

using Frame = std::vector<uint8_t>;

// "01 ff 'text'" as bytes.
Frame HexBytes(std::string_view text);
// An archive of one entry, in stored DEFLATE blocks.
std::string ZipOf(std::string_view name, ByteSpan contents);

class FakeNetworkCard {
 public:
  static constexpr EthernetAddress kAddress = {2, 0, 0, 0, 0, 1};
  static constexpr EFI_IPv4_ADDRESS kLease = {192, 168, 77, 100};
  static constexpr EFI_IPv4_ADDRESS kRouter = {192, 168, 77, 1};
  static constexpr EFI_IPv4_ADDRESS kWebServer = {203, 0, 113, 10};

  FakeNetworkCard();
  // Also takes the update offline, since its connection may be on this card.
  ~FakeNetworkCard();

  // Puts an index of one record on both servers.
  void Offer(int version, std::string_view path);
  // Queues a whole Ethernet frame for each child of the managed network, which takes it if it has its type.
  void Deliver(const Frame& frame);
  // Children that are not destroyed, and received data that is not recycled.
  size_t Outstanding() const;

  enum class Dhcp { Grants, Silent, Aborts } dhcp = Dhcp::Grants;
  bool dhcp_running = false;
  bool dhcp_bound = false;

  // An empty answer is silence. At first every name is the web server's.
  std::function<Frame(const Frame& query)> dns;
  std::vector<EFI_IPv4_ADDRESS> dns_servers_asked;
  std::vector<Frame> dns_queries;

  FakeWebServer web;

  // Sees each frame that is sent through the managed network.
  std::function<void(const Frame&)> on_frame = [](const Frame&) {};

  EFI_HANDLE handle = nullptr;

 private:
  struct DhcpClient;
  struct Udp;
  struct Mnp;
  struct Ip;
  struct Services;
  // Gives the event that frees the data again.
  EFI_EVENT Lend(std::shared_ptr<void> data);

  std::map<EFI_EVENT, std::shared_ptr<void>> lent_;
  std::unique_ptr<Services> services_;
};
