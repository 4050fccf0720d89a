// A TCP4 service with a web server behind it. It uses only boot services, so the benchmarks run it on real firmware.
#pragma once

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/base/format.h"
#include "platform/base/protocol.h"
#include "platform/uefi/tcp4.h"

// A service binding whose children are `Instance`s, each made from the `Peer` that it talks to.
template <typename Instance, typename Peer>
class FakeService : EFI_SERVICE_BINDING_PROTOCOL {
 public:
  FakeService(EFI_HANDLE& device, Peer& peer) : EFI_SERVICE_BINDING_PROTOCOL{Create, Destroy}, peer_(peer) {
    InstallProtocol<EFI_SERVICE_BINDING_PROTOCOL>(device, this, Instance::kServiceGuid);
  }

  std::map<EFI_HANDLE, std::unique_ptr<Instance>> children;

 private:
  static EFI_STATUS Create(EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE* handle) {
    auto& self = *static_cast<FakeService*>(binding);
    auto child = std::make_unique<Instance>(self.peer_);
    const EFI_STATUS status = InstallProtocol(*handle, child.get());
    self.children[*handle] = std::move(child);
    return status;
  }

  static EFI_STATUS Destroy(EFI_SERVICE_BINDING_PROTOCOL* binding, EFI_HANDLE handle) {
    auto& children = static_cast<FakeService*>(binding)->children;
    const EFI_STATUS status = UninstallProtocol(handle, children[handle].get());
    if (!EFI_ERROR(status)) children.erase(handle);
    return status;
  }

  Peer& peer_;
};

// Completes the token, if one is posted.
template <typename Token>
EFI_STATUS CompleteToken(Token*& token, EFI_STATUS status) {
  if (Token* posted = std::exchange(token, nullptr)) {
    posted->Status = status;
    gBS->SignalEvent(posted->Event);
  }
  return EFI_SUCCESS;
}

// What a poll that finds nothing costs.
inline EFI_STATUS IdlePoll() { return gBS->Stall(10'000); }

struct FakeWebServer {
  void Serve(const std::string& path, std::string_view body) {
    responses[path] = Format("HTTP/1.1 200 OK\r\nContent-Length: %u\r\n\r\n", body.size()).append(body);
  }

  // Whole responses by path; any other path gets a 404.
  std::map<std::string, std::string> responses;
  size_t segment_size = 1460;
  // The server ends each connection after its answer, and the client sees that at once.
  bool closes_after_response = false;
  // The server has closed the connections up to this number, counted from 1, before the client saw it, as on an idle
  // limit: a request on one is answered by a reset.
  size_t closed_up_to = 0;
  EFI_STATUS connect_status = EFI_SUCCESS;
  // The server takes each request and never answers it.
  bool silent = false;

  std::vector<std::string> requests;
  // The connection, counted from 1, that carried each request.
  std::vector<size_t> request_connections;
  size_t connections = 0;
  EFI_TCP4_ACCESS_POINT access_point{};
  std::vector<EFI_IPv4_ADDRESS> gateways;
};

class FakeTcp : public EFI_TCP4_PROTOCOL {
 public:
  explicit FakeTcp(FakeWebServer& server) : EFI_TCP4_PROTOCOL{}, server_(server) {
    GetModeData = [](This self, EFI_TCP4_CONNECTION_STATE* state, auto...) {
      *state = Self(self).state_;
      return EFI_SUCCESS;
    };
    Configure = [](This self, const EFI_TCP4_CONFIG_DATA* config) {
      Self(self).server_.access_point = config->AccessPoint;
      return EFI_SUCCESS;
    };
    Routes = [](This self, bool, auto*, auto*, const EFI_IPv4_ADDRESS* gateway) {
      Self(self).server_.gateways.push_back(*gateway);
      return EFI_SUCCESS;
    };
    Connect = [](This self, auto* token) { return Self(self).Open(token); };
    Close = [](This, auto* token) { return CompleteToken(token, EFI_SUCCESS); };
    Transmit = [](This self, auto* token) { return Self(self).TakeRequest(token); };
    Receive = [](This self, auto* token) {
      return std::exchange(Self(self).receive_, token) ? EFI_ACCESS_DENIED : EFI_SUCCESS;
    };
    Poll = [](This self) { return Self(self).Deliver(); };
  }

  ~FakeTcp() { CompleteToken(receive_, EFI_ABORTED); }

 private:
  static FakeTcp& Self(This self) { return *static_cast<FakeTcp*>(self); }

  EFI_STATUS Open(EFI_TCP4_CONNECTION_TOKEN* token) {
    if (!EFI_ERROR(server_.connect_status)) {
      number_ = ++server_.connections;
      state_ = Tcp4StateEstablished;
    }
    return CompleteToken(token, server_.connect_status);
  }

  EFI_STATUS TakeRequest(EFI_TCP4_IO_TOKEN* token) {
    const NETWORK_FRAGMENT& text = token->TxData->FragmentTable[0];
    const std::string& request =
        server_.requests.emplace_back(static_cast<char*>(text.FragmentBuffer), text.FragmentLength);
    server_.request_connections.push_back(number_);
    transmit_ = token;
    if (state_ != Tcp4StateEstablished || server_.silent) return EFI_SUCCESS;
    if (number_ <= server_.closed_up_to) {
      state_ = Tcp4StateClosed;
      return EFI_SUCCESS;
    }
    const size_t path_start = request.find(' ') + 1;
    const auto found = server_.responses.find(request.substr(path_start, request.find(' ', path_start) - path_start));
    unsent_ = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone";
    if (found != server_.responses.end()) unsent_ = found->second;
    EndAfterAnswer();
    return EFI_SUCCESS;
  }

  void EndAfterAnswer() {
    if (unsent_.empty() && server_.closes_after_response) state_ = Tcp4StateCloseWait;
  }

  EFI_STATUS Deliver() {
    CompleteToken(transmit_, EFI_SUCCESS);
    if (!receive_) return IdlePoll();
    if (state_ == Tcp4StateClosed) return CompleteToken(receive_, EFI_CONNECTION_RESET);
    if (unsent_.empty()) return state_ == Tcp4StateCloseWait ? CompleteToken(receive_, EFI_CONNECTION_FIN) : IdlePoll();
    NETWORK_FRAGMENT& room = receive_->RxData->FragmentTable[0];
    const size_t size = unsent_.copy(static_cast<char*>(room.FragmentBuffer),
                                     std::min<size_t>(server_.segment_size, room.FragmentLength));
    receive_->RxData->DataLength = room.FragmentLength = size;
    unsent_.remove_prefix(size);
    EndAfterAnswer();
    return CompleteToken(receive_, EFI_SUCCESS);
  }

  FakeWebServer& server_;
  size_t number_ = 0;
  EFI_TCP4_CONNECTION_STATE state_ = Tcp4StateClosed;
  std::string_view unsent_;
  EFI_TCP4_IO_TOKEN* transmit_ = nullptr;
  EFI_TCP4_IO_TOKEN* receive_ = nullptr;
};
