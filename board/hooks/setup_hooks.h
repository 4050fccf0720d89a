// The board's hook handlers around a setup run and its settings.
#pragma once

void SetupEntryBoardHook();
// Has the run's first save settle whether CSM is on.
void InitCsmPolicyHook();
// The "Setup" bytes that only report the security device's state are lost when defaults are loaded; this refills them.
void SyncTpmSetupFields();
void IncrementSetUpdateCount();
void ClearExtendedCmosBitHook();
