#include "update/net/transport.h"

#include <bit>

#include "platform/base/strings.h"

std::string AddressText(const EFI_IPv4_ADDRESS& address) {
  return Format("%d.%d.%d.%d", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

std::string HexDump(ByteSpan bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("%x ", byte);
  return text;
}

uint32_t GetTimeSeededRandom() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  const uint32_t clock = ~uint32_t{now.Hour} << 24 | now.Day << 16 | now.Minute << 8 | now.Second;
  return clock ^ now.Year << 7 ^ now.Nanosecond;
}

EFI_STATUS ServiceChildHandle::Open(EFI_HANDLE device, EFI_HANDLE agent, const ChildTexts& texts) {
  Close();
  agent_ = agent;
  DebugPrint(texts.locating);
  EFI_STATUS status = gBS->HandleProtocol(device, &service_, reinterpret_cast<void**>(&binding_));
  if (EFI_ERROR(status)) return Logged(status, texts.locate_failed);

  DebugPrint(texts.creating);
  EFI_HANDLE child = nullptr;
  status = binding_->CreateChild(binding_, &child);
  if (!EFI_ERROR(status) && !child) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) return Logged(status, texts.create_failed);
  child_ = child;

  DebugPrint(texts.opening);
  void* instance = nullptr;
  status = gBS->OpenProtocol(child_, &protocol_, &instance, agent_, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (!EFI_ERROR(status) && !instance) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) return Logged(status, texts.open_failed);
  instance_ = instance;
  return EFI_SUCCESS;
}

EFI_STATUS ServiceChildHandle::Close(std::string_view name) {
  if (!child_) return EFI_SUCCESS;
  auto log = [name](std::string_view text, const auto&... arguments) {
    if (!name.empty()) DebugPrint(text, arguments...);
  };

  if (std::exchange(instance_, nullptr)) {
    std::string capitals(name);
    for (char& letter : capitals) letter = ToUpper(letter);
    log("Debug: Close %a4 Protocol\n", capitals);
    const EFI_STATUS closed = gBS->CloseProtocol(child_, &protocol_, agent_, child_);
    if (EFI_ERROR(closed)) log("gBS->CloseProtocol(%a4) = %r\n", name, closed);
  }
  log("Debug: Destroy child\n");
  const EFI_STATUS status = binding_->DestroyChild(binding_, std::exchange(child_, nullptr));
  log(EFI_ERROR(status) ? "%aSb->DestroyChild() = %r\n" : "Debug: Destroy child success\n", name, status);
  return status;
}

EFI_STATUS Completion::Create(EFI_EVENT& token_event) {
  auto notify = [](EFI_EVENT, void* self) { static_cast<Completion*>(self)->done_ = true; };
  event_ = ScopedEvent::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, this);
  token_event = event_.get();
  Clear();
  return event_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void LogRoute(uint32_t index, const EFI_IP4_ROUTE_TABLE& route) {
  DebugPrint("SubnetAddress[%x]=%x\n", index, std::bit_cast<uint32_t>(route.SubnetAddress));
  DebugPrint("SubnetMask[%x]=%x\n", index, std::bit_cast<uint32_t>(route.SubnetMask));
  DebugPrint("GatewayAddress[%x]=%x\n", index, std::bit_cast<uint32_t>(route.GatewayAddress));
}
