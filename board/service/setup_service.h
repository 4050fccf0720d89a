// KORU_SETUP_SERVICE_PROTOCOL, and how the board's own code reaches a cached variable through it.
#pragma once

#include "platform/base/pool.h"
#include "platform/uefi/board_setup.h"
#include "platform/uefi/setup_service.h"

// A handler of HOOK_SETUP_ENTRY_LATE.
void InstallSetupServiceProtocol();

// The engine's own copy of the variable, to be read and changed in place; ask again for each use. Empty before the
// service is installed, while setup is closed, and for an unknown variable.
MutableByteSpan GetVariableBuffer(const char16_t* name, const EFI_GUID& vendor);

// Null too when the variable is shorter than the record.
template <typename Record>
Record* GetVariableBufferAs(const char16_t* name, const EFI_GUID& vendor) {
  const MutableByteSpan bytes = GetVariableBuffer(name, vendor);
  return bytes.size() >= sizeof(Record) ? reinterpret_cast<Record*>(bytes.data()) : nullptr;
}

// "Setup" as the user has it now, saved or not.
inline BOARD_SETUP* CachedBoardSetup() {
  return GetVariableBufferAs<BOARD_SETUP>(kSetupVariableName, kSetupVariableGuid);
}
