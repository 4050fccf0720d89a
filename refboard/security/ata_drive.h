// A solid-state drive with the ATA security feature set. What a real one keeps on its medium lies in a variable, so
// that it lasts from boot to boot; every start of the machine is a power cycle.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/pool.h"
#include "platform/uefi/ahci_bus.h"

namespace refboard {

class AtaDrive {
 public:
  AtaDrive(uint8_t number, std::string_view model);

  // EFI_DEVICE_ERROR when the drive aborts the command.
  EFI_STATUS Execute(const ATA_COMMAND_BLOCK& command);
  void Identify(MutableByteSpan data) const;
  uint16_t SecurityStatus() const;
  bool HasMasterPassword() const { return medium_.master != 0; }
  bool PreservesSettings() const { return preserves_settings_; }

  // As if this user password had been set before the last power cycle.
  void LockWith(std::string_view password);
  void Freeze() { frozen_ = !locked_; }

  // How long an erase blocks. The drive itself promises two minutes.
  uint32_t erase_seconds = 0;

 private:
  // Passwords are kept as digests; 0 is none.
  struct Medium {
    uint64_t user = 0;
    uint64_t master = 0;
    uint64_t erased = 0;
  };

  bool Run(const ATA_COMMAND_BLOCK& command, bool erase_prepared);
  bool RunWithPassword(uint8_t command, const ATA_PASSWORD_BLOCK& block, bool erase_prepared);
  void Store();

  std::u16string variable_;
  std::string model_;
  Medium medium_;
  bool locked_;
  bool frozen_ = false;
  bool erase_prepared_ = false;
  bool preserves_settings_ = true;
  int attempts_left_ = 5;
};

}  // namespace refboard
