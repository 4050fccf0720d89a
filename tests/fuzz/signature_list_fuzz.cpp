// A secure boot key, which the operating system may have written, through validation and classification.
#include "board/hooks/secure_boot_state.h"
#include "refboard/services/services.h"
#include "tests/firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake::Machine& machine = fake::PowerOn();
  [[maybe_unused]] static const bool has_hash = (refboard::InstallHashService(), true);
  const ByteSpan key(data, size);
  machine.variables.writes.clear();
  machine.variables.Set(u"PK", kGlobalVariableGuid, key);
  machine.variables.Set(u"PKDefault", kGlobalVariableGuid, key.last(size / 2));
  UpdateSecureVarPresent();
  return 0;
}
