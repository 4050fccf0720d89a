// Changes a control's IFR at run time. The control gets its own copy of its conditions and its opcode first, so a
// copy of a template control can be made into any entry of a list. False means that memory was short, or that the
// control has no such field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/control_info.h"

bool SetControlPrompt(CONTROL_INFO& control, EFI_STRING_ID prompt);
bool SetControlHelp(CONTROL_INFO& control, EFI_STRING_ID help);
bool SetControlVarOffset(CONTROL_INFO& control, uint16_t offset);
// The value that GetControlConditionValue gives.
bool SetControlConditionValue(CONTROL_INFO& control, uint16_t value);

inline constexpr size_t kMaxOptionOpSize = 28;

// Drops the question's scope and returns its opcode, behind which there are zero bytes for that many options and an
// END. Null leaves the control as it was. Pointers into the old scope may dangle afterwards.
uint8_t* GrowControlOpForOptions(size_t extra_options, CONTROL_INFO& control);
