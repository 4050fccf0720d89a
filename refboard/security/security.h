// The parts of the board that have to do with passwords. QEMU's disks have no ATA security, so one is simulated.
#pragma once

#include "platform/uefi/ahci_bus.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/drive_security.h"
#include "refboard/security/ata_drive.h"

namespace refboard {

// One drive on an AHCI controller of its own, with the bus, disk information and security protocols.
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

#pragma pack(push, 1)
  struct {
    ACPI_HID_DEVICE_PATH root;
    PCI_DEVICE_PATH controller;
    SATA_DEVICE_PATH drive;
    EFI_DEVICE_PATH_PROTOCOL end;
  } path_;
#pragma pack(pop)
};

void InstallAtaDrive();
void InstallPasswordPolicy();

}  // namespace refboard
