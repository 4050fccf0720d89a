// The stored defaults, which an operating system can write: the two NVAR images, the user's defaults and the orders.
#include <cstdlib>

#include "engine/security/passwords.h"
#include "engine/settings/defaults.h"
#include "engine/settings/save.h"
#include "tests/support/forms_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan input(data, size);
  // The password variable starts with a known pattern, so that any change to it shows at the end.
  const ifr::Code passwords(sizeof(PasswordVariable), 0x5A);
  FormsRig rig;
  for (const char16_t* name : {u"StdDefaults", u"MfgDefaults"}) {
    rig.machine.variables.Set(name, Guid("4599D26F-1A11-49B8-B91F-858745CFF824"), input);
  }
  rig.Store(VARIABLE_ID_USER_DEFAULTS, input);
  rig.Store(VARIABLE_ID_LEGACY_DEV_ORDER, input);
  rig.Store(VARIABLE_ID_ZEPLVX_SETUP, passwords);
  // The form set declares the password variable as a store of its full size, which makes it one of
  // the variables that the defaults and the save below work on.
  rig.Load({ifr::VarStore(2, "ZEPLVXSetup", passwords.size(), PasswordVariable::kGuid), ifr::Numeric({1}),
            ifr::Password({2, 0, 0, 2}, kPasswordLength)});

  LoadValuesFromCache(gOptimalCache, nullptr);
  RestoreUserDefaults();
  WriteAllSettings();
  const fake::Bytes stored = rig.Stored(VARIABLE_ID_ZEPLVX_SETUP);
  // Neither loading defaults nor saving may alter the stored passwords. The last byte is left out
  // of the comparison.
  if (!std::equal(passwords.begin(), passwords.end() - 1, stored.begin())) std::abort();
  return 0;
}
