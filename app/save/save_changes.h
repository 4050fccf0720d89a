// The one way in which the graphical setup stores its settings.
#pragma once

#include "engine/settings/save.h"

// False when a form's no-submit condition holds; its message has then been shown. Ask before writing anything that
// belongs to the save.
bool MaySaveChanges();

// When the easy mode is the main page: puts its tuning mode and boot order into the cache.
void CommitQvModeChoices();

// Writes every cached variable and the load options, and names in a box the changed ones that could not be written,
// with those already in `unsaved`. False when MaySaveChanges refused: nothing was written, and setup should stay open.
bool GuiSaveChanges(UnsavedVariables unsaved = {});

// A HOOK_SETUP_ENTRY handler: the text date, time and numeric controls leave drawing and committing to the graphical
// setup from then on.
void InstallGuiEditOverrides();
