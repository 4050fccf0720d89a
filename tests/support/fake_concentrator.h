// A scripted PPPoE access concentrator on a fake network card, with the PPP peer behind it.
//
//   Concentrator concentrator(card);
//   concentrator.GrantAddresses();
//   ConnectUpdateServer({ConnectionType::Pppoe, u"koru", u"secret"});
#pragma once

#include <functional>
#include <map>

#include "tests/support/fake_network.h"

// In its answers "UU" stands for the request's Host-Uniq counter, and "II" for its PPP identifier.
struct Concentrator {
  explicit Concentrator(FakeNetworkCard& on);

  // Acks the addresses at the second asking, as a server that assigns them does.
  void GrantAddresses();
  // Also names no DNS server: it rejects the client's request for one, as pppd does without ms-dns.
  void GrantAddressesWithoutDns();

  void Send(const std::string& head, std::string payload, const char* mark = "", uint8_t value = 0);
  void EndWithPadt() { Send(pado_head + "8863 11a7 1234", ""); }
  void EndWithTerminateRequest() { Send(session_head, "c021 05 07 0004"); }

  // The codes of the discovery requests, and the services that they asked for.
  std::vector<uint8_t> Codes() const;
  std::vector<std::string> Services() const;

  FakeNetworkCard& card;
  // Whether it answers a PADI that asks for this service; "" asks for any.
  std::function<bool(std::string_view service)> offers_for = [](std::string_view) { return true; };
  std::string pado_head = "020000000001 0200000000ac", pads_head = pado_head;
  std::string session_head = pado_head + "8864 1100 1234";
  std::string pado = "0102 0002 'ac' 0101 0004 'BIOS' 0101 0001 'x' 0103 0004 UU000000 0104 0002 c00c";
  std::string pads = "0101 0004 'BIOS' 0103 0004 UU000000";
  size_t overstated = 0;
  // By the protocol and code of the client's packet.
  std::map<std::string, std::vector<const char*>> answers = {
      {"C021 01", {"c021 02 II 0004", "c021 01 01 0008 0304c023"}},
      {"C023 01", {"c023 02 II 0004"}},
      {"8021 01", {"8021 03 II 0010 03060a400064 810601010101"}},
  };
  std::vector<Frame> requests;
  // The client's session frames, as "protocol code data".
  std::vector<std::string> packets;

 private:
  void OnDiscovery(const Frame& frame);
  void OnSession(const Frame& frame);
};
