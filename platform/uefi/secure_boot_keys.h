// The Secure Boot key variables, as the board's key status lists them.
#pragma once

#include "platform/uefi/board_stores.h"
#include "platform/uefi/services.h"
#include "platform/uefi/signature_list.h"

// The Secure Boot keys, each with its variable and the byte of SECURE_VAR_PRESENT that tells how it stands.
struct SecureBootKey {
  const char16_t* name;
  const EFI_GUID& vendor;
  uint8_t SECURE_VAR_PRESENT::*status;
};

inline constexpr SecureBootKey kSecureBootKeys[] = {
    {u"dbx", kImageSecurityDatabaseGuid, &SECURE_VAR_PRESENT::Dbx},
    {u"dbt", kImageSecurityDatabaseGuid, &SECURE_VAR_PRESENT::Dbt},
    {u"dbr", kImageSecurityDatabaseGuid, &SECURE_VAR_PRESENT::Dbr},
    {u"db", kImageSecurityDatabaseGuid, &SECURE_VAR_PRESENT::Db},
    {u"KEK", kGlobalVariableGuid, &SECURE_VAR_PRESENT::Kek},
    {u"PK", kGlobalVariableGuid, &SECURE_VAR_PRESENT::Pk},
};
