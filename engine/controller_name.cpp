#include "engine/controller_name.h"

#include "platform/base/handle_users.h"
#include "platform/base/protocol.h"
#include "platform/uefi/component_name.h"

namespace {

constexpr struct {
  EFI_GUID protocol;
  const char* language;
} kEnglishNames[] = {
    {EFI_COMPONENT_NAME2_PROTOCOL::kGuid, "en-US"},
    {EFI_COMPONENT_NAME2_PROTOCOL::kGuid, "en"},
    {kComponentName1Guid, "eng"},
};

const char16_t* AskDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  for (const auto& [protocol, language] : kEnglishNames) {
    auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver, protocol);
    const char16_t* name = nullptr;
    if (names && !EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) && name) return name;
  }
  return nullptr;
}

bool Manages(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& user, EFI_HANDLE child) {
  if (!child) return user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER;
  return (user.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) && user.ControllerHandle == child;
}

}  // namespace

std::optional<ControllerName> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child) {
  for (const EFI_GUID& protocol : ListProtocols(controller)) {
    // The partition driver holds it open on every disk, and would name them all after itself.
    if (protocol == kDiskIoProtocolGuid) continue;
    for (const auto& user : ListProtocolUsers(controller, protocol)) {
      const char16_t* name = Manages(user, child) ? AskDriver(user.AgentHandle, controller, child) : nullptr;
      if (name) return ControllerName{name, child != nullptr};
    }
  }
  return std::nullopt;
}
