// What the clients share in using the firmware's network stack: instances, completions, routes and their log.
#pragma once

#include <atomic>

#include "platform/base/debug.h"
#include "platform/base/guards.h"
#include "platform/base/pool.h"
#include "platform/uefi/network.h"

// Logs a failure, with the status for a "%r" in the text, and passes the status on.
inline EFI_STATUS Logged(EFI_STATUS status, std::string_view failure_text) {
  if (EFI_ERROR(status)) DebugPrint(failure_text, status);
  return status;
}

inline std::string_view AsText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
std::string AddressText(const EFI_IPv4_ADDRESS& address);
// Each byte as "%x ".
std::string HexDump(ByteSpan bytes);

// For transaction identifiers and magic numbers. It is never 0, and may stay the same for a second.
uint32_t GetTimeSeededRandom();

// What is logged before each step of opening an instance, and when the step fails.
struct ChildTexts {
  std::string_view locating, locate_failed, creating, create_failed, opening, open_failed;
};

// One instance of a network protocol. Destroying it cancels its tokens, so declare it after them.
class ServiceChildHandle {
 public:
  ServiceChildHandle(const EFI_GUID& service, const EFI_GUID& protocol) : service_(service), protocol_(protocol) {}
  ServiceChildHandle(const ServiceChildHandle&) = delete;
  ~ServiceChildHandle() { Close(); }

  EFI_STATUS Open(EFI_HANDLE device, EFI_HANDLE agent, const ChildTexts& texts);
  // With a name, such as "Udp", the steps are logged.
  EFI_STATUS Close(std::string_view name = {});

  EFI_HANDLE Handle() const { return child_; }
  explicit operator bool() const { return instance_ != nullptr; }

 protected:
  void* instance_ = nullptr;

 private:
  const EFI_GUID& service_;
  const EFI_GUID& protocol_;
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
};

template <typename Protocol>
class ServiceChild : public ServiceChildHandle {
 public:
  ServiceChild() : ServiceChildHandle(Protocol::kServiceGuid, Protocol::kGuid) {}

  Protocol* get() const { return static_cast<Protocol*>(instance_); }
  Protocol* operator->() const { return get(); }
};

// The link under IP when it can end by itself, as a PPPoE session does when the concentrator ends it.
class CarrierLink {
 public:
  virtual bool HasEnded() const = 0;

 protected:
  ~CarrierLink() = default;
};

// While it is set, every wait for a completion ends with EFI_NO_MEDIA once the link has ended, and not at its limit.
inline const CarrierLink* gCarrierLink = nullptr;

// The event of a completion token, and the flag that its notify function sets.
class Completion {
 public:
  EFI_STATUS Create(EFI_EVENT& token_event);
  void Clear() { done_ = false; }
  bool IsDone() const { return done_; }

  // Calls `poll` until the token completes; EFI_TIMEOUT once `limit` has passed.
  template <typename Poll>
  EFI_STATUS Await(uint64_t limit, Poll poll) const {
    if (done_) return EFI_SUCCESS;
    const ScopedEvent timer = ScopedEvent::Timer(TimerRelative, limit);
    if (!timer) return Logged(EFI_OUT_OF_RESOURCES, "Create Time Event fail = %r\n");
    for (poll(); !done_; poll()) {
      if (timer.IsSignaled()) return EFI_TIMEOUT;
      if (gCarrierLink && gCarrierLink->HasEnded()) return Logged(EFI_NO_MEDIA, "The link has ended\n");
    }
    return EFI_SUCCESS;
  }

 private:
  ScopedEvent event_;
  std::atomic<bool> done_ = false;
};

void LogRoute(uint32_t index, const EFI_IP4_ROUTE_TABLE& route);

// Gives a UDP4 or TCP4 instance the routes that have a gateway.
template <typename Protocol>
EFI_STATUS AddRoutes(Protocol* instance, const EFI_IP4_IPCONFIG_DATA& info, std::string_view failure_text) {
  DebugPrint("RouteTableSize=%x\n", info.RouteTableSize);
  for (uint32_t i = 0; i < info.RouteTableSize; ++i) {
    const EFI_IP4_ROUTE_TABLE& route = info.RouteTable[i];
    if (route.GatewayAddress.IsZero()) continue;
    const EFI_STATUS status =
        instance->Routes(instance, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    LogRoute(i, route);
    if (EFI_ERROR(status)) return Logged(status, failure_text);
  }
  return EFI_SUCCESS;
}
