// The buttons of the advanced mode's header and bottom bar, and the switch between the two modes.
#pragma once

#include "app/layout/layout_node.h"

// What had the focus in the advanced mode when the user left it for the easy mode.
inline ItemPtr gSavedMainPageFocus;

// Serves both modes.
void OnLanguageButtonEvent(LayoutItem& item, ItemEvent event);
void OnHotKeysButtonEvent(LayoutItem& item, ItemEvent event);
void OnQvModeButton();
void OnModeSwitchHotKey();
