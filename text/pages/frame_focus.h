// Moving a frame's focus, and its window of visible controls along with it.
#pragma once

#include "text/pages/text_frame.h"

// False when there is no such control or it refuses.
bool TextFrameSetFocusIndex(TextFrame& frame, size_t index);

// Focuses the first or the last control of the window that accepts; without one nothing has the focus.
void FocusFirstInWindow(TextFrame& frame);
void FocusLastInWindow(TextFrame& frame);

// One control up or down, going round at the ends.
EFI_STATUS TextFrameMoveFocus(TextFrame& frame, bool up);

// Both are false when the window did not move.
bool TextFramePageUp(TextFrame& frame);
bool TextFramePageDown(TextFrame& frame);
