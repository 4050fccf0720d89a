// Which protocols a handle carries, and who holds them open.
#pragma once

#include <vector>

#include "platform/uefi/services.h"

// Every block device has it, and each of a disk's partitions holds the disk's open.
inline constexpr EFI_GUID kDiskIoProtocolGuid = Guid("CE345171-BA0B-11D2-8E4F-00A0C969723B");

std::vector<EFI_GUID> ListProtocols(EFI_HANDLE handle);
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ListProtocolUsers(EFI_HANDLE handle, const EFI_GUID& protocol);
