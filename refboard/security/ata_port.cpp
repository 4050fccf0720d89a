/*
 * Presents one simulated drive to the firmware as a disk, a security device and a member of an
 * AHCI bus, all from a single object. The constructor fills in the function tables, and Connect
 * publishes them on two handles. Commands from the bus and from the security functions meet in
 * Execute, which passes them to the drive and then refreshes the identify data. Status queries ask
 * the drive directly.
 */
#include <algorithm>

#include "platform/base/protocol.h"
#include "platform/uefi/request_variables.h"
#include "refboard/chipset/chipset.h"
#include "refboard/options.h"
#include "refboard/security/security.h"

namespace refboard {
namespace {

constexpr uint16_t kNoMultiplier = 0xFFFF;
constexpr uint8_t kStandardPort = 2;
constexpr uint32_t kEraseSeconds = 6;

}  // namespace

AtaPort::AtaPort(uint8_t port, std::string_view model, DriveBusKind bus)
    : DRIVE_SECURITY_PROTOCOL{},
      EFI_DISK_INFO_PROTOCOL{kAhciInterface},
      AHCI_BUS_PROTOCOL{},
      AHCI_DEVICE{},
      drive(port, model),
      path_(ChipsetDrivePath(port)) {
  DevicePath = path_.get();
  Kind = kKindConfigured;
  Port = port;
  // A circular list with one member: the list head and the device's link point at each other. The
  // addresses lie inside this object, so it must not be copied or moved.
  Link = {&Devices, &Devices};
  Devices = {&Link, &Link};
  ExecuteNonDataCommand = Execute;
  // The direction is ignored, as the drive goes by the command code.
  ExecutePioDataCommand = [](AHCI_DEVICE* device, ATA_COMMAND_BLOCK* command, AtaDirection) {
    return Execute(device, command);
  };

  Inquiry = [](auto...) { return EFI_NOT_FOUND; };
  SenseData = [](auto...) { return EFI_NOT_FOUND; };
  Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) {
    // The needed size is written back in either case, so a caller with too small a buffer learns
    // what to allocate.
    if (std::exchange(*size, kAtaSectorSize) < kAtaSectorSize) return EFI_BUFFER_TOO_SMALL;
    static_cast<AtaPort*>(self)->drive.Identify({static_cast<uint8_t*>(data), kAtaSectorSize});
    return EFI_SUCCESS;
  };
  WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) {
    *channel = static_cast<AtaPort*>(self)->Port;
    *device = kNoMultiplier;
    return EFI_SUCCESS;
  };
  BusKind = bus;
  PublishSecurity();
}

void AtaPort::PublishSecurity() {
  DRIVE_SECURITY_PROTOCOL::IdentifyData = AHCI_DEVICE::IdentifyData;
  GetStatus = [](auto* self, uint16_t* status) {
    *status = Of(self).drive.SecurityStatus();
    return EFI_SUCCESS;
  };
  // The user password is read from the status word; the master password has no bit there and is
  // asked for separately.
  GetPasswordFlags = [](auto* self, uint32_t* flags) {
    *flags = 0;
    if (Of(self).drive.SecurityStatus() & kSecurityEnabled) *flags |= kDriveUserPasswordInstalled;
    if (Of(self).drive.HasMasterPassword()) *flags |= kDriveMasterPasswordInstalled;
    return EFI_SUCCESS;
  };
  SetPassword = [](auto* self, auto kind, auto* password, uint16_t) {
    return Of(self).SendPassword(kAtaSecuritySetPassword, kind, password);
  };
  Unlock = [](auto* self, auto kind, auto* password) {
    return Of(self).SendPassword(kAtaSecurityUnlock, kind, password);
  };
  DisablePassword = [](auto* self, auto kind, auto* password) {
    return Of(self).SendPassword(kAtaSecurityDisablePassword, kind, password);
  };
  FreezeLock = [](auto* self) {
    ATA_COMMAND_BLOCK command{.Command = kAtaSecurityFreezeLock};
    return Execute(&Of(self), &command);
  };
}

EFI_STATUS AtaPort::Execute(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* command) {
  AtaDrive& drive = static_cast<AtaPort*>(device)->drive;
  const EFI_STATUS status = drive.Execute(*command);
  // Done after a failed command too, because a wrong password can change the security word by
  // using up the last attempt.
  drive.Identify(device->IdentifyData);
  return status;
}

// The kind goes into the control word as it is, and the drive reads the master bit from there.
EFI_STATUS AtaPort::SendPassword(AtaCommand code, DrivePasswordKind kind, const uint8_t* password) {
  ATA_PASSWORD_BLOCK block{.Control = static_cast<uint16_t>(kind)};
  // Copies the whole field whatever the password's length, so the caller must supply that many
  // bytes.
  std::copy_n(password, sizeof(block.Password), block.Password);
  ATA_COMMAND_BLOCK command{.Buffer = &block, .ByteCount = sizeof(block), .Command = code};
  const EFI_STATUS status = Execute(this, &command);
  // Runs whether or not the command succeeded, so that the password does not linger on the stack.
  WipeMemory(&block, sizeof(block));
  return status;
}

EFI_HANDLE AtaPort::Connect() {
  // Filled before anything is published, so that whoever finds the protocols finds valid data.
  drive.Identify(AHCI_DEVICE::IdentifyData);
  EFI_HANDLE disk = nullptr, controller = nullptr;
  InstallProtocol(disk, DevicePath);
  // Naming the type makes the pointer that of the right base class; each base lies at its own
  // address within the object.
  InstallProtocol<EFI_DISK_INFO_PROTOCOL>(disk, this);
  InstallProtocol<DRIVE_SECURITY_PROTOCOL>(disk, this);
  InstallProtocol<AHCI_BUS_PROTOCOL>(controller, this);
  // A mere marker without an interface. It comes last, so whoever waits for it finds the other
  // protocols in place.
  InstallProtocol<void>(controller, nullptr, kDriveSecurityReadyGuid);
  return disk;
}

void InstallAtaDrive() {
  // Static, because the installed protocols point into the object.
  static AtaPort port(kStandardPort, "KORU SATA SSD 256GB");
  const std::string password = Option("ata-drive").value_or("");
  // Locking comes before the freeze, which does nothing to a locked drive. With both options set,
  // the drive is locked and not frozen.
  if (!password.empty()) port.drive.LockWith(password);
  // Like the firmware of a real board, it spares the drive the freeze when setup has asked for that.
  if (Option("ata-frozen") && !kSecureEraseRequest.Read()) port.drive.Freeze();
  // An erase blocks for six stalls of one second, not for the two minutes that the identify data
  // announces.
  port.drive.erase_seconds = kEraseSeconds;
  port.Connect();
}

}  // namespace refboard
