#include "platform/base/handle_users.h"

#include "platform/base/pool.h"

std::vector<EFI_GUID> ListProtocols(EFI_HANDLE handle) {
  PoolPtr<EFI_GUID*[]> found;
  size_t count = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, Out(found), &count))) return {};
  std::vector<EFI_GUID> protocols;
  for (const EFI_GUID* protocol : std::span(found.get(), count)) protocols.push_back(*protocol);
  return protocols;
}

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ListProtocolUsers(EFI_HANDLE handle, const EFI_GUID& protocol) {
  PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY[]> users;
  size_t count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &protocol, Out(users), &count))) return {};
  return {users.get(), users.get() + count};
}
