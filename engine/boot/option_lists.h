// Questions whose choices exist only at run time. Their form carries one placeholder option; these functions point the
// control at a private copy of the question that offers the real ones.
#pragma once

#include "platform/uefi/types.h"

struct CONTROL_INFO;

// The EQ_ID_VAL or EQ_ID_VAL_LIST op that makes the control special, or null, and the variable that it tests.
const uint8_t* GetControlCondition(const CONTROL_INFO* control, uint32_t* variable_id);

void BuildLanguageOptions(CONTROL_INFO* control);
// Each of these ends its list with "Disabled".
void BuildBootOptionList(CONTROL_INFO* control, uint16_t default_index);
void BuildDriverOptionList(CONTROL_INFO* control, uint16_t default_index);
void BuildLegacyDeviceOptionList(CONTROL_INFO* control, uint16_t default_index);

// A string of the given package that holds the name of the option at this list position.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE package, size_t index);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE package, size_t index);
