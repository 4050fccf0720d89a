// What the board's firmware does for an update, beside the flash module.
#pragma once

namespace refboard {

// QEMU hands the board over on a file system of its own, which would be the first drive of every file tool.
void HideLaunchVolume();

// Opens the GUID-defined sections that carry a CRC-32, unless the firmware does.
void InstallCrc32SectionExtractor();

// The two boot modes in which setup shows only the flash utility. They last until an update has been written.
// "flash-update=NAME" hands the file of that name over as the capsule, from the root of any drive.
void EnterFlashUpdateMode();
void EnterRecoveryMode();

}  // namespace refboard
