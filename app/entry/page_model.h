// Turns the engine's forms into the pages of setup, once in each run.
#pragma once

#include <string>

#include "engine/settings/variable_cache.h"

struct BOARD_SETUP;

// Set from the building of the model until the run's end has let the engine clean up.
inline bool gSetupExitCleanupPending = false;

// The values at the start of this run, but for the drivers' stores, where the list starts from what their drivers last
// gave. A variable that was added since has no entry.
inline VARIABLE_CACHE gEntrySnapshot;
// The language that leaving without saving goes back to.
inline std::string gEntryLanguage;
// The board's maker wants no logo on the screens.
inline bool gHideLogo = false;

// Builds the model unless it exists, and shows the start page. False when the model could not be built.
bool EnterSetupMainPages();
// For leaving the pages without saving.
void FinishSetupLeave();

// In the current cache, until it is next rebuilt. Null when it is missing or too short.
BOARD_SETUP* GetCachedBoardSetup();
