// Which class shows each type of control on a text page, and what becomes of that control's reports.
#pragma once

#include <memory>

#include "text/objects/text_control.h"

struct TextFrame;

// Not yet initialised; null for a type that has no class.
std::unique_ptr<TextControl> CreateTextControl(ControlType type, TextFrame& frame);
