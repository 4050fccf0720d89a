// The scroll bar beside a page's list of controls.
#pragma once

#include "text/pages/text_frame.h"

// Shows the bar when the controls take more rows than the frame has for them, and wipes it once they no longer do.
void UpdateScrollBar(TextFrame& frame);
