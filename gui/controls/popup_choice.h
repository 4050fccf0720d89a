// How the choice of a row reaches the application: through the item callback or, in a modal dialog, as its result.
#pragma once

#include <cstdint>

class CControl;

// Set by the application while one of its dialogs runs a nested event loop.
inline bool gModalDialogActive = false;

// The row chosen last, and whether a modal dialog ended with a choice. The application clears the flag.
inline uint16_t gPopupListChoice = 0;
inline bool gPopupListChosen = false;

// Does nothing unless `owner` has a callback and is focusable.
void ReportRowChosen(CControl& owner, uint32_t index);
