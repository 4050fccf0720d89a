// The internet update's connection to its server: the link, the name, the index and the file. Nothing here shows
// anything. Every call blocks, and ends within a bounded time.
#pragma once

#include <optional>
#include <string>

#include "platform/base/pool.h"
#include "platform/uefi/network.h"

enum class ConnectionType { None, Dhcp, Pppoe, FixedIp };

inline constexpr size_t kMaxPppoeLoginLength = 40;

struct ConnectionRequest {
  ConnectionType type = ConnectionType::None;

  // PPPoE. Longer ones than kMaxPppoeLoginLength are refused; the connection wipes its own copies.
  std::u16string_view account;
  std::u16string_view password;

  // Fixed IP.
  EFI_IPv4_ADDRESS station{};
  EFI_IPv4_ADDRESS subnet_mask{};
  EFI_IPv4_ADDRESS gateway{};
  EFI_IPv4_ADDRESS dns_server{};
};

// The newest file that the index names.
struct UpdateOffer {
  uint64_t version = 0;
  std::u16string name;
  std::string path;
};

size_t CountNetworkDevices();

// Installs the network protocols, brings the link up, resolves the server that `FTMActiveFlag` selects and connects
// to it. Of exactly two network devices the second is tried as well. A failure leaves nothing running.
EFI_STATUS ConnectUpdateServer(const ConnectionRequest& request);
// A connection stands and its link has not ended.
bool IsUpdateOnline();
// The link has ended by itself since it came up, as a PPPoE session does when the concentrator ends it. A transfer
// then fails at once, and the connection is good for nothing but StopUpdateLink.
bool HasUpdateLinkEnded();
// Goes offline; harmless when there is no connection.
void StopUpdateLink();
// The step of ConnectUpdateServer that failed last, such as "korudns->GetIPbyName = EFI_TIMEOUT".
const std::string& LastConnectionFailure();

// Nothing when the index cannot be fetched or names no usable file. Blanks in the model become hyphens.
std::optional<UpdateOffer> FetchNewestUpdate(std::string_view board_model);

// Downloads and unpacks the file, and leaves a copy on the USB sticks. `while_waiting` is called at the application
// level, very often, as long as data is awaited.
EFI_STATUS DownloadUpdate(const UpdateOffer& offer, Buffer& image, void (*while_waiting)() = nullptr);
// Nothing while no length is known.
std::optional<uint32_t> DownloadPercent();
