// What the RAID wizard and secure erase expect of the board's storage drivers.
#pragma once

namespace refboard {

// Puts the SATA controller into RAID mode when the wizard has left its flag.
void ServeRaidRequest();

// Does nothing unless the controller is in RAID mode. Its disks are simulated, and its volumes last in a variable.
// "raid-disks=SS-P" puts a SATA disk, a PCIe disk or none on each port (the default is SS); a small letter is a disk
// that cannot join a volume. With "raid-fault" no creation succeeds.
void InstallRaidDriver();

void MarkNvmeControllers();

}  // namespace refboard
