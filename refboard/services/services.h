// The optional drivers that the board's hook handlers call. Those that have nothing to do on this machine log the call.
#pragma once

namespace refboard {

void InstallHashService();
// A firmware TPM. The header for a discrete one is empty unless the option "tpm-module" is given.
void InstallTpmRecord();

void InstallPostKeyService();
void InstallBootNotify();
void InstallBootFolder();
void InstallLegacyTableCopy();
// Asks at every second power-on, so that the machine comes up.
void InstallResetRequest();

}  // namespace refboard
