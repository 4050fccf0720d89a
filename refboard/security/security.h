// The parts of the board that have to do with passwords. QEMU's disks have no ATA security, so one is simulated.
#pragma once

#include "platform/base/device_paths.h"
#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/drive_security.h"
#include "refboard/security/ata_drive.h"

namespace refboard {

// One drive on a port of the chipset, with the bus, disk information and security protocols.
class AtaPort : DRIVE_SECURITY_PROTOCOL, EFI_DISK_INFO_PROTOCOL, AHCI_BUS_PROTOCOL, AHCI_DEVICE {
 public:
  AtaPort(uint8_t port, std::string_view model, DriveBusKind bus = DriveBusKind::Ahci);
  AtaPort(const AtaPort&) = delete;

  // Returns the drive's handle. The engine asks for its password as soon as it can.
  EFI_HANDLE Connect();

  AtaDrive drive;

 private:
  static AtaPort& Of(DRIVE_SECURITY_PROTOCOL* security) { return *static_cast<AtaPort*>(security); }
  static EFI_STATUS Execute(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* command);
  EFI_STATUS SendPassword(AtaCommand command, DrivePasswordKind kind, const uint8_t* password);
  void PublishSecurity();

  DevicePathPtr path_;
};

void InstallAtaDrive();
void InstallPasswordPolicy();
// Publishes how each secure boot key stands and keeps setup's Secure Boot switch and the firmware's alike.
void KeepSecureBootState();

}  // namespace refboard
