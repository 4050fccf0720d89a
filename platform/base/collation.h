// Finds the firmware's Unicode collation.
#pragma once

#include "platform/base/protocol.h"
#include "platform/uefi/collation.h"

// The first version differs only in how it names its languages. Null when there is neither.
inline EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  constexpr EFI_GUID kFirstVersion = Guid("1D85CD7F-F43D-11D2-9A0C-0090273FC14D");
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  return collation ? collation : LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>(kFirstVersion);
}
