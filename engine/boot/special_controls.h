// Controls that do more than edit a value: they boot something, run a command, or prepare the page that they open.
#pragma once

#include "platform/uefi/types.h"

struct CONTROL_INFO;
struct SPECIAL_GUID_INFO;

// The text setup's action on a control. True when nothing more is to be done with it.
bool ProcessSpecialControl(CONTROL_INFO* control);

// The kinds that only prepare the control's target page: form callback, legacy group, drive security, driver health.
// `value` is the control's condition value.
void PrepareSpecialPage(CONTROL_INFO* control, const SPECIAL_GUID_INFO& special, uint16_t value);

// Boots the record's firmware file and then its file paths, as far as its flags allow. True when one of them ran.
bool BootSpecialFile(const SPECIAL_GUID_INFO& special);
