// Sends and receives PPPoE frames through the firmware's managed network. Used at callback priority.
#pragma once

#include <list>

#include "platform/uefi/managed_network.h"
#include "update/net/pppoe_frame.h"
#include "update/net/transport.h"

class PppoePort {
 public:
  class Listener {
   public:
    virtual void OnFrame(const PppoeFrame& frame) = 0;

   protected:
    ~Listener() = default;
  };

  explicit PppoePort(Listener& listener) : listener_(listener) {}
  ~PppoePort();

  EFI_STATUS Open(EFI_HANDLE device, EFI_HANDLE agent);
  // Chooses the type of frame that is received.
  EFI_STATUS PPPOEConfigureMnp(uint16_t ether_type);
  const EthernetAddress& Address() const { return mode_.CurrentAddress.Ethernet; }

  EFI_STATUS StartReceiving();
  // In the session stage the concentrator may still end the session with a PADT. A second child receives those.
  EFI_STATUS ReceiveDiscoveryToo();
  void StopReceiving();
  EFI_STATUS PPPOE_Send_Frame(const PppoeFrame& frame);

 private:
  // A receive that stays posted on one child.
  struct Receiver {
    EFI_STATUS Start(PppoePort& port, EFI_MANAGED_NETWORK_PROTOCOL* protocol);
    void Stop();
    EFI_STATUS Post();
    void Recycle();

    PppoePort* port = nullptr;
    EFI_MANAGED_NETWORK_PROTOCOL* mnp = nullptr;
    ScopedEvent event;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  };

  struct Transmission {
    PppoePort* port = nullptr;
    PacketWriter frame;
    ScopedEvent event;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  };

  static void PPPOEFrameSentNotify(EFI_EVENT, void* transmission);
  static void PPPOEFrameReceived(EFI_EVENT, void* receiver);
  void Receive_PPPOE_Frame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data);

  Listener& listener_;
  EFI_HANDLE device_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  EFI_SIMPLE_NETWORK_MODE mode_{};
  std::list<Transmission> transmissions_;
  Receiver receiver_;
  Receiver discovery_receiver_;
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> discovery_mnp_;
  ServiceChild<EFI_IP4_PROTOCOL> ip4_;
};
