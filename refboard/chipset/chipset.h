// The simulated chipset: PCI functions where the fitted processor has them, the cards in the slots, the drives on the
// SATA ports and the memory controller. The drives here can only say what they are.
#pragma once

#include "platform/base/device_paths.h"

namespace refboard {

// The configuration window, and a handle with PCI I/O for each function. The option "cards=1,3:10DE" fills the
// graphics slots, with a vendor id where one is given; the default is a card in the first.
void InstallPciTopology();
void InstallChipsetLink();
void InstallMemoryController();
// Fills the ports that have no drive yet.
void InstallSampleDrives();

// The paths of a drive on a port of the chipset, and of one in the processor's M.2 socket.
DevicePathPtr ChipsetDrivePath(uint8_t port);
DevicePathPtr M2DrivePath();

}  // namespace refboard
