/*
 * Simulates a drive's answers to ATA commands, above all the states that its security commands
 * lead through. Execute takes a command, Run handles those without a password, and RunWithPassword
 * checks the rest against stored digests. The password digests and the erased mark are saved in a
 * variable, while the locked and frozen states and the attempt count last only as long as the
 * object. Creating the object therefore acts as a power-on.
 */
#include "refboard/security/ata_drive.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"
#include "platform/base/variable.h"
#include "platform/uefi/drive_security.h"

namespace refboard {
namespace {

constexpr EFI_GUID kMediumGuid = Guid("5E0B7C14-92D6-4F3A-8B57-D1A4630C9E28");
constexpr uint64_t kSectors = 500'118'192;
// Differs from the zeros of an erased drive, so a read shows whether the erase took place.
constexpr uint8_t kUnerasedByte = 0x5A;

// Words of the IDENTIFY DEVICE data.
enum IdentifyWord : size_t {
  kModel = 27,
  kSectors28 = 60,
  kSataCapabilities = 76,
  kSataFeatures = 78,
  kCommandSets = 83,
  kEraseTime = 89,
  kSectors48 = 100,
  kSecurityStatus = 128,
  kRotationRate = 217,
};
constexpr size_t kModelLength = 40;

// FNV-1a.
uint64_t Digest(const ATA_PASSWORD_BLOCK& block) {
  constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325, kPrime = 0x100000001B3;
  uint64_t digest = kOffsetBasis;
  for (uint8_t byte : block.Password) digest = (digest ^ byte) * kPrime;
  return digest;
}

}  // namespace

// With no saved medium the drive starts without passwords and not erased. A saved user password
// means that it starts locked.
AtaDrive::AtaDrive(uint8_t number, std::string_view model)
    : variable_(Format(u"AtaDrive%d", number)),
      model_(model),
      medium_(GetVariableAs<Medium>(variable_.c_str(), kMediumGuid).value_or(Medium())),
      locked_(medium_.user != 0) {
  // Pads a short name with spaces and cuts a long one, since Identify reads exactly this many
  // characters.
  model_.resize(kModelLength, ' ');
}

void AtaDrive::LockWith(std::string_view password) {
  ATA_PASSWORD_BLOCK block;
  std::copy_n(password.begin(), std::min(password.size(), sizeof(block.Password)), block.Password);
  medium_.user = Digest(block);
  locked_ = true;
  Store();
}

void AtaDrive::Store() { SetVariableData(variable_.c_str(), kMediumGuid, kVariableStoredBoot, BytesOf(medium_)); }

// Put together from the current state at each call, so it cannot lag behind a command.
uint16_t AtaDrive::SecurityStatus() const {
  return kSecuritySupported | (medium_.user ? kSecurityEnabled : 0) | (locked_ ? kSecurityLocked : 0) |
         (frozen_ ? kSecurityFrozen : 0) | (attempts_left_ == 0 ? kSecurityAttemptsExhausted : 0);
}

void AtaDrive::Identify(MutableByteSpan data) const {
  constexpr uint16_t kAllSataSpeeds = 0x000E, kSettingsPreservation = 0x0040, kValidWith48BitAddresses = 0x4400;
  constexpr uint16_t kTwoMinutes = 1, kSolidState = 1;
  // A drive too large for 28-bit addresses reports the most that they reach.
  constexpr uint32_t kMost28BitSectors = 0x0FFFFFFF;
  std::fill(data.begin(), data.end(), 0);
  // ATA strings hold the first character of each pair in the high byte of a little-endian word.
  // The name starts at byte 2 * 27 = 54, so character 0 goes to byte 55 and character 1 to byte
  // 54.
  for (size_t i = 0; i < kModelLength; ++i) WriteAt(data, 2 * kModel + (i ^ 1), model_[i]);
  WriteAt(data, 2 * kSectors28, kMost28BitSectors);
  WriteAt(data, 2 * kSataCapabilities, kAllSataSpeeds);
  WriteAt(data, 2 * kSataFeatures, kSettingsPreservation);
  WriteAt(data, 2 * kCommandSets, kValidWith48BitAddresses);
  WriteAt(data, 2 * kEraseTime, kTwoMinutes);
  WriteAt(data, 2 * kSectors48, kSectors);
  WriteAt(data, 2 * kSecurityStatus, SecurityStatus());
  WriteAt(data, 2 * kRotationRate, kSolidState);
}

EFI_STATUS AtaDrive::Execute(const ATA_COMMAND_BLOCK& command) {
  // The mark is cleared before the command runs, so an erase counts as prepared only when the
  // prepare command came directly before it. Any other command in between, even an identify,
  // cancels it.
  const bool done = Run(command, std::exchange(erase_prepared_, false));
  if (command.Command != kAtaIdentifyDevice) {
    DebugPrint("board: ATA command %02X %s; the drive is %s\n", command.Command, done ? "done" : "aborted",
               locked_   ? "locked"
               : frozen_ ? "frozen"
                         : "open");
  }
  return done ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

bool AtaDrive::Run(const ATA_COMMAND_BLOCK& command, bool erase_prepared) {
  const MutableByteSpan data(static_cast<uint8_t*>(command.Buffer), command.ByteCount);
  switch (command.Command) {
    case kAtaIdentifyDevice:
      Identify(data);
      return data.size() == kAtaSectorSize;
    case kAtaReadSectors:
      // A locked drive leaves the buffer as it was and aborts.
      if (!locked_) std::fill(data.begin(), data.end(), medium_.erased ? 0 : kUnerasedByte);
      return !locked_;
    case kAtaSetFeatures:
      if (command.Features != kAtaDisableSataFeature || command.SectorCount != kSataSettingsPreservation) return false;
      preserves_settings_ = false;
      return true;
    case kAtaSecurityFreezeLock:
      Freeze();
      // Freeze has no hold on a locked drive, so the command is then aborted.
      return frozen_;
    case kAtaSecurityErasePrepare:
      return erase_prepared_ = !frozen_;
    default:
      // The size is checked before the buffer is taken for a password block. A frozen drive
      // refuses every command that carries one.
      return data.size() == kAtaSectorSize && !frozen_ &&
             RunWithPassword(command.Command, *static_cast<const ATA_PASSWORD_BLOCK*>(command.Buffer), erase_prepared);
  }
}

bool AtaDrive::RunWithPassword(uint8_t command, const ATA_PASSWORD_BLOCK& block, bool erase_prepared) {
  // A reference, so that setting a password replaces the same digest that the control bit chose.
  uint64_t& stored = block.Control & ATA_PASSWORD_BLOCK::kMaster ? medium_.master : medium_.user;
  // Once the attempts are used up, even the right password fails until the next power-on.
  const bool right = attempts_left_ > 0 && stored == Digest(block);
  switch (command) {
    case kAtaSecurityUnlock:
      if (right) locked_ = false;
      // Only a failed unlock of a locked drive costs an attempt. After five of them the count is 0
      // and stays there.
      if (locked_ && attempts_left_ > 0) --attempts_left_;
      // Returns without storing, since unlocking changes nothing on the medium.
      return right;
    case kAtaSecuritySetPassword:
      if (locked_) return false;
      // An unlocked drive takes a new password without asking for the old one. It stays unlocked
      // now; a user password locks it at the next power-on.
      stored = Digest(block);
      break;
    case kAtaSecurityDisablePassword:
      if (locked_ || !right) return false;
      // The master password may be the one that was checked, but it is the user password that
      // goes.
      medium_.user = 0;
      break;
    case kAtaSecurityEraseUnit:
      // Being locked is no obstacle here: a prepared erase with the right password also opens the
      // drive.
      if (!erase_prepared || !right) return false;
      for (uint32_t second = 0; second < erase_seconds; ++second) gBS->Stall(1'000'000);
      // Only the master password survives the erase.
      medium_ = {.master = medium_.master, .erased = true};
      locked_ = false;
      break;
    default:
      return false;
  }
  Store();
  return true;
}

}  // namespace refboard
