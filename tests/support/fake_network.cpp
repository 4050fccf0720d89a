#include "tests/support/fake_network.h"

#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"
#include "platform/uefi/dhcp4.h"
#include "platform/uefi/udp4.h"
#include "resources/build_settings.h"
#include "tests/firmware/firmware.h"
#include "update/connection.h"

namespace {

constexpr size_t kEthernetHeaderSize = 14;

Frame FrameOf(const NETWORK_FRAGMENT& fragment) {
  const auto* bytes = static_cast<const uint8_t*>(fragment.FragmentBuffer);
  return {bytes, bytes + fragment.FragmentLength};
}

Frame AnswerWithWebServer(Frame message) {
  std::ranges::copy(HexBytes("81 80 00 01 00 01"), message.begin() + 2);
  std::ranges::copy(HexBytes("c0 0c 00 01 00 01 00 00 00 00 00 04"), std::back_inserter(message));
  std::ranges::copy(FakeNetworkCard::kWebServer.Addr, std::back_inserter(message));
  return message;
}

template <typename Number>
void AppendNumber(std::string& bytes, Number number) {
  std::ranges::copy(BytesOf(number), std::back_inserter(bytes));
}

// An instance of a protocol that knows its card.
template <typename Protocol, typename Instance>
struct OnCard : Protocol {
  explicit OnCard(FakeNetworkCard& card) : Protocol{}, card(card) {}
  static Instance& Self(Protocol* self) { return *static_cast<Instance*>(self); }
  FakeNetworkCard& card;
};

}  // namespace

Frame HexBytes(std::string_view text) {
  Frame bytes;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      quoted = !quoted;
    } else if (quoted) {
      bytes.push_back(text[i]);
    } else if (text[i] != ' ') {
      bytes.push_back(ParseUnsigned(text.substr(i++, 2), 16).value());
    }
  }
  return bytes;
}

std::string ZipOf(std::string_view name, ByteSpan contents) {
  std::string data;
  ByteReader reader(contents);
  do {
    const ByteSpan block = *reader.Bytes(std::min<size_t>(reader.Remaining(), UINT16_MAX));
    data += reader.AtEnd();
    AppendNumber<uint16_t>(data, block.size());
    AppendNumber<uint16_t>(data, ~block.size());
    data.append(block.begin(), block.end());
  } while (!reader.AtEnd());

  std::string zip("PK\3\4\24\0\0\0\10\0\0\0\0\0", 14);
  for (const uint32_t field : {size_t{fake::Crc32(contents)}, data.size(), contents.size(), name.size()}) {
    AppendNumber(zip, field);
  }
  return zip.append(name).append(data);
}

struct FakeNetworkCard::DhcpClient : OnCard<EFI_DHCP4_PROTOCOL, DhcpClient> {
  explicit DhcpClient(FakeNetworkCard& on) : OnCard(on) {
    GetModeData = [](This self, EFI_DHCP4_MODE_DATA* mode) {
      const bool bound = Self(self).card.dhcp_bound;
      *mode = {.State = bound ? Dhcp4Bound : Dhcp4Stopped,
               .ClientAddress = kLease,
               .RouterAddress = kRouter,
               .SubnetMask = {255, 255, 255, 0}};
      return EFI_SUCCESS;
    };
    Configure = [](This self, auto*) { return Self(self).card.dhcp_running ? EFI_ACCESS_DENIED : EFI_SUCCESS; };
    Start = [](This self, EFI_EVENT completion) {
      FakeNetworkCard& card = Self(self).card;
      card.dhcp_running = true;
      card.dhcp_bound = card.dhcp == Dhcp::Grants;
      return card.dhcp == Dhcp::Silent ? EFI_SUCCESS : gBS->SignalEvent(completion);
    };
    Stop = [](This self) {
      Self(self).card.dhcp_running = false;
      return EFI_SUCCESS;
    };
  }
};

struct FakeNetworkCard::Udp : OnCard<EFI_UDP4_PROTOCOL, Udp> {
  explicit Udp(FakeNetworkCard& on) : OnCard(on) {
    GetModeData = [](This, auto...) { return EFI_SUCCESS; };
    Configure = [](This, auto...) { return EFI_SUCCESS; };
    Routes = [](This, auto...) { return EFI_SUCCESS; };
    Transmit = [](This self, auto* token) { return Self(self).Ask(token); };
    Receive = [](This self, auto* token) { return Self(self).receive = token, EFI_SUCCESS; };
    Cancel = [](This self, auto*) { return CompleteToken(Self(self).receive, EFI_ABORTED); };
    Poll = [](This self) { return Self(self).Answer(); };
  }
  ~Udp() { CompleteToken(receive, EFI_ABORTED); }

  EFI_STATUS Ask(EFI_UDP4_COMPLETION_TOKEN* token) {
    card.dns_servers_asked.push_back(token->TxData->UdpSessionData->DestinationAddress);
    answer = card.dns(card.dns_queries.emplace_back(FrameOf(token->TxData->FragmentTable[0])));
    return CompleteToken(token, EFI_SUCCESS);
  }

  EFI_STATUS Answer() {
    if (!receive || answer.empty()) return IdlePoll();
    const auto loan = std::make_shared<std::pair<Frame, EFI_UDP4_RECEIVE_DATA>>();
    auto& [bytes, data] = *loan;
    bytes.swap(answer);
    const uint32_t size = bytes.size();
    data = {{}, card.Lend(loan), {}, size, 1, {{size, bytes.data()}}};
    receive->RxData = &data;
    return CompleteToken(receive, EFI_SUCCESS);
  }

  Frame answer;
  EFI_UDP4_COMPLETION_TOKEN* receive = nullptr;
};

struct FakeNetworkCard::Mnp : OnCard<EFI_MANAGED_NETWORK_PROTOCOL, Mnp> {
  explicit Mnp(FakeNetworkCard& on) : OnCard(on) {
    GetModeData = [](This, auto*, EFI_SIMPLE_NETWORK_MODE* mode) {
      *mode = {.MediaHeaderSize = kEthernetHeaderSize, .CurrentAddress = {kAddress}};
      return EFI_SUCCESS;
    };
    Configure = [](This self, auto* config) {
      Self(self).filter = config ? config->ProtocolTypeFilter : 0;
      return EFI_SUCCESS;
    };
    Transmit = [](This self, auto* token) {
      Self(self).card.on_frame(FrameOf(token->TxData->FragmentTable[0]));
      return CompleteToken(token, EFI_SUCCESS);
    };
    Receive = [](This self, auto* token) { return Self(self).receive = token, Self(self).Dispatch(); };
    Cancel = [](This self, auto*) { return CompleteToken(Self(self).receive, EFI_ABORTED); };
  }
  ~Mnp() { CompleteToken(receive, EFI_ABORTED); }

  EFI_STATUS Dispatch() {
    while (receive && !arriving.empty()) {
      const auto loan = std::make_shared<std::pair<Frame, EFI_MANAGED_NETWORK_RECEIVE_DATA>>();
      auto& [bytes, data] = *loan;
      bytes.swap(arriving.front());
      arriving.pop_front();
      if (bytes.size() < kEthernetHeaderSize || (bytes[12] << 8 | bytes[13]) != filter) continue;
      const auto* addresses = reinterpret_cast<const EthernetAddress*>(bytes.data());
      data = {.RecycleEvent = card.Lend(loan),
              .DataLength = static_cast<uint32_t>(bytes.size() - kEthernetHeaderSize),
              .ProtocolType = filter,
              .DestinationAddress = addresses,
              .SourceAddress = addresses + 1,
              .PacketData = bytes.data() + kEthernetHeaderSize};
      receive->RxData = &data;
      CompleteToken(receive, EFI_SUCCESS);
    }
    return EFI_SUCCESS;
  }

  uint16_t filter = 0;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* receive = nullptr;
  // Each child gets its own copy of every frame.
  std::deque<Frame> arriving;
};

struct FakeNetworkCard::Ip : OnCard<EFI_IP4_PROTOCOL, Ip> {
  using OnCard::OnCard;
};

struct FakeNetworkCard::Services {
  FakeService<DhcpClient, FakeNetworkCard> dhcp;
  FakeService<Udp, FakeNetworkCard> udp;
  FakeService<Mnp, FakeNetworkCard> mnp;
  FakeService<Ip, FakeNetworkCard> ip;
  FakeService<FakeTcp, FakeWebServer> tcp;
};

FakeNetworkCard::FakeNetworkCard()
    : dns(AnswerWithWebServer),
      services_(new Services{{handle, *this}, {handle, *this}, {handle, *this}, {handle, *this}, {handle, web}}) {}

FakeNetworkCard::~FakeNetworkCard() {
  on_frame = [](const Frame&) {};
  StopUpdateLink();
  fake::Firmware().protocols.RemoveHandle(handle);
}

void FakeNetworkCard::Offer(int version, std::string_view path) {
  for (const char* folder : {"AM4/private", "Z2"}) {
    std::string index = Format("/pub/KORU/mb/idx/%a/%a.idx", folder, kBoardModel);
    std::ranges::replace(index, ' ', '-');
    web.Serve(index, Format("<version> %d\r\n<release-date> 09/17/2019\r\n<path> %a\r\n", version, path));
  }
}

void FakeNetworkCard::Deliver(const Frame& frame) {
  auto& children = services_->mnp.children;
  std::vector<EFI_HANDLE> handles;
  for (auto& [child, mnp] : children) {
    mnp->arriving.push_back(frame);
    handles.push_back(child);
  }
  // A frame that is taken may open or close a child.
  for (EFI_HANDLE child : handles) {
    if (const auto found = children.find(child); found != children.end()) found->second->Dispatch();
  }
}

size_t FakeNetworkCard::Outstanding() const {
  const Services& all = *services_;
  return lent_.size() + all.dhcp.children.size() + all.udp.children.size() + all.mnp.children.size() +
         all.ip.children.size() + all.tcp.children.size();
}

EFI_EVENT FakeNetworkCard::Lend(std::shared_ptr<void> data) {
  auto recycle = [](EFI_EVENT event, void* card) {
    static_cast<FakeNetworkCard*>(card)->lent_.erase(event);
    gBS->CloseEvent(event);
  };
  EFI_EVENT event = nullptr;
  gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, recycle, this, &event);
  lent_[event] = std::move(data);
  return event;
}
