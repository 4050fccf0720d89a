// The wizard's RAID pane: switches the SATA controller to RAID mode, and after the restart creates one volume.
#pragma once

// Begins at the port selection when the controller is in RAID mode, and else with the question whether it should be.
void ShowRaidPane();
